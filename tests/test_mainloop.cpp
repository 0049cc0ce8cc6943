// The main loop driven frame by frame: held arrows, steps and their frames, the camera, Space lookups, triggers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "support.h"

namespace {

using Rows = std::vector<std::string>;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

const Uint32 white = 0xFFFFFFFF;
const Uint32 blue = 0x0000AAFF;
const Uint32 background = 0x111111FF;

gmap::Sprite *hero() { return gmap::getsprite("guy"); }

// A dialogue box is in buf (its frame corner and its inside).
bool dialogueshown() { return tsupport::px(10, 100) == white && tsupport::px(11, 101) == blue; }

// The dialogue waits for Space: its marker glyph shows in the box's corner.
bool markershown() { return dialogueshown() && tsupport::marker(); }

// The pause menu's list box is in buf.
bool pausemenushown() { return tsupport::px(2, 10) == white && tsupport::px(3, 11) == blue; }

// What one presented frame showed of the hero.
struct Shot {
    int x, y, srcx, srcy;
    bool dialogue;
};

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
    }
    void TearDown() override { tsupport::reset(); }

    // A map from rows and the hero standing on (col, row), facing left so that
    // the loop's first turn shows.
    void build(const Rows &rows, int col, int row) {
        gmap::loadascii(rows);
        gmap::spritelist.push_back({"guy", {Sint16(col * 16), Sint16(row * 16), 16, 16}, {16, 54, 16, 18}, guy});
    }

    // A sprite on (col, row): a figure (drawn, blocking) or an invisible trigger.
    void put(const std::string &name, int col, int row, bool figure) {
        gmap::Sprite s = {name, {Sint16(col * 16), Sint16(row * 16), 16, 16}, {0, 0, 0, 0}, NULL};
        if (figure) {
            s.src = {16, 36, 16, 18};
            s.image = guy;
        }
        gmap::spritelist.push_back(s);
    }

    // Runs the real main loop. Every frame is logged and, outside boxes, must
    // show the hero at (71, 64) of buf; a dialogue gets its Space once its marker shows, and its
    // text is kept; then `script` runs with the frame number.
    int run() {
        tsupport::onframe = [this](int n) {
            gmap::Sprite *h = hero();
            ASSERT_NE(h, nullptr);
            shots.push_back({h->pos.x, h->pos.y, h->src.x, h->src.y, dialogueshown()});
            // The loop's and the step's frames follow the hero; a box opened
            // before the first pass's camera shows the view as it was.
            if (!dialogueshown() && !pausemenushown()) {
                EXPECT_EQ(gmap::viewport.x, h->pos.x - 71) << "frame " << n;
                EXPECT_EQ(gmap::viewport.y, h->pos.y - 64) << "frame " << n;
            }
            if (markershown()) {
                dialogues.push_back(tsupport::readlines(13, 103, 17, 3));
                while (!dialogues.back().empty() && dialogues.back().back() == '\n') dialogues.back().pop_back();
                tsupport::key(SDLK_SPACE);
            }
            if (script) script(n);
            // A script that lost its way must not spin to the support's frame limit.
            if (n > 3000 && !dialogueshown()) {
                ADD_FAILURE() << "still running at frame " << n;
                tsupport::quit();
            }
        };
        return mainloop();
    }

    // run() with standard output captured: printed gets what the loop printed.
    int run(std::string &printed) {
        CaptureStdout();
        int result = run();
        printed = GetCapturedStdout();
        return result;
    }

    std::function<void(int)> script;
    std::vector<Shot> shots;  // shots[n - 1] is frame n
    std::vector<std::string> dialogues;
};

// A held arrow walks tile after tile: 16 step frames plus the pass's frame,
// one pixel per frame, column 16 for six frames and 32 from the seventh.
// A release read during a step lets that step finish.
TEST_F(MainLoop, HeldArrowWalksSeventeenFramesPerTile) {
    build({"########", "#......#", "########"}, 1, 1);
    tsupport::key(SDLK_RIGHT);
    script = [](int n) {
        if (n == 56) {  // the fifth frame of the fourth step
            tsupport::key(SDLK_RIGHT, false);
            tsupport::quit();
        }
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(tsupport::frames, 69);
    EXPECT_EQ(tsupport::delays, std::vector<Uint32>(69, 16));
    for (int n = 1; n <= 69; n++) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const Shot &s = shots[n - 1];
        int step = (n - 1) / 17, i = (n - 1) % 17 + 1;  // i 17: the pass's own frame
        if (n == 69) {  // the last pass takes no step
            step = 3;
            i = 17;
        }
        EXPECT_EQ(s.x, i == 17 ? 16 + 16 * (step + 1) : 16 + 16 * step + i);
        EXPECT_EQ(s.y, 16);
        EXPECT_EQ(s.srcx, i >= 7 && i <= 16 ? 32 : 16);
        EXPECT_EQ(s.srcy, 18);
    }
}

// A blocked step turns the hero and leaves it where it stands: one frame per
// pass, and the lookup on its own tile is made on every pass.
TEST_F(MainLoop, RefusedStepTurnsAndTakesOneFramePerPass) {
    struct Case {
        const char *what;
        Rows rows;
        int col, row;
        SDLKey arrow;
        int srcy;
        bool person;  // a person stands on the tile to the left
    };
    const std::vector<Case> cases = {
        {"wall", {".#"}, 0, 0, SDLK_RIGHT, 18, false},
        {"closed door", {".", "D"}, 0, 0, SDLK_DOWN, 36, false},
        {"person", {".."}, 1, 0, SDLK_LEFT, 54, true},
        {"map edge", {".."}, 0, 0, SDLK_UP, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tsupport::reset();
        shots.clear();
        build(c.rows, c.col, c.row);
        put("rock", c.col, c.row, false);  // an unscripted trigger under the hero
        if (c.person) put("npc", 0, 0, true);
        tsupport::key(c.arrow);
        script = [](int n) {
            if (n == 4) tsupport::quit();
        };
        std::string out;
        EXPECT_EQ(run(out), 0);
        EXPECT_EQ(tsupport::frames, 5);
        std::string fivetimes;
        for (int i = 0; i < 5; i++) fivetimes += "npc found: [rock]\n";
        EXPECT_EQ(out, fivetimes);
        for (const Shot &s : shots) {
            EXPECT_EQ(s.x, c.col * 16);
            EXPECT_EQ(s.y, c.row * 16);
            EXPECT_EQ(s.srcx, 16);
            EXPECT_EQ(s.srcy, c.srcy);
        }
    }
}

// A second arrow takes over the walk; releasing the first then changes
// nothing; releasing the second stops.
TEST_F(MainLoop, SecondArrowTurnsTheWalk) {
    build({"#####", "#...#", "#...#", "#...#", "#####"}, 1, 1);
    tsupport::key(SDLK_RIGHT);
    script = [](int n) {
        if (n == 17) tsupport::key(SDLK_DOWN);
        if (n == 34) tsupport::key(SDLK_RIGHT, false);
        if (n == 51) {
            tsupport::key(SDLK_DOWN, false);
            tsupport::quit();
        }
    };
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(tsupport::frames, 52);
    EXPECT_EQ(shots[16].x, 32);
    EXPECT_EQ(shots[16].y, 16);
    EXPECT_EQ(shots[33].y, 32);
    EXPECT_EQ(shots[50].y, 48);
    EXPECT_EQ(shots[51].x, 32);
    EXPECT_EQ(shots[51].y, 48);
    EXPECT_EQ(shots[51].srcy, 36);
}

// Space looks at the tile of the current direction: below before any arrow;
// an arrow pressed and released in one batch only sets that direction.
// Of several sprites on the tile the first listed other than "guy" is found,
// and an empty tile prints nothing. Events behind the quit event still count.
TEST_F(MainLoop, SpaceLooksInTheCurrentDirection) {
    build({".....", ".....", ".....", ".....", "....."}, 2, 2);
    put("guy", 2, 3, false);  // a second "guy" is never found
    put("first", 2, 3, false);
    put("second", 2, 3, false);
    put("east", 3, 2, false);
    tsupport::quit();
    tsupport::key(SDLK_SPACE);
    tsupport::press(SDLK_RIGHT);
    tsupport::key(SDLK_SPACE);
    tsupport::press(SDLK_UP);
    tsupport::key(SDLK_SPACE);
    std::string out;
    EXPECT_EQ(run(out), 0);
    EXPECT_EQ(out, "npc found: [first]\nnpc found: [east]\n");
    EXPECT_EQ(tsupport::frames, 1);
    // Not moved, and not turned by the arrows: facing down as the loop began.
    EXPECT_EQ(hero()->pos.x, 32);
    EXPECT_EQ(hero()->pos.y, 32);
    EXPECT_EQ(hero()->src.y, 36);
}

// A quit event ends the loop only after its pass: the Space behind it is
// looked up, the held arrow's step is taken and the pass's frame presented.
TEST_F(MainLoop, QuitFinishesThePass) {
    build({"#....#"}, 1, 0);
    put("rock", 2, 0, false);
    tsupport::key(SDLK_RIGHT);
    tsupport::quit();
    tsupport::key(SDLK_SPACE);
    std::string out;
    EXPECT_EQ(run(out), 0);
    // Once for Space facing right, once on the tile the step ends on.
    EXPECT_EQ(out, "npc found: [rock]\nnpc found: [rock]\n");
    EXPECT_EQ(tsupport::frames, 17);
    EXPECT_EQ(hero()->pos.x, 32);
}

// The lookup is printed before the sprite's script runs: the stairs' text is
// on screen only after the line has gone out.
TEST_F(MainLoop, SpacePrintsBeforeTheScriptRuns) {
    build({"#.#", "#/#"}, 1, 0);
    tsupport::key(SDLK_SPACE);
    std::string early;
    script = [&](int) {
        if (markershown() && dialogues.size() == 1 && early.empty()) {
            early = GetCapturedStdout();
            CaptureStdout();
        }
        if (dialogues.size() == 1 && !dialogueshown()) tsupport::quit();
    };
    std::string late;
    EXPECT_EQ(run(late), 0);
    EXPECT_EQ(early, "npc found: [stairup1]\n");
    EXPECT_EQ(late, "");
    EXPECT_EQ(dialogues, std::vector<std::string>{"the way is\nblocked."});
    EXPECT_EQ(hero()->pos.y, 0);
}

// Space facing a closed door opens it: both layers 0, the trigger gone, and
// the pass's frame already shows the background where the door was.
TEST_F(MainLoop, SpaceOpensTheDoorInFront) {
    build({"#####", "#.D.#", "#####"}, 1, 1);
    recenter();
    paint1();
    const int doorx = 32 - (16 - 71) + 8, doory = 16 - (16 - 64) + 8;  // the door tile's middle in buf
    EXPECT_NE(tsupport::px(doorx, doory), background);
    tsupport::press(SDLK_RIGHT);
    tsupport::key(SDLK_SPACE);
    tsupport::quit();
    std::string out;
    EXPECT_EQ(run(out), 0);
    EXPECT_EQ(out, "npc found: [door1]\n");
    EXPECT_EQ(gmap::tilemap[0][1 * 5 + 2], 0);
    EXPECT_EQ(gmap::tilemap[1][1 * 5 + 2], 0);
    EXPECT_EQ(gmap::getsprite("door1"), nullptr);
    EXPECT_EQ(gmap::collide(2, 1), 0);
    EXPECT_EQ(tsupport::frames, 1);
    EXPECT_EQ(tsupport::px(doorx, doory), background);
}

// Stepping onto a potion or a stair runs its script right after the step and
// stops the walk; an arrow against a wall while on the stair runs it again.
TEST_F(MainLoop, SteppingOntoTriggersStopsTheWalk) {
    build({"########", "#...|..#", "########"}, 1, 1);
    put("secret1", 2, 1, false);
    tsupport::key(SDLK_RIGHT);
    int firstbox = 0, idle = 0;
    size_t seen = 0;
    script = [&](int n) {
        if (dialogueshown()) {
            if (firstbox == 0) firstbox = n;
            return;
        }
        if (dialogues.size() != seen) {
            seen = dialogues.size();
            idle = 0;
        }
        if (seen == 0 || ++idle != 3) return;
        // Three frames since the box closed, the hero still where the script
        // ran: the walk has stopped, though no arrow was released.
        int x = seen == 1 ? 32 : 64;
        for (size_t k = shots.size() - 3; k < shots.size(); k++) EXPECT_EQ(shots[k].x, x) << "frame " << n;
        if (seen == 1) tsupport::key(SDLK_RIGHT);
        if (seen == 2) tsupport::key(SDLK_UP);
        if (seen == 3) tsupport::quit();
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(firstbox, 17);
    EXPECT_EQ(dialogues, (std::vector<std::string>{"You found a\nh-potion!", "the way is\nblocked.",
                                                   "the way is\nblocked."}));
    EXPECT_EQ(menus::items, std::vector<std::string>{"h-potion"});
    EXPECT_EQ(gmap::getsprite("secret1"), nullptr);
    EXPECT_EQ(hero()->pos.x, 64);
    EXPECT_EQ(hero()->pos.y, 16);
    EXPECT_EQ(hero()->src.y, 0);
}

// A dialogue opened by Space swallows the arrow's release: after it the walk
// goes on, and Space's own result does not stop it.
TEST_F(MainLoop, ReleaseDuringADialogueKeepsWalking) {
    build({"#......#"}, 1, 0);
    put("secret1", 2, 0, false);
    tsupport::key(SDLK_RIGHT);
    tsupport::key(SDLK_SPACE);
    bool released = false, stopped = false;
    script = [&](int) {
        if (dialogueshown() && !released) {
            tsupport::key(SDLK_RIGHT, false);
            released = true;
        }
        if (!stopped && hero()->pos.x == 64) {
            tsupport::key(SDLK_RIGHT, false);
            tsupport::quit();
            stopped = true;
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dialogues, std::vector<std::string>{"You found a\nh-potion!"});
    EXPECT_EQ(menus::items, std::vector<std::string>{"h-potion"});
    EXPECT_EQ(hero()->pos.x, 64);
}

// 'i' and 's' both open the pause menu at once.
TEST_F(MainLoop, PauseMenuOnIAndS) {
    build({"###", "#.#", "###"}, 1, 1);
    tsupport::key(SDLK_i);
    int opened = 0;
    bool before = false;
    script = [&](int) {
        bool now = pausemenushown();
        if (now && !before) {
            opened++;
            tsupport::key(SDLK_DOWN);
            tsupport::key(SDLK_DOWN);
            tsupport::key(SDLK_SPACE);  // "back"
        }
        if (!now && before) {
            if (opened == 1) tsupport::key(SDLK_s);
            if (opened == 2) tsupport::quit();
        }
        before = now;
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(hero()->pos.x, 16);
    EXPECT_EQ(hero()->pos.y, 16);
}

// In the built-in world the guard north of the hero's first step blocks it.
TEST_F(MainLoop, GuardBlocksTheWayOutOfTheCell) {
    tsupport::startgame();
    tsupport::key(SDLK_RIGHT);
    script = [](int n) {
        if (n == 17) {
            tsupport::key(SDLK_RIGHT, false);
            tsupport::key(SDLK_UP);
        }
        if (n == 19) tsupport::quit();
    };
    std::string out;
    EXPECT_EQ(run(out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(tsupport::frames, 20);
    EXPECT_EQ(hero()->pos.x, 96);
    EXPECT_EQ(hero()->pos.y, 480);
    EXPECT_EQ(hero()->src.y, 0);
    EXPECT_EQ(shots[0].x, 81);
    EXPECT_EQ(shots[16].x, 96);
    EXPECT_NE(gmap::getsprite("enemy1"), nullptr);
}

}  // namespace
