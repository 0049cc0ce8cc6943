// The combatant records, rest and the hero's statistics box.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "battle.h"
#include "main.h"
#include "support.h"

namespace {

std::string describe(const battle::BattleStats &s) {
    return s.name + " " + std::to_string(s.str) + " " + std::to_string(s.intel) + " " + std::to_string(s.stm) + " " +
           std::to_string(s.spare) + " " + std::to_string(s.hp) + " " + std::to_string(s.mp);
}

class StatsBox : public ::testing::Test {
  protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
        tsupport::paintpattern();
    }

    // The pixels of buf out of place for a 50 x 46 box at `at` drawn over
    // `before`: outside it anything changed, on its frame anything not white,
    // inside it anything not blue but the white glyph pixels of its five
    // lines of five cells from (x + 3, y + 3). A sixth cell would begin at
    // x + 43 and run into the frame at x + 49.
    static int strays(const SDL_Rect &at, const std::vector<Uint32> &before) {
        int wrong = 0;
        for (int y = 0; y < buf->h; y++)
            for (int x = 0; x < buf->w; x++) {
                bool in = x >= at.x && x < at.x + 50 && y >= at.y && y < at.y + 46;
                bool frame = x == at.x || y == at.y || x == at.x + 49 || y == at.y + 45;
                bool text = x >= at.x + 3 && x < at.x + 43 && y >= at.y + 3 && y < at.y + 43;
                Uint32 p = tsupport::px(x, y);
                if (!in && p != before[y * buf->w + x]) wrong++;
                if (in && frame && p != 0xFFFFFFFF) wrong++;
                if (in && !frame && !text && p != 0x0000AAFF) wrong++;
                if (text && p != 0xFFFFFFFF && p != 0x0000AAFF) wrong++;
            }
        return wrong;
    }
};

// The records as the program loads them. The test support's reset() writes
// its own copy of these values, so they are read in a fresh process before
// anything has touched them.
TEST(CombatantsDeathTest, InitialRecords) {
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "[%s] [%s] xp %d\n", describe(battle::player).c_str(),
                         describe(battle::enemy).c_str(), battle::plxp);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^\\[player 1 1 3 0 0 0\\] \\[blkslime 1 1 1 0 0 0\\] xp 0\n$");
}

// Aggregate initialisation follows the declared order, which reset() and
// the game's own initial values rely on.
TEST(Combatants, FieldOrderAndTypes) {
    battle::BattleStats s = {"n", 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(describe(s), "n 2 3 4 5 6 7");
    static_assert(std::is_same<decltype(s.str), std::int32_t>::value, "str is 32-bit");
    static_assert(std::is_same<decltype(s.intel), std::int32_t>::value, "intel is 32-bit");
    static_assert(std::is_same<decltype(s.stm), std::int32_t>::value, "stm is 32-bit");
    static_assert(std::is_same<decltype(s.spare), std::int32_t>::value, "spare is 32-bit");
    static_assert(std::is_same<decltype(s.hp), std::int32_t>::value, "hp is 32-bit");
    static_assert(std::is_same<decltype(s.mp), std::int32_t>::value, "mp is 32-bit");
}

// rest sets hp and mp to the maxima whatever they held, lowering values
// above them too, and touches no other field.
TEST(Combatants, Rest) {
    const int before[][2] = {{0, 0}, {9, 2}, {15, 5}, {40, 99}, {-3, -1}};
    for (const auto &b : before) {
        battle::BattleStats hero = {"player", 1, 1, 3, 0, b[0], b[1]};
        battle::rest(hero);
        EXPECT_EQ(describe(hero), "player 1 1 3 0 15 5") << "from " << b[0] << "/" << b[1];
    }
    battle::BattleStats other = {"other", 7, 2, 4, 9, 1, 1};
    battle::rest(other);
    EXPECT_EQ(describe(other), "other 7 2 4 9 20 10");
}

// The box's five lines after the hero's rest, at both callers' places: a
// 50 x 46 box with a white frame, blue inside but for the five cells of each
// line, and nothing drawn outside it.
TEST_F(StatsBox, AfterRest) {
    battle::rest(battle::player);
    for (SDL_Rect at : {SDL_Rect{105, 10, 50, 46}, SDL_Rect{100, 90, 50, 46}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
        tsupport::paintpattern();
        std::vector<Uint32> before = tsupport::pixels(buf);
        battle::statsbox(at.x, at.y);
        EXPECT_EQ(tsupport::readlines(at.x + 3, at.y + 3, 5, 5), "15/15\nmp  5\nstr 1\nstm 3\nint 1");
        EXPECT_EQ(strays(at, before), 0);
    }
}

// The hero's current values, written without padding, and never the
// enemy's, even when the enemy's differ in every field.
TEST_F(StatsBox, ShowsTheHero) {
    struct {
        int hp, mp;
        const char *lines;
    } cases[] = {
        {9, 5, "9/15\nmp  5"},
        {0, 0, "0/15\nmp  0"},
        {12, 2, "12/15\nmp  2"},
        {-2, 3, "-2/15\nmp  3"},
    };
    battle::enemy = {"blkslime", 7, 8, 9, 6, 44, 33};
    std::vector<Uint32> before = tsupport::pixels(buf);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        battle::player.hp = c.hp;
        battle::player.mp = c.mp;
        battle::statsbox(100, 90);
        EXPECT_EQ(tsupport::readlines(103, 93, 5, 5), std::string(c.lines) + "\nstr 1\nstm 3\nint 1");
        EXPECT_EQ(strays({100, 90, 50, 46}, before), 0);
    }
}

// A place beyond the 16-bit range of a rectangle lies outside buf: nothing is
// drawn, where a wrapped coordinate would put the box at (10, 10).
TEST_F(StatsBox, FarPlacesDrawNothing) {
    battle::rest(battle::player);
    const int places[][2] = {{65536 + 10, 10}, {10, 65536 + 10}, {-65536 + 10, 10}, {10, -65536 + 10}};
    for (const auto &at : places) {
        SCOPED_TRACE(testing::Message() << "at " << at[0] << "," << at[1]);
        tsupport::paintpattern();
        std::vector<Uint32> before = tsupport::pixels(buf);
        battle::statsbox(at[0], at[1]);
        int changed = 0;
        for (int y = 0; y < buf->h; y++)
            for (int x = 0; x < buf->w; x++) changed += tsupport::px(x, y) != before[y * buf->w + x];
        EXPECT_EQ(changed, 0);
    }
}

}  // namespace
