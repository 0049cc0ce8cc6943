// The sprite scripts: doors, stairs, enemies and their fights, hidden potions.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle.h"
#include "driver.h"
#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "mygame.h"
#include "support.h"

namespace {

const Uint32 background = 0x111111FF;  // the repainted scene without a map
const std::string blocked = "the way is\nblocked.";

gmap::Sprite *addsprite(const std::string &name, int tx, int ty) {
    gmap::spritelist.push_back({name, {Sint16(16 * tx), Sint16(16 * ty), 16, 16}, {0, 0, 0, 0}, NULL});
    return &gmap::spritelist.back();
}

// The sprites as "name@x,y", in list order.
std::vector<std::string> sprites() {
    std::vector<std::string> out;
    for (const gmap::Sprite &s : gmap::spritelist)
        out.push_back(s.name + "@" + std::to_string(s.pos.x) + "," + std::to_string(s.pos.y));
    return out;
}

void grid(const std::vector<std::string> &rows) { gmap::loadascii(rows); }

std::vector<std::string> fivefights() {
    const std::string attack = "you attack for\n1 damage!", counter = "blkslime attacks\nfor 1 damage!";
    return {attack, counter, attack, counter,          attack,         counter,
            attack, counter, attack, "blkslime dies!", "you gain 3 xp"};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The hero starts at 15 hp, 5 mp.
class Scripts : public driver::Fixture {};

// Names are compared whole: anything that is not a script's name does nothing.
TEST_F(Scripts, NamesWithoutAScript) {
    grid({"#D#", "..."});
    p.start();
    EXPECT_EQ(mygame::action("", NULL), 0);
    for (const char *name : {"guy", "nobody", "", "door", "door10", "Door1", "door1 ", "enemy", "enemy10", "enemy5",
                             "secret", "secret12", "stairup", "stairdown1x"}) {
        SCOPED_TRACE(name);
        gmap::Sprite *s = addsprite(name, 1, 1);
        std::vector<std::string> before = sprites();
        std::vector<std::vector<int>> map = gmap::tilemap;
        EXPECT_EQ(mygame::action("door1", s), 0);
        EXPECT_EQ(sprites(), before);
        EXPECT_EQ(gmap::tilemap, map);
        gmap::delsprite(s);
    }
    EXPECT_EQ(tsupport::frames, 0);
    EXPECT_TRUE(menus::items.empty());
    EXPECT_EQ(battle::player.hp, 15);
}

// Each "door1" opens only its own cell, in the tile and the collision layer,
// and goes; nothing is shown.
TEST_F(Scripts, DoorOpensItsOwnCell) {
    for (const char *txt : {"", "anything"}) {
        SCOPED_TRACE(txt);
        SetUp();
        grid({"#DD#", "#..#"});
        p.start();
        EXPECT_EQ(mygame::action(txt, gmap::getsprite("door1")), 1);
        EXPECT_EQ(gmap::tilemap[0], (std::vector<int>{9, 0, 11, 9, 9, 4, 4, 9}));
        EXPECT_EQ(gmap::tilemap[1], (std::vector<int>{1, 0, 1, 1, 1, 0, 0, 1}));
        EXPECT_EQ(sprites(), std::vector<std::string>{"door1@32,0"});
        EXPECT_EQ(gmap::collide(1, 0), 0);
        EXPECT_EQ(gmap::collide(2, 0), 1);
        EXPECT_EQ(mygame::action(txt, gmap::getsprite("door1")), 1);
        EXPECT_EQ(gmap::tilemap[1], (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 1}));
        EXPECT_TRUE(gmap::spritelist.empty());
        EXPECT_EQ(tsupport::frames, 0);
    }
}

// A door on the map's edge opens its own cell like any other: in the first
// and the last column, the first and the last row.
TEST_F(Scripts, DoorOnTheMapsEdge) {
    struct Case {
        std::vector<std::string> rows;
        int col, row;  // the door's cell
    };
    const Case cases[] = {
        {{"D##", "#..", "###"}, 0, 0}, {{"###", "D..", "###"}, 0, 1}, {{"###", "#..", "D##"}, 0, 2},
        {{"##D", "#..", "###"}, 2, 0}, {{"###", "..D", "###"}, 2, 1}, {{"###", "#..", "#D#"}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "door at " << c.col << "," << c.row);
        SetUp();
        grid(c.rows);
        std::vector<std::vector<int>> want = gmap::tilemap;
        size_t at = size_t(c.row * 3 + c.col);
        ASSERT_NE(want[0][at], 0);
        ASSERT_NE(want[1][at], 0);
        want[0][at] = want[1][at] = 0;
        EXPECT_EQ(mygame::action("", gmap::getsprite("door1")), 1);
        EXPECT_EQ(gmap::tilemap, want);
        EXPECT_EQ(gmap::collide(c.col, c.row), 0);
        EXPECT_TRUE(gmap::spritelist.empty());
    }
}

// A door trigger left over from an earlier map, whose cell the current map
// does not hold in both layers, changes no cell (and writes nothing out of
// bounds); its trigger still goes.
TEST_F(Scripts, DoorOutsideTheCurrentMap) {
    struct Case {
        const char *what;
        std::function<void()> change;  // after the 5 x 3 grid with a door at (3, 2)
    };
    const std::string shortlayers =
        tsupport::tempfile("short.xml",
                           "<map width=\"5\" height=\"3\">\n<data encoding=\"csv\">\n1,2\n</data>\n<data "
                           "encoding=\"csv\">\n0,0\n</data>\n</map>\n");
    const Case cases[] = {
        {"a narrower grid",
         [] {
             grid({"...", "...", "..."});
         }},
        {"a narrower grid, the trigger above its last row",
         [] {
             grid({"...", "...", "..."});
             gmap::getsprite("door1")->pos.y = 16;
         }},
        {"a lower grid",
         [] {
             grid({".....", "....."});
         }},
        {"one layer",
         [] {
             gmap::tilemap.resize(1);
             gmap::layers = 1;
         }},
        {"layers shorter than the map", [&] { gmap::loadmap(shortlayers); }},
        {"a trigger moved left of the map", [] { gmap::getsprite("door1")->pos.x = -16; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        grid({"#####", "#...#", "#..D#"});
        c.change();
        std::vector<std::vector<int>> map = gmap::tilemap;
        EXPECT_EQ(mygame::action("", gmap::getsprite("door1")), 1);
        EXPECT_EQ(gmap::tilemap, map);
        EXPECT_EQ(gmap::getsprite("door1"), nullptr);
    }
}

// Stairs refuse every time and stay.
TEST_F(Scripts, StairsRefuse) {
    for (const char *name : {"stairup1", "stairdown1"}) {
        SCOPED_TRACE(name);
        SetUp();
        gmap::Sprite *s = addsprite(name, 2, 2);
        driver::Player q;
        q.start();
        EXPECT_EQ(mygame::action("", s), 1);
        EXPECT_EQ(mygame::action("x", s), 1);
        EXPECT_EQ(q.said, (std::vector<std::string>{blocked, blocked}));
        EXPECT_EQ(sprites(), std::vector<std::string>{std::string(name) + "@32,32"});
        EXPECT_EQ(q.problems(), "");
    }
}

struct Enemy {
    std::string name;
    std::vector<std::string> texts;
};

const Enemy enemies[] = {
    {"enemy1", {"Halt! Return to\nyour cell or die!"}},
    {"enemy2", {"What are you\ndoing in my\nforest?"}},
    {"enemy3", {"Where is my\nbrother, the\nwoodcutter?", "I will avenge\nhim!"}},
    {"enemy4", {"I am the evil\nking!", "It was I who\ncaptured you and\nate your child!", "Prepare to be\neaten!"}},
};

// Each enemy says its lines in order, then fights over the repainted scene;
// a fallen enemy's own sprite is removed, and no other.
TEST_F(Scripts, EnemySpeaksThenFights) {
    for (const Enemy &e : enemies) {
        SCOPED_TRACE(e.name);
        SetUp();
        addsprite(e.name, 1, 1);
        gmap::Sprite *s = addsprite(e.name, 2, 1);
        SDL_FillRect(buf, NULL, 0x336699FF);
        driver::Player q;
        q.steps = {"fight", "fight", "fight", "fight", "fight"};
        std::vector<int> enemyhp;  // while the enemy's own lines show
        q.onsay = [&](const std::string &) {
            if (q.lists.empty()) enemyhp.push_back(battle::enemy.hp);
        };
        bool checked = false;
        q.onlist = [&](const driver::Shown &) {
            if (checked) return;
            checked = true;
            // Inside the last dialogue's box, outside every battle box: the scene.
            EXPECT_EQ(tsupport::px(85, 130), background);
            EXPECT_EQ(tsupport::px(12, 138), background);
            EXPECT_EQ(tsupport::readtext(1, 1, 9), "Vantorell");
        };
        q.start();
        EXPECT_EQ(mygame::action(e.name == "enemy2" ? "whatever" : "", s), 1);
        EXPECT_TRUE(checked);
        EXPECT_EQ(q.said, concat(e.texts, fivefights()));
        EXPECT_EQ(enemyhp, std::vector<int>(e.texts.size(), 0));
        EXPECT_EQ(sprites(), std::vector<std::string>{e.name + "@16,16"});
        EXPECT_EQ(battle::player.hp, 11);
        EXPECT_EQ(q.problems(), "");
    }
}

// After a flight the enemy stays, even with 1 hp left; the next meeting
// replays its lines and a fresh battle against a refilled enemy.
TEST_F(Scripts, FledEnemyStays) {
    gmap::Sprite *s = addsprite("enemy3", 2, 1);
    p.steps = {"fight", "fight", "fight", "fight", "flee"};
    p.start();
    EXPECT_EQ(mygame::action("", s), 1);
    std::vector<std::string> fourfights = fivefights();
    fourfights.resize(8);  // four blows and four counter-blows
    EXPECT_EQ(p.said, concat(enemies[2].texts, fourfights));
    EXPECT_EQ(sprites(), std::vector<std::string>{"enemy3@32,16"});
    EXPECT_EQ(battle::player.hp, 11);
    EXPECT_EQ(battle::enemy.hp, 1);

    p.said.clear();
    p.steps = {"fight", "fight", "fight", "fight", "fight"};
    EXPECT_EQ(mygame::action("", s), 1);
    EXPECT_EQ(p.said, concat(enemies[2].texts, fivefights()));
    EXPECT_TRUE(gmap::spritelist.empty());
    EXPECT_EQ(battle::player.hp, 7);
    EXPECT_EQ(p.problems(), "");
}

// The hero's fall ends the process with status 0 right after the battle's
// death messages.
TEST_F(Scripts, HeroFallEndsTheProcess) {
    battle::player.hp = 1;
    gmap::Sprite *s = addsprite("enemy1", 2, 1);
    EXPECT_EXIT(
        {
            p.steps = {"fight"};
            p.onsay = [](const std::string &text) { std::fprintf(stderr, "said %s\n", text.c_str()); };
            p.start();
            mygame::action("", s);
            std::fprintf(stderr, "returned\n");
        },
        ::testing::ExitedWithCode(0),
        "said Halt! Return to\nyour cell or die!\nsaid you attack for\n1 damage!\nsaid blkslime attacks\nfor 1 "
        "damage!\nsaid you die\\.\nyou suck\\.\nsaid you die\\.\n$");
}

// A potion is announced, appended to the inventory and its trigger removed;
// a second visit of its cell finds nothing.
TEST_F(Scripts, PotionsGoIntoTheInventory) {
    struct Case {
        const char *name, *item, *txt;
    };
    for (const Case &c : {Case{"secret1", "h-potion", ""}, Case{"secret2", "m-potion", "secret1"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        addsprite("guy", 1, 1);
        gmap::Sprite *s = addsprite(c.name, 2, 1);
        menus::items = {"rope"};
        driver::Player q;
        size_t itemswhileshown = 0;
        q.onsay = [&](const std::string &) { itemswhileshown = menus::items.size(); };
        q.start();
        EXPECT_EQ(mygame::action(c.txt, s), 1);
        EXPECT_EQ(q.said, std::vector<std::string>{"You found a\n" + std::string(c.item) + "!"});
        EXPECT_EQ(itemswhileshown, 1u);
        EXPECT_EQ(menus::items, (std::vector<std::string>{"rope", c.item}));
        EXPECT_EQ(sprites(), std::vector<std::string>{"guy@16,16"});
        int framesbefore = tsupport::frames;
        EXPECT_EQ(action2(1), 0);
        EXPECT_EQ(tsupport::frames, framesbefore);
        EXPECT_EQ(menus::items.size(), 2u);
        EXPECT_EQ(q.problems(), "");
    }
}

}  // namespace
