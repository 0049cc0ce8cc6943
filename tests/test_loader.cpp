// The character-grid loader: legend, layers, trigger sprites, file lines, and the stops on bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gmap.h"
#include "support.h"

namespace {

using Rows = std::vector<std::string>;
using tsupport::stopline;
using tsupport::stopped;

int load(const Rows &rows) { return gmap::loadascii(rows); }

// What one trigger sprite must look like; pos in map pixels.
struct Trigger {
    std::string name;
    int x, y;
};

void expecttriggers(const std::vector<Trigger> &want) {
    ASSERT_EQ(gmap::spritelist.size(), want.size());
    size_t i = 0;
    for (const gmap::Sprite &s : gmap::spritelist) {
        SCOPED_TRACE("sprite " + std::to_string(i));
        EXPECT_EQ(s.name, want[i].name);
        EXPECT_EQ(s.pos.x, want[i].x);
        EXPECT_EQ(s.pos.y, want[i].y);
        EXPECT_EQ(s.pos.w, 16);
        EXPECT_EQ(s.pos.h, 16);
        EXPECT_EQ(s.src.x, 0);
        EXPECT_EQ(s.src.y, 0);
        EXPECT_EQ(s.src.w, 0);
        EXPECT_EQ(s.src.h, 0);
        EXPECT_EQ(s.image, nullptr);
        i++;
    }
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override { tsupport::reset(); }
    void TearDown() override { tsupport::reset(); }
};

TEST_F(Loader, TwoRowsOfThreeGiveLayersAndTriggersInScanOrder) {
    EXPECT_EQ(load(Rows{"#D#", "/.|"}), 0);
    EXPECT_EQ(gmap::width, 3);
    EXPECT_EQ(gmap::height, 2);
    EXPECT_EQ(gmap::layers, 2);
    ASSERT_EQ(gmap::tilemap.size(), 2u);
    EXPECT_EQ(gmap::tilemap[0], (std::vector<int>{9, 11, 9, 12, 4, 13}));
    EXPECT_EQ(gmap::tilemap[1], (std::vector<int>{1, 1, 1, -1, 0, -1}));
    expecttriggers({{"door1", 16, 0}, {"stairup1", 0, 16}, {"stairdown1", 32, 16}});
    // A stair passes like floor; the door blocks through its cell, not its sprite.
    EXPECT_EQ(gmap::collide(0, 1), 0);
    EXPECT_EQ(gmap::collide(2, 1), 0);
    EXPECT_EQ(gmap::collide(1, 0), 1);
}

// Every byte value as a 1 x 1 grid: the seven legend bytes, and tile 1 /
// collision 0 / no sprite for all others (space, 'd', NUL, bytes >= 0x80).
TEST_F(Loader, LegendCoversEveryByte) {
    struct Entry {
        int tile, collision;
        const char *trigger;
    };
    auto legend = [](unsigned char c) -> Entry {
        switch (c) {
            case 0x23: return {9, 1, nullptr};
            case 0x2C: return {2, 0, nullptr};
            case 0x2E: return {4, 0, nullptr};
            case 0x2F: return {12, -1, "stairup1"};
            case 0x44: return {11, 1, "door1"};
            case 0x54: return {10, 1, nullptr};
            case 0x7C: return {13, -1, "stairdown1"};
            default: return {1, 0, nullptr};
        }
    };
    for (int b = 0; b < 256; b++) {
        SCOPED_TRACE("byte " + std::to_string(b));
        tsupport::reset();
        load(Rows{std::string(1, char(b))});
        Entry want = legend((unsigned char)b);
        EXPECT_EQ(gmap::width, 1);
        EXPECT_EQ(gmap::height, 1);
        EXPECT_EQ(gmap::layers, 2);
        ASSERT_EQ(gmap::tilemap.size(), 2u);
        EXPECT_EQ(gmap::tilemap[0], std::vector<int>{want.tile});
        EXPECT_EQ(gmap::tilemap[1], std::vector<int>{want.collision});
        if (want.trigger != nullptr)
            expecttriggers({{want.trigger, 0, 0}});
        else
            EXPECT_TRUE(gmap::spritelist.empty());
    }
}

// The grid counts bytes: a two-byte character makes two cells.
TEST_F(Loader, CountsBytesNotCharacters) {
    load(Rows{"\xC3\xA9#", "..."});
    EXPECT_EQ(gmap::width, 3);
    EXPECT_EQ(gmap::tilemap[0], (std::vector<int>{1, 1, 9, 4, 4, 4}));
}

// A second load replaces the layers but keeps every sprite already listed,
// in order, and appends its own triggers behind them.
TEST_F(Loader, SecondLoadKeepsSpritesAndAppends) {
    gmap::spritelist.push_back({"rock", {48, 48, 16, 16}, {1, 2, 3, 4}, nullptr});
    load(Rows{"D|", "/#"});
    load(Rows{"D|", "/#"});
    ASSERT_EQ(gmap::spritelist.size(), 7u);
    const gmap::Sprite &rock = gmap::spritelist.front();
    EXPECT_EQ(rock.name, "rock");
    EXPECT_EQ(rock.pos.x, 48);
    EXPECT_EQ(rock.src.h, 4);
    gmap::spritelist.pop_front();
    expecttriggers({{"door1", 0, 0},
                    {"stairdown1", 16, 0},
                    {"stairup1", 0, 16},
                    {"door1", 0, 0},
                    {"stairdown1", 16, 0},
                    {"stairup1", 0, 16}});

    // Another grid: the old triggers stay where they were, the map is the new one.
    load(Rows{"..."});
    EXPECT_EQ(gmap::width, 3);
    EXPECT_EQ(gmap::height, 1);
    EXPECT_EQ(gmap::tilemap[0], (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(gmap::spritelist.size(), 6u);
}

// Whatever the map held before (three layers, other sizes), a grid load
// leaves exactly two layers of width x height cells; the viewport stays.
TEST_F(Loader, ReplacesEveryEarlierLayer) {
    gmap::tilemap = {std::vector<int>(50, 7), std::vector<int>(50, 8), std::vector<int>(50, 1)};
    gmap::layers = 3;
    gmap::width = 10;
    gmap::height = 5;
    gmap::viewport = {-39, -16, 160, 144};
    load(Rows{",,", ".."});
    EXPECT_EQ(gmap::layers, 2);
    ASSERT_EQ(gmap::tilemap.size(), 2u);
    EXPECT_EQ(gmap::tilemap[0], (std::vector<int>{2, 2, 4, 4}));
    EXPECT_EQ(gmap::tilemap[1], (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(gmap::width, 2);
    EXPECT_EQ(gmap::height, 2);
    EXPECT_EQ(gmap::viewport.x, -39);
    EXPECT_EQ(gmap::viewport.y, -16);
    EXPECT_EQ(gmap::viewport.w, 160);
    EXPECT_EQ(gmap::viewport.h, 144);
}

// The largest grids that still fit a sprite position: the last cell's trigger
// lands at map pixel 2047 * 16 = 32752, inside signed 16 bits.
TEST_F(Loader, LoadsGridsOf2048Tiles) {
    load(Rows{std::string(2047, '.') + "D"});
    EXPECT_EQ(gmap::width, 2048);
    EXPECT_EQ(gmap::height, 1);
    EXPECT_EQ(gmap::tilemap[0].size(), 2048u);
    expecttriggers({{"door1", 32752, 0}});

    tsupport::reset();
    Rows tall(2048, ".");
    tall.back() = "|";
    load(tall);
    EXPECT_EQ(gmap::width, 1);
    EXPECT_EQ(gmap::height, 2048);
    EXPECT_EQ(gmap::tilemap[1].size(), 2048u);
    expecttriggers({{"stairdown1", 0, 32752}});
}

// Line ends: LF, CR LF, mixed, and no line end after the last row all read
// as the same rows; a CR inside a row is a byte of the row.
TEST_F(Loader, FileLineEndsGiveTheSameMap) {
    const Rows rows{"#D#", "/.|", "T,d"};
    load(rows);
    const auto tiles = gmap::tilemap;
    const int width = gmap::width, height = gmap::height;
    const size_t sprites = gmap::spritelist.size();

    const std::vector<std::string> files = {
        "#D#\n/.|\nT,d\n",           // LF
        "#D#\r\n/.|\r\nT,d\r\n",     // CR LF
        "#D#\n/.|\nT,d",             // no line end after the last row
        "#D#\r\n/.|\r\nT,d",         // CR LF, none after the last row
        "#D#\r\n/.|\nT,d\r\n",       // CR LF in some lines only
    };
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE("file " + std::to_string(i));
        tsupport::reset();
        EXPECT_EQ(gmap::loadascii(tsupport::tempfile("grid.txt", files[i])), 0);
        EXPECT_EQ(gmap::width, width);
        EXPECT_EQ(gmap::height, height);
        EXPECT_EQ(gmap::layers, 2);
        EXPECT_EQ(gmap::tilemap, tiles);
        EXPECT_EQ(gmap::spritelist.size(), sprites);
    }

    tsupport::reset();
    gmap::loadascii(tsupport::tempfile("grid.txt", "a\rb\n...\n"));
    EXPECT_EQ(gmap::width, 3);
    EXPECT_EQ(gmap::height, 2);
}

// Every stop names its condition and the loader's source, and exits nonzero.
TEST_F(Loader, StopsOnBadInput) {
    const std::string open = "fs.is_open() == true";
    const std::string empty = "ascmap.size() > 0 && ascmap[0].size() > 0";
    const std::string length = "s.size() == ascmap[0].size()";
    const std::string large = "ascmap.size() <= maxtiles && ascmap[0].size() <= maxtiles";

    struct FileCase {
        const char *what;
        std::string content;  // written to a fixture file
        const std::string &condition;
    };
    const std::vector<FileCase> files = {
        {"empty file", "", empty},
        {"empty first line", "\n...\n", empty},
        {"lone line feed", "\n", empty},
        {"shorter row", "...\n..\n", length},
        {"longer row", "..\n...\n", length},
        {"empty line between rows", "...\n\n...\n", length},
        {"two line feeds at the end", "...\n...\n\n", length},
        {"lone CR at the very end", "...\n...\r", length},
        {"trailing spaces in some lines only", "... \n...\n", length},
        {"multi-byte character in some lines only", "..\n.\xC3\xA9\n", length},
    };
    for (const FileCase &c : files) {
        SCOPED_TRACE(c.what);
        std::string path = tsupport::tempfile("bad.txt", c.content);
        EXPECT_EXIT(gmap::loadascii(path), stopped, stopline(c.condition, "gmap"));
    }

    std::string missing = tsupport::tempfile("present.txt", "...") + ".missing";
    EXPECT_EXIT(gmap::loadascii(missing), stopped, stopline(open, "gmap"));
    // A directory opens but cannot be read: it stops too, never loads as a map.
    std::string folder = missing.substr(0, missing.rfind('/'));
    EXPECT_EXIT(gmap::loadascii(folder), stopped, stopline("fs.bad() == false", "gmap"));

    struct RowCase {
        const char *what;
        Rows rows;
        const std::string &condition;
    };
    const std::vector<RowCase> grids = {
        {"no rows", Rows{}, empty},
        {"empty first row", Rows{"", ""}, empty},
        {"empty later row", Rows{"..", ""}, length},
        {"2049 tiles across", Rows{std::string(2049, '.')}, large},
        {"2049 tiles down", Rows(2049, "."), large},
    };
    for (const RowCase &c : grids) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(load(c.rows), stopped, stopline(c.condition, "gmap"));
    }
}

}  // namespace
