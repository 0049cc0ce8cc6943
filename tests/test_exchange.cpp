// One exchange of blows: damage, the clamp at 0, the counter-blow and the messages.
#include <gtest/gtest.h>

#include "battle.h"
#include "driver.h"
#include "support.h"

namespace {

// One message as it waited for Space, with both hit points at that moment.
struct Seen {
    std::string text;
    int enemyhp;
    int herohp;
    bool operator==(const Seen &o) const { return text == o.text && enemyhp == o.enemyhp && herohp == o.herohp; }
};

void PrintTo(const Seen &s, std::ostream *os) {
    *os << "{\"" << s.text << "\", " << s.enemyhp << ", " << s.herohp << "}";
}

struct Case {
    const char *what;
    std::string enemyname;
    int enemyhp, enemystr, herohp;
    int damage, tag;
    std::vector<Seen> seen;  // every message in order, with the hp while it shows
    int enemyafter, heroafter;
};

const std::string attack1 = "you attack for\n1 damage!";
const std::string counter1 = "blkslime attacks\nfor 1 damage!";

// Each hp changes at its own step: the enemy's before the message after the
// hero's blow, the hero's before its death message, or after the counter-blow
// message when the hero survives.
const Case cases[] = {
    {"damage equal to the enemy's hp fells it, no counter-blow",
     "blkslime",
     1,
     1,
     15,
     1,
     0,
     {{attack1, 1, 15}, {"blkslime dies!", 0, 15}},
     0,
     15},
    {"damage above the enemy's hp leaves exactly 0",
     "blkslime",
     2,
     1,
     15,
     5,
     0,
     {{"you attack for\n5 damage!", 2, 15}, {"blkslime dies!", 0, 15}},
     0,
     15},
    {"damage 0 leaves the enemy as it was and it strikes back",
     "blkslime",
     3,
     1,
     15,
     0,
     0,
     {{"you attack for\n0 damage!", 3, 15}, {counter1, 3, 15}},
     3,
     14},
    {"the same with another tag",
     "blkslime",
     3,
     1,
     15,
     0,
     99,
     {{"you attack for\n0 damage!", 3, 15}, {counter1, 3, 15}},
     3,
     14},
    {"a surviving enemy strikes back", "blkslime", 5, 1, 15, 1, 1, {{attack1, 5, 15}, {counter1, 4, 15}}, 4, 14},
    {"a counter-blow equal to the hero's hp fells the hero",
     "blkslime",
     5,
     1,
     1,
     1,
     0,
     {{attack1, 5, 1}, {counter1, 4, 1}, {"you die.\nyou suck.", 4, 0}},
     4,
     0},
    {"a counter-blow above the hero's hp leaves exactly 0",
     "blkslime",
     5,
     3,
     2,
     2,
     0,
     {{"you attack for\n2 damage!", 5, 2}, {"blkslime attacks\nfor 3 damage!", 3, 2}, {"you die.\nyou suck.", 3, 0}},
     3,
     0},
    {"a name of 10 characters is cut to 9",
     "abcdefghij",
     5,
     1,
     15,
     1,
     0,
     {{attack1, 5, 15}, {"abcdefghi attacks\nfor 1 damage!", 4, 15}},
     4,
     14},
    {"a longer name is cut to 9 in the death message too",
     "abcdefghijklmnop",
     1,
     1,
     15,
     1,
     0,
     {{attack1, 1, 15}, {"abcdefghi dies!", 0, 15}},
     0,
     15},
    {"a name of 9 characters is shown whole",
     "abcdefghi",
     1,
     1,
     15,
     1,
     0,
     {{attack1, 1, 15}, {"abcdefghi dies!", 0, 15}},
     0,
     15},
};

TEST(Exchange, Table) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tsupport::reset();
        tsupport::sheets();
        battle::enemy.name = c.enemyname;
        battle::enemy.hp = c.enemyhp;
        battle::enemy.str = c.enemystr;
        battle::player.hp = c.herohp;
        battle::player.mp = 5;
        driver::Player p;
        std::vector<Seen> seen;
        p.onsay = [&](const std::string &text) { seen.push_back({text, battle::enemy.hp, battle::player.hp}); };
        p.start();
        battle::exchange(c.damage, c.tag);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(battle::enemy.hp, c.enemyafter);
        EXPECT_EQ(battle::player.hp, c.heroafter);
        EXPECT_EQ(p.problems(), "");
        // Only the two hp fields change.
        EXPECT_EQ(battle::enemy.name, c.enemyname);
        EXPECT_EQ(battle::enemy.str, c.enemystr);
        EXPECT_EQ(battle::player.mp, 5);
        // The last message's box stays in buf, without its marker.
        EXPECT_EQ(tsupport::dialoguetext(), c.seen.back().text);
        EXPECT_FALSE(tsupport::marker());
    }
}

}  // namespace
