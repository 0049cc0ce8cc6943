// The pause menu: its boxes, the items list, potions and quitting.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle.h"
#include "driver.h"
#include "main.h"
#include "menus.h"
#include "support.h"

namespace {

const Uint32 stale = 0x336699FF;       // buf before the menu opens
const Uint32 background = 0x111111FF;  // the repainted scene (no map loaded)

class Pause : public driver::Fixture {
   protected:
    void SetUp() override {
        driver::Fixture::SetUp();  // 15 hp, 5 mp
        SDL_FillRect(buf, NULL, stale);
    }
};

// The pixels out of place for list box r over a scene of one colour: on
// its frame anything not white, on the line just inside it anything not
// blue, on the line just outside it anything but the scene.
int misdrawn(const SDL_Rect &r, Uint32 scene) {
    int wrong = 0;
    auto ring = [&](int x0, int y0, int w, int h, Uint32 want) {
        for (int x = x0; x < x0 + w; x++)
            wrong += (tsupport::px(x, y0) != want) + (tsupport::px(x, y0 + h - 1) != want);
        for (int y = y0 + 1; y < y0 + h - 1; y++)
            wrong += (tsupport::px(x0, y) != want) + (tsupport::px(x0 + w - 1, y) != want);
    };
    ring(r.x - 1, r.y - 1, r.w + 2, r.h + 2, scene);
    ring(r.x, r.y, r.w, r.h, driver::white);
    ring(r.x + 1, r.y + 1, r.w - 2, r.h - 2, driver::blue);
    return wrong;
}

// The main menu over a repainted scene, beside the statistics box; "back" returns.
TEST_F(Pause, MainMenuOverTheScene) {
    battle::player.hp = 9;
    p.steps = {"back"};
    p.onlist = [&](const driver::Shown &) {
        using tsupport::px;
        EXPECT_EQ(tsupport::readtext(1, 1, 9), "Vantorell");
        EXPECT_EQ(px(80, 130), background);
        EXPECT_EQ(px(2, 10), driver::white);
        EXPECT_EQ(px(53, 38), driver::white);
        EXPECT_EQ(px(54, 38), background);
        EXPECT_EQ(px(53, 39), background);
        EXPECT_EQ(px(105, 10), driver::white);
        EXPECT_EQ(px(154, 55), driver::white);
        EXPECT_EQ(px(155, 55), background);
        EXPECT_EQ(tsupport::readlines(108, 13, 5, 5), "9/15\nmp  5\nstr 1\nstm 3\nint 1");
    };
    p.start();
    menus::showinv();
    ASSERT_EQ(p.lists.size(), 1u);
    EXPECT_TRUE(driver::samebox(p.lists[0].box, driver::pausebox));
    EXPECT_EQ(p.lists[0].entries, (std::vector<std::string>{"items", "quit", "back"}));
    EXPECT_EQ(p.lists[0].cursor, 0);
    // Returns with the main menu left in buf, its cursor on "back".
    EXPECT_EQ(tsupport::readtext(5, 29, 6),
              "\x10"
              "back ");
    EXPECT_EQ(p.problems(), "");
}

// The items list holds the inventory, then "back"; "back" there leads to a
// repainted main menu with its cursor on "items". Each box stands over the
// scene at exactly its size. An item without an effect can be chosen and stays.
TEST_F(Pause, ItemsList) {
    struct Case {
        std::vector<std::string> inventory;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {{}, {"items", "back", "back"}},
        {{"h-potion", "m-potion", "m-potion"}, {"items", "back", "back"}},
        {{"rope", "h-potion"}, {"items", "rope", "back", "back"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.inventory));
        SetUp();
        menus::items = c.inventory;
        driver::Player q;
        q.steps.assign(c.steps.begin(), c.steps.end());
        std::vector<std::string> under;  // the main menu's cursor line under each items list
        q.onlist = [&](const driver::Shown &s) {
            if (driver::samebox(s.box, driver::itemsbox)) under.push_back(tsupport::readtext(5, 13, 6));
            if (driver::samebox(s.box, driver::pausebox)) {
                EXPECT_EQ(tsupport::px(100, 60), background);
            }
            EXPECT_EQ(misdrawn(s.box, background), 0) << "box at " << s.box.x << "," << s.box.y;
        };
        q.start();
        menus::showinv();
        std::vector<std::string> listed = c.inventory;
        listed.push_back("back");
        ASSERT_EQ(q.lists.size(), c.steps.size());
        for (size_t i = 1; i + 1 < q.lists.size(); i++) {
            EXPECT_TRUE(driver::samebox(q.lists[i].box, driver::itemsbox));
            EXPECT_EQ(q.lists[i].entries, listed);
            EXPECT_EQ(q.lists[i].cursor, 0);
        }
        EXPECT_EQ(q.lists.back().cursor, 0);
        EXPECT_EQ(under, std::vector<std::string>(c.steps.size() - 2, "\x10items"));
        EXPECT_EQ(menus::items, c.inventory);
        EXPECT_EQ(q.said, std::vector<std::string>{});
        EXPECT_EQ(q.problems(), "");
    }
}

struct Potion {
    const char *what;
    std::string item;
    int intel, hp, mp;
    std::string said;
    int hpafter, mpafter;
};

// A potion restores the smaller of 5 and what is missing to the maximum.
const Potion potions[] = {
    {"h-potion at full", "h-potion", 1, 15, 5, "you recover 0 hp!", 15, 5},
    {"h-potion 2 below", "h-potion", 1, 13, 5, "you recover 2 hp!", 15, 5},
    {"h-potion 10 below", "h-potion", 1, 5, 5, "you recover 5 hp!", 10, 5},
    {"m-potion at full", "m-potion", 1, 15, 5, "you recover 0 mp!", 15, 5},
    {"m-potion 2 below", "m-potion", 1, 15, 3, "you recover 2 mp!", 15, 5},
    {"m-potion 10 below", "m-potion", 3, 15, 5, "you recover 5 mp!", 15, 10},
};

TEST_F(Pause, Potions) {
    for (const Potion &c : potions) {
        SCOPED_TRACE(c.what);
        SetUp();
        battle::player.intel = c.intel;
        battle::player.hp = c.hp;
        battle::player.mp = c.mp;
        menus::items = {c.item};
        driver::Player q;
        q.steps = {"items", c.item, "back", "back"};
        // The points change before the message, the item goes after it.
        int hpshown = -1, mpshown = -1;
        size_t itemsshown = 99;
        q.onsay = [&](const std::string &) {
            hpshown = battle::player.hp;
            mpshown = battle::player.mp;
            itemsshown = menus::items.size();
        };
        std::string leftofitems;
        q.onlist = [&](const driver::Shown &s) {
            if (q.lists.size() == 3) leftofitems = tsupport::readtext(13, 103, 5);
            (void)s;
        };
        q.start();
        menus::showinv();
        EXPECT_EQ(q.said, std::vector<std::string>{c.said});
        EXPECT_EQ(battle::player.hp, c.hpafter);
        EXPECT_EQ(battle::player.mp, c.mpafter);
        EXPECT_EQ(hpshown, c.hpafter);
        EXPECT_EQ(mpshown, c.mpafter);
        EXPECT_EQ(itemsshown, 1u);
        EXPECT_TRUE(menus::items.empty());
        ASSERT_EQ(q.lists.size(), 4u);
        EXPECT_EQ(q.lists[2].entries, std::vector<std::string>{"back"});
        // The items list comes back over the message box, without a repaint.
        EXPECT_EQ(leftofitems, "you r");
        // The main menu afterwards shows the new values (five cells read: a
        // sixth glyph covers the box's right frame).
        EXPECT_EQ(tsupport::readlines(108, 13, 5, 2),
                  std::to_string(c.hpafter) + "/15\n" + ("mp  " + std::to_string(c.mpafter)).substr(0, 5));
        EXPECT_EQ(q.problems(), "");
    }
}

// Choosing the second "h-potion" (the third line) uses up the first equal
// entry; the list comes back without it, cursor on the first entry.
TEST_F(Pause, PotionRemovesTheFirstEqualEntry) {
    battle::player.hp = 10;
    menus::items = {"h-potion", "m-potion", "h-potion"};
    p.steps = {"items", "#2", "back", "back"};
    p.start();
    menus::showinv();
    EXPECT_EQ(p.said, std::vector<std::string>{"you recover 5 hp!"});
    EXPECT_EQ(menus::items, (std::vector<std::string>{"m-potion", "h-potion"}));
    EXPECT_EQ(battle::player.hp, 15);
    ASSERT_EQ(p.lists.size(), 4u);
    EXPECT_EQ(p.lists[2].entries, (std::vector<std::string>{"m-potion", "h-potion", "back"}));
    EXPECT_EQ(p.lists[2].cursor, 0);
    EXPECT_EQ(p.problems(), "");
}

// "quit", and a quit event in the main menu, the items list or a potion's
// message, end the process with status 0 right there.
TEST_F(Pause, QuitEndsTheProcess) {
    struct Case {
        const char *what;
        std::vector<std::string> steps;
        bool quitinmessage;
        const char *lastshown;
    };
    const Case cases[] = {
        {"quit chosen", {"quit"}, false, "list 2,10\n$"},
        {"quit event in the main menu", {"<quit>"}, false, "list 2,10\n$"},
        {"quit event in the items list", {"items", "<quit>"}, false, "list 2,10\nlist 57,10\n$"},
        {"quit event in a potion's message", {"items", "h-potion"}, true, "list 57,10\nsaid\n$"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        menus::items = {"h-potion"};
        battle::player.hp = 10;
        EXPECT_EXIT(
            {
                p.steps.assign(c.steps.begin(), c.steps.end());
                p.onlist = [](const driver::Shown &s) { std::fprintf(stderr, "list %d,%d\n", s.box.x, s.box.y); };
                p.onsay = [&](const std::string &) {
                    std::fprintf(stderr, "said\n");
                    if (c.quitinmessage) tsupport::quit();
                };
                p.start();
                menus::showinv();
                std::fprintf(stderr, "returned\n");
            },
            ::testing::ExitedWithCode(0), c.lastshown);
    }
}

}  // namespace
