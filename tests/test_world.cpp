// The built-in world right after start-up: its grid, its twenty sprites, the hero and where things stand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle.h"
#include "gmap.h"
#include "main.h"
#include "support.h"

namespace {

class World : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::startgame();
    }
    void TearDown() override { tsupport::reset(); }
};

// Cell (col, row) of layer l.
int cell(int l, int col, int row) { return gmap::tilemap[l][row * gmap::width + col]; }

bool openfloor(int col, int row) {
    return (cell(0, col, row) == 2 || cell(0, col, row) == 4) && cell(1, col, row) == 0;
}

TEST_F(World, GridIsTheBuiltInOne) {
    EXPECT_EQ(gmap::width, 12);
    EXPECT_EQ(gmap::height, 32);
    EXPECT_EQ(gmap::layers, 2);
    ASSERT_EQ(gmap::tilemap.size(), 2u);
    EXPECT_EQ(gmap::tilemap[0].size(), 384u);
    EXPECT_EQ(gmap::tilemap[1].size(), 384u);

    // The grid as the game's map: the loader turns these rows into the
    // layers the world must hold, cell for cell.
    const std::vector<std::string> rows = {
        "############", "#..##..##..#", "#..........#", "#..........#", "#####DD#####", "T,,,,,,,,,,T",
        "T,,,,,,,,,,T", "##D##TTTTTTT", "#...#TTTTTTT", "#....,,,,,,T", "#####T,,,,,T", "TTTTT,,,,,,T",
        "T,,,,,,,,,,T", "T,,,,,,,,,,T", "T,,TT,,TT,TT", "TTTTT,,TTTTT", "TTTTT,TTTTTT", "TTTTT,TTTTTT",
        "TTTTT,TTTTTT", "TTTTT,,TTTTT", "TTTTT,,TTTTT", "T,,TT,,TT,TT", "T,,,,,,,,,,T", "T,,,,,,,,,,T",
        "T,,,##,,,,,T", "#####DD#####", "#.....##...#", "#..........#", "#####..#####", "#/..##.#..|#",
        "#..........#", "############",
    };
    const auto world = gmap::tilemap;
    tsupport::reset();
    gmap::loadascii(rows);
    EXPECT_EQ(world, gmap::tilemap);
}

// The loader's seven triggers in scan order, then the thirteen placed
// sprites, the hero first.
TEST_F(World, TwentySpritesInOrder) {
    struct Want {
        const char *name;
        int col, row;
        enum { trigger, figure, potion } kind;
    };
    const std::vector<Want> want = {
        {"door1", 5, 4, Want::trigger},      {"door1", 6, 4, Want::trigger},
        {"door1", 2, 7, Want::trigger},      {"door1", 5, 25, Want::trigger},
        {"door1", 6, 25, Want::trigger},     {"stairup1", 1, 29, Want::trigger},
        {"stairdown1", 10, 29, Want::trigger}, {"guy", 5, 30, Want::figure},
        {"secret1", 1, 26, Want::potion},    {"enemy1", 6, 29, Want::figure},
        {"enemy1", 5, 26, Want::figure},     {"secret1", 1, 21, Want::potion},
        {"enemy2", 5, 17, Want::figure},     {"secret2", 6, 15, Want::potion},
        {"secret2", 1, 14, Want::potion},    {"secret1", 10, 9, Want::potion},
        {"enemy3", 2, 8, Want::figure},      {"secret1", 1, 1, Want::potion},
        {"secret2", 10, 1, Want::potion},    {"enemy4", 6, 1, Want::figure},
    };
    ASSERT_EQ(gmap::spritelist.size(), want.size());
    size_t i = 0;
    for (const gmap::Sprite &s : gmap::spritelist) {
        const Want &w = want[i++];
        SCOPED_TRACE(std::to_string(i) + ": " + w.name);
        EXPECT_EQ(s.name, w.name);
        EXPECT_EQ(s.pos.x, w.col * 16);
        EXPECT_EQ(s.pos.y, w.row * 16);
        EXPECT_EQ(s.pos.w, 16);
        EXPECT_EQ(s.pos.h, 16);
        if (w.kind == Want::figure) {
            EXPECT_EQ(s.src.x, 16);
            EXPECT_EQ(s.src.y, 36);
            EXPECT_EQ(s.src.w, 16);
            EXPECT_EQ(s.src.h, 18);
            EXPECT_EQ(s.image, guy);
        } else {
            EXPECT_EQ(s.src.x, 0);
            EXPECT_EQ(s.src.y, 0);
            EXPECT_EQ(s.src.w, 0);
            EXPECT_EQ(s.src.h, 0);
            EXPECT_EQ(s.image, nullptr);
        }
    }
}

TEST_F(World, HeroStartsInItsCellRestored) {
    gmap::Sprite *hero = gmap::getsprite("guy");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->pos.x, 80);
    EXPECT_EQ(hero->pos.y, 480);
    EXPECT_EQ(hero->pos.x / 16, 5);
    EXPECT_EQ(hero->pos.y / 16, 30);
    EXPECT_EQ(battle::player.hp, 15);
    EXPECT_EQ(battle::player.mp, 5);
    // The enemy record is filled by each battle, not by the world.
    EXPECT_EQ(battle::enemy.hp, 0);
    EXPECT_EQ(battle::enemy.mp, 0);
}

// No placed sprite on a wall, door or stair, no two sprites on one cell, and
// every enemy can be faced from an open cell beside it.
TEST_F(World, PlacementsAreReachable) {
    std::set<std::pair<int, int>> taken;
    int placed = 0;
    for (const gmap::Sprite &s : gmap::spritelist) {
        int col = s.pos.x / 16, row = s.pos.y / 16;
        SCOPED_TRACE(s.name + " at " + std::to_string(col) + "," + std::to_string(row));
        EXPECT_TRUE(taken.insert({col, row}).second) << "cell already taken";
        if (s.name.rfind("door1", 0) == 0 || s.name.rfind("stair", 0) == 0) continue;
        placed++;
        EXPECT_TRUE(openfloor(col, row));
        if (s.name.rfind("enemy", 0) != 0) continue;
        const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
        int open = 0;
        for (int d = 0; d < 4; d++)
            if (gmap::collide(col + dx[d], row + dy[d]) == 0) open++;
        EXPECT_GE(open, 1);
    }
    EXPECT_EQ(placed, 13);
}

// Building the world appends: a sprite already listed stays ahead of it all.
TEST(WorldBuild, KeepsWhatTheListHeld) {
    tsupport::reset();
    gmap::spritelist.push_back({"rock", {0, 0, 16, 16}, {0, 0, 0, 0}, nullptr});
    tsupport::startgame();
    ASSERT_EQ(gmap::spritelist.size(), 21u);
    EXPECT_EQ(gmap::spritelist.front().name, "rock");
    EXPECT_EQ(std::next(gmap::spritelist.begin())->name, "door1");
    tsupport::reset();
}

}  // namespace
