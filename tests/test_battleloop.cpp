// The battle loop: fight, magic and flee, the death checks, experience and the battle screen.
#include <gtest/gtest.h>

#include "battle.h"
#include "driver.h"
#include "main.h"
#include "support.h"

namespace {

const Uint32 scene = 0x336699FF;  // what buf holds when the battle begins
const Uint32 black = 0x000000FF;

const std::string attack1 = "you attack for\n1 damage!";
const std::string attack2 = "you attack for\n2 damage!";
const std::string counter = "blkslime attacks\nfor 1 damage!";
const std::string dies = "blkslime dies!";
const std::string gain3 = "you gain 3 xp";

class BattleLoop : public driver::Fixture {
   protected:
    void SetUp() override {
        driver::Fixture::SetUp();  // 15 hp, 5 mp
        SDL_FillRect(buf, NULL, scene);
    }

    // The statistics box's first two lines at (100, 90), as the battle menu shows them.
    static std::string stats() { return tsupport::readlines(103, 93, 5, 2); }
};

// Choosing "fight" every turn: five exchanges, four counter-blows, then the
// experience, which is added only after its message has been confirmed.
TEST_F(BattleLoop, FiveFightsWinAndCostFourHp) {
    battle::enemy.hp = 1;  // every battle refills the enemy first
    battle::enemy.mp = 0;
    int xpwhileshown = -1;
    p.onsay = [&](const std::string &text) {
        if (text == gain3) xpwhileshown = battle::plxp;
    };
    std::vector<std::string> statslines;
    p.onlist = [&](const driver::Shown &s) {
        if (driver::samebox(s.box, driver::battlebox)) statslines.push_back(stats());
    };
    p.steps = {"fight", "fight", "fight", "fight", "fight"};
    p.start();
    battle::begin();
    std::vector<std::string> fivefights = {attack1, counter, attack1, counter, attack1, counter,
                                           attack1, counter, attack1, dies,    gain3};
    EXPECT_EQ(p.said, fivefights);
    EXPECT_EQ(xpwhileshown, 0);
    EXPECT_EQ(battle::plxp, 3);
    EXPECT_EQ(battle::player.hp, 11);
    EXPECT_EQ(battle::player.mp, 5);
    EXPECT_EQ(battle::enemy.hp, 0);
    EXPECT_EQ(battle::enemy.mp, 5);
    // Every turn offers the same menu with the cursor on "fight", and the
    // statistics box shows the hero's current hit points.
    ASSERT_EQ(p.lists.size(), 5u);
    for (const driver::Shown &s : p.lists) {
        EXPECT_EQ(s.entries, (std::vector<std::string>{"fight", "magic", "flee"}));
        EXPECT_EQ(s.cursor, 0);
    }
    EXPECT_EQ(statslines, (std::vector<std::string>{"15/15\nmp  5", "14/15\nmp  5", "13/15\nmp  5", "12/15\nmp  5",
                                                    "11/15\nmp  5"}));
    EXPECT_EQ(p.problems(), "");

    // The next battle starts from a refilled enemy again; the hero is not refilled.
    p.said.clear();
    p.steps = {"fight", "fight", "fight", "fight", "fight"};
    battle::begin();
    EXPECT_EQ(p.said, fivefights);
    EXPECT_EQ(battle::player.hp, 7);
    EXPECT_EQ(battle::plxp, 6);
    EXPECT_EQ(p.problems(), "");
}

// Two flames empty the magic points to 1; the third pick is refused and the
// same magic list opens again, over the refusal's box, cursor on "flame".
TEST_F(BattleLoop, NotEnoughManaReopensTheMagicList) {
    std::vector<std::string> statslines;
    std::vector<std::string> leftofmagic;  // what shows left of each magic list
    p.onlist = [&](const driver::Shown &s) {
        if (driver::samebox(s.box, driver::battlebox)) statslines.push_back(stats());
        if (driver::samebox(s.box, driver::magicbox))
            leftofmagic.push_back(tsupport::readtext(13, 101, 3) + "|" + tsupport::readtext(13, 103, 3));
    };
    p.steps = {"magic", "flame", "magic", "flame", "magic", "flame", "flame", "back", "fight"};
    p.start();
    battle::begin();
    EXPECT_EQ(p.said, (std::vector<std::string>{attack2, counter, attack2, counter, "not enough mana.",
                                                "not enough mana.", attack1, dies, gain3}));
    EXPECT_EQ(battle::player.mp, 1);
    EXPECT_EQ(battle::player.hp, 13);
    EXPECT_EQ(battle::enemy.hp, 0);
    // The lowered magic points show from the next turn on.
    EXPECT_EQ(statslines, (std::vector<std::string>{"15/15\nmp  5", "14/15\nmp  3", "13/15\nmp  1", "13/15\nmp  1"}));
    std::vector<std::vector<std::string>> magiclists;
    std::vector<int> magiccursors;
    for (const driver::Shown &s : p.lists)
        if (driver::samebox(s.box, driver::magicbox)) {
            magiclists.push_back(s.entries);
            magiccursors.push_back(s.cursor);
        }
    EXPECT_EQ(magiclists, std::vector<std::vector<std::string>>(5, {"flame", "back"}));
    EXPECT_EQ(magiccursors, std::vector<int>(5, 0));
    // Opened over buf as it stands: first the battle menu's last frame with
    // its cursor on "magic", then also the refusal's box.
    ASSERT_EQ(leftofmagic.size(), 5u);
    EXPECT_EQ(leftofmagic[0].substr(0, 3), "\x10ma");
    EXPECT_EQ(leftofmagic[3].substr(4), "not");
    EXPECT_EQ(leftofmagic[4].substr(4), "not");
    EXPECT_EQ(p.problems(), "");
}

struct Outcome {
    const char *what;
    int herohp, heromp, herointel, enemystm;
    std::vector<std::string> steps;
    std::vector<std::string> said;
    int herohpafter, heromafter, enemyhpafter, xpafter;
};

// Paths through the battle and what they leave in the records.
const Outcome outcomes[] = {
    {"magic points equal to the cost allow the cast",
     15,
     2,
     1,
     1,
     {"magic", "flame", "flee"},
     {attack2, counter},
     14,
     0,
     3,
     0},
    {"a cast that kills still spends its cost",
     15,
     2,
     4,
     1,
     {"magic", "flame"},
     {"you attack for\n5 damage!", dies, gain3},
     15,
     0,
     0,
     3},
    {"a cast after which the hero dies still spends its cost",
     1,
     3,
     1,
     1,
     {"magic", "flame"},
     {attack2, counter, "you die.\nyou suck.", "you die."},
     0,
     1,
     3,
     0},
    {"a fight blow after which the hero dies",
     1,
     5,
     1,
     1,
     {"fight"},
     {attack1, counter, "you die.\nyou suck.", "you die."},
     0,
     5,
     4,
     0},
    {"flee: no message, no blow", 15, 5, 1, 1, {"flee"}, {}, 15, 5, 5, 0},
    {"back uses no turn", 15, 5, 1, 1, {"magic", "back", "flee"}, {}, 15, 5, 5, 0},
    // An enemy of stamina 0 starts fallen: one menu, then its experience
    // (intel 1 + str 1 + stm 0), whatever was chosen.
    {"enemy of stamina 0, fight", 15, 5, 1, 0, {"fight"}, {attack1, dies, "you gain 2 xp"}, 15, 5, 0, 2},
    {"enemy of stamina 0, flee", 15, 5, 1, 0, {"flee"}, {"you gain 2 xp"}, 15, 5, 0, 2},
    {"enemy of stamina 0, magic then back", 15, 5, 1, 0, {"magic", "back"}, {"you gain 2 xp"}, 15, 5, 0, 2},
};

TEST_F(BattleLoop, Outcomes) {
    for (const Outcome &o : outcomes) {
        SCOPED_TRACE(o.what);
        SetUp();
        battle::player.hp = o.herohp;
        battle::player.mp = o.heromp;
        battle::player.intel = o.herointel;
        battle::enemy.stm = o.enemystm;
        driver::Player q;
        q.steps.assign(o.steps.begin(), o.steps.end());
        q.start();
        battle::begin();
        EXPECT_EQ(q.said, o.said);
        EXPECT_EQ(battle::player.hp, o.herohpafter);
        EXPECT_EQ(battle::player.mp, o.heromafter);
        EXPECT_EQ(battle::enemy.hp, o.enemyhpafter);
        EXPECT_EQ(battle::plxp, o.xpafter);
        EXPECT_EQ(q.problems(), "");
    }
}

// After "back" the next battle menu stands on a freshly restored screen (no
// trace of the magic list) with the cursor on "fight".
TEST_F(BattleLoop, BackRestoresTheScreen) {
    std::vector<Uint32> magicarea;  // a pixel inside the magic list only
    p.onlist = [&](const driver::Shown &s) {
        if (driver::samebox(s.box, driver::battlebox)) magicarea.push_back(tsupport::px(80, 110));
    };
    p.steps = {"magic", "back", "flee"};
    p.start();
    battle::begin();
    ASSERT_EQ(p.lists.size(), 3u);
    EXPECT_EQ(p.lists[2].cursor, 0);
    EXPECT_EQ(magicarea, (std::vector<Uint32>{scene, scene}));
    EXPECT_EQ(p.problems(), "");
}

// "flame" is offered once the hero's str + intel + stm reaches its minimum of
// 1, whichever of the three makes it up; below that the list holds "back" only.
TEST_F(BattleLoop, FlameIsOfferedFromItsMinimum) {
    struct Case {
        int str, intel, stm;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {0, 0, 0, {"back"}},
        {1, 0, 0, {"flame", "back"}},
        {0, 1, 0, {"flame", "back"}},
        {0, 0, 1, {"flame", "back"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "str " << c.str << " intel " << c.intel << " stm " << c.stm);
        SetUp();
        battle::player.str = c.str;
        battle::player.intel = c.intel;
        battle::player.stm = c.stm;
        driver::Player q;
        q.steps = {"magic", "back", "flee"};
        q.start();
        battle::begin();
        ASSERT_EQ(q.lists.size(), 3u);
        EXPECT_EQ(q.lists[1].entries, c.offered);
        EXPECT_EQ(battle::player.mp, 5);
        EXPECT_EQ(q.problems(), "");
    }
}

// The battle screen: the arena box, the statistics box and the two menus over
// the picture buf held, which stays visible around them.
TEST_F(BattleLoop, ScreenLayout) {
    battle::player.hp = 9;
    bool checkedmenu = false, checkedmagic = false;
    p.onlist = [&](const driver::Shown &s) {
        using tsupport::px;
        // Arena: a one-pixel white frame around opaque black, the scene around it.
        EXPECT_EQ(px(30, 20), driver::white);
        EXPECT_EQ(px(129, 79), driver::white);
        EXPECT_EQ(px(129, 20), driver::white);
        EXPECT_EQ(px(30, 79), driver::white);
        EXPECT_EQ(px(31, 21), black);
        EXPECT_EQ(px(128, 78), black);
        EXPECT_EQ(px(80, 50), black);
        EXPECT_EQ(px(29, 20), scene);
        EXPECT_EQ(px(30, 19), scene);
        EXPECT_EQ(px(130, 79), scene);
        EXPECT_EQ(px(129, 80), scene);
        EXPECT_EQ(px(0, 0), scene);
        EXPECT_EQ(px(159, 143), scene);
        if (driver::samebox(s.box, driver::battlebox)) {
            checkedmenu = true;
            // The hero's statistics at (100, 90), 50 x 46.
            EXPECT_EQ(tsupport::readlines(103, 93, 5, 5), "9/15\nmp  5\nstr 1\nstm 3\nint 1");
            EXPECT_EQ(px(100, 90), driver::white);
            EXPECT_EQ(px(149, 135), driver::white);
            EXPECT_EQ(px(150, 135), scene);
            EXPECT_EQ(px(149, 136), scene);
            // The battle menu box at (10, 90), 60 x 28.
            EXPECT_EQ(px(69, 117), driver::white);
            EXPECT_EQ(px(68, 116), driver::blue);
            EXPECT_EQ(px(70, 117), scene);
            EXPECT_EQ(px(69, 118), scene);
            EXPECT_EQ(px(9, 90), scene);
        }
        if (driver::samebox(s.box, driver::magicbox)) {
            checkedmagic = true;
            // The magic list at (50, 90), 60 x 36, over the left edge of the statistics box.
            EXPECT_EQ(s.entries, (std::vector<std::string>{"flame", "back"}));
            EXPECT_EQ(px(109, 125), driver::white);
            EXPECT_EQ(px(108, 124), driver::blue);
            EXPECT_EQ(px(100, 110), driver::blue);
            EXPECT_EQ(px(100, 130), driver::white);
            EXPECT_EQ(px(50, 126), scene);
        }
    };
    p.steps = {"magic", "back", "flee"};
    p.start();
    battle::begin();
    EXPECT_TRUE(checkedmenu);
    EXPECT_TRUE(checkedmagic);
    // buf keeps the battle's last frame: the battle menu with its cursor on "flee".
    EXPECT_EQ(tsupport::readtext(13, 109, 5),
              "\x10"
              "flee");
    EXPECT_EQ(tsupport::px(80, 50), black);
    EXPECT_EQ(p.problems(), "");
}

}  // namespace
