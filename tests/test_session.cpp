// A whole scripted session of the real game in process: walking, a dialogue, a battle, a potion, quit.
//
// The memory check (tests/memcheck/run) runs this test under valgrind, so it
// goes through every kind of screen the game has and ends mainloop normally.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle.h"
#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "support.h"

namespace {

const Uint32 blue = 0x0000AAFF;

gmap::Sprite &hero() { return *gmap::getsprite("guy"); }

// The text of the dialogue box, once its marker shows that it waits for
// Space; "" while it reveals or when no dialogue is up. The marker's first
// 29 frames stand at y 131, clear of the box's bottom frame.
std::string waitingdialogue() {
    if (tsupport::readtext(139, 131, 1) != "\x1f") return "";
    std::string text = tsupport::readlines(13, 103, 17, 3);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// One line of a list box as drawn: the cursor cell, then the entry.
std::string listline(int x, int y, int n) { return tsupport::readtext(x + 3, y + 3, n); }

// A step of the session: when ready() holds after a presented frame, act()
// pushes the player's next events. At most one step acts per frame.
struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
};

void space() { tsupport::press(SDLK_SPACE); }

Step answer(const std::string &text) {
    return {"dialogue \"" + text + "\"", [text] { return waitingdialogue() == text; }, space};
}

// The session stops the process only through a bug (a death, "quit"): an
// exit before the end must not pass for a finished test.
bool sessionended = true;
void exitcheck() {
    if (!sessionended) {
        std::fprintf(stderr, "the game ended the process in the middle of the session\n");
        _exit(1);
    }
}

}  // namespace

TEST(Session, ScriptedPlay) {
    tsupport::reset();
    tsupport::startgame();
    sessionended = false;
    std::atexit(exitcheck);

    std::vector<Step> steps = {
        // One step right, beside the guard of the cell's opening.
        {"first frame", [] { return true; }, [] { tsupport::key(SDLK_RIGHT); }},
        {"step right begun", [] { return hero().pos.x > 80; }, [] { tsupport::key(SDLK_RIGHT, false); }},
        {"step right done", [] { return hero().pos.x == 96; }, [] { tsupport::key(SDLK_UP); }},
        // Up is refused by the guard; the hero turns to it, and Space talks.
        {"turned up", [] { return hero().src.y == 0; },
         [] {
             tsupport::key(SDLK_UP, false);
             space();
         }},
        answer("Halt! Return to\nyour cell or die!"),
    };
    // The guard has 5 hit points; each fight deals 1, and it strikes back
    // while it lives.
    for (int round = 1; round <= 5; round++) {
        steps.push_back({"battle menu, round " + std::to_string(round),
                         [] { return listline(10, 90, 6) == "\x10" "fight"; }, space});
        steps.push_back(answer("you attack for\n1 damage!"));
        steps.push_back(answer(round < 5 ? "blkslime attacks\nfor 1 damage!" : "blkslime dies!"));
    }
    std::vector<Step> rest = {
        answer("you gain 3 xp"),
        // Through the cleared opening, three tiles up and five left, then up
        // onto the hidden potion in the guard room's corner.
        {"guard gone", [] { return gmap::collide(6, 29) == 0; }, [] { tsupport::key(SDLK_UP); }},
        {"third step up begun", [] { return hero().pos.y < 448; }, [] { tsupport::key(SDLK_UP, false); }},
        {"three steps up done", [] { return hero().pos.y == 432; }, [] { tsupport::key(SDLK_LEFT); }},
        {"fifth step left begun", [] { return hero().pos.x < 32; }, [] { tsupport::key(SDLK_LEFT, false); }},
        {"five steps left done", [] { return hero().pos.x == 16; }, [] { tsupport::key(SDLK_UP); }},
        {"step onto the potion begun", [] { return hero().pos.y < 432; }, [] { tsupport::key(SDLK_UP, false); }},
        answer("You found a\nh-potion!"),
        // The pause menu: items, the potion, its message, back, back.
        {"potion taken", [] { return menus::items.size() == 1; }, [] { tsupport::press(SDLK_i); }},
        {"pause menu", [] { return listline(2, 10, 6) == "\x10" "items"; }, space},
        {"items list", [] { return listline(57, 10, 9) == "\x10" "h-potion"; }, space},
        answer("you recover 4 hp!"),
        {"items list without the potion", [] { return listline(57, 10, 5) == "\x10" "back"; }, space},
        {"pause menu again",
         [] { return listline(2, 10, 6) == "\x10" "items" && tsupport::px(80, 80) != blue; },
         [] {
             tsupport::press(SDLK_DOWN);
             tsupport::press(SDLK_DOWN);
             space();
         }},
        // Back in the main loop: a close request ends it after its pass.
        {"pause menu closed", [] { return tsupport::px(3, 11) != blue; }, tsupport::quit},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());

    size_t next = 0;
    int lastact = 0;
    tsupport::onframe = [&](int frame) {
        if (next < steps.size() && steps[next].ready()) {
            steps[next++].act();
            lastact = frame;
        }
        // A step that never comes would leave a modal loop spinning.
        if (frame - lastact > 2000) {
            std::fprintf(stderr, "session stuck waiting for: %s\n",
                         next < steps.size() ? steps[next].what.c_str() : "the end of mainloop");
            std::abort();
        }
    };

    EXPECT_EQ(mainloop(), 0);
    sessionended = true;
    EXPECT_EQ(next, steps.size());
    // What the session changed: one guard fallen, one potion found and drunk.
    EXPECT_EQ(battle::plxp, 3);
    EXPECT_EQ(battle::player.hp, 15);
    EXPECT_TRUE(menus::items.empty());
    EXPECT_EQ(hero().pos.x, 16);
    EXPECT_EQ(hero().pos.y, 416);
    int guards = 0;
    for (const gmap::Sprite &s : gmap::spritelist) guards += s.name == "enemy1";
    EXPECT_EQ(guards, 1);
    EXPECT_EQ(gmap::spritelist.size(), 18u);
}
