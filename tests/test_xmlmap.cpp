// The XML map loader, and every reader of the map on layers shorter than the map and on absurd dimensions.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "gmap.h"
#include "main.h"
#include "mygame.h"
#include "support.h"

namespace {

using Layers = std::vector<std::vector<int>>;

// Any orderly stop: a normal exit with a nonzero status.

std::string crlf(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Loads content as a map file and returns what the load printed.
std::string loadtext(const std::string &content) {
    std::string path = tsupport::tempfile("map.xml", content);
    testing::internal::CaptureStdout();
    EXPECT_EQ(gmap::loadmap(path), 0);
    return testing::internal::GetCapturedStdout();
}

// A map file of the given dimensions with one CSV block per layer text.
std::string xml(long long w, long long h, const std::vector<std::string> &blocks) {
    std::string s = "<map width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">\n";
    for (const std::string &b : blocks) s += " <layer>\n  <data encoding=\"csv\">\n" + b + "\n</data>\n </layer>\n";
    return s + "</map>\n";
}

std::string okline(int w, int h, size_t layers) {
    return "map load OK:  " + std::to_string(w) + "," + std::to_string(h) + "," + std::to_string(layers) + "\n";
}

// The sprite list as text, for comparing it before and after a load.
std::vector<std::string> sprites() {
    std::vector<std::string> out;
    for (const gmap::Sprite &s : gmap::spritelist) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d,%d,%d,%d %d,%d,%d,%d %p", s.name.c_str(), s.pos.x, s.pos.y, s.pos.w,
                      s.pos.h, s.src.x, s.src.y, s.src.w, s.src.h, static_cast<void *>(s.image));
        out.push_back(line);
    }
    return out;
}

const std::string example = R"(<?xml version="1.0"?>
<map width="3" height="2" tilewidth="16" tileheight="16">
 <layer name="ground">
  <data encoding="csv">
1,2,3,
4,5,6
</data>
 </layer>
 <layer name="walls">
  <data encoding="csv">
1,0,1,
0,-1,0
</data>
 </layer>
</map>
)";

struct Case {
    const char *what;
    std::string file;
    int width, height;
    Layers layers;
};

const std::vector<Case> cases = {
    {"two blocks whose rows end in commas", example, 3, 2, {{1, 2, 3, 4, 5, 6}, {1, 0, 1, 0, -1, 0}}},
    {"CR LF line ends", crlf(example), 3, 2, {{1, 2, 3, 4, 5, 6}, {1, 0, 1, 0, -1, 0}}},
    // The line end is dropped in the joining, so 5 and 6 become one value.
    {"a row without its last comma runs into the next", xml(3, 2, {"1,2,5\n6,3,4"}), 3, 2, {{1, 2, 56, 3, 4}}},
    {"digit runs broken by LF or CR LF", xml(3, 2, {"1,12\n34,5,\n6\r\n7"}), 3, 2, {{1, 1234, 5, 67}}},
    {"an empty field gives no value", xml(3, 2, {"1,,2,\n,,3"}), 3, 2, {{1, 2, 3}}},
    {"blanks and tabs separate like commas", xml(3, 2, {"1 2\t3 \t 4\t,5 , 6"}), 3, 2, {{1, 2, 3, 4, 5, 6}}},
    {"signs and leading zeros", xml(3, 1, {"+7,007,-0"}), 3, 1, {{7, 7, 0}}},
    {"an empty block is an empty layer", "<data encoding=\"csv\"></data>", 0, 0, {{}}},
    {"tilewidth and tileheight ahead of the map's size are taken",
     "<map tilewidth=\"16\" tileheight=\"8\" width=\"3\" height=\"2\">\n<data encoding=\"csv\">1</data></map>\n", 16,
     8, {{1}}},
    {"a width without its closing quote runs to the end of the text",
     "<data encoding=\"csv\">1,2</data>\n<map height=\"2\" width=\" 7 wide>\n", 7, 2, {{1, 2}}},
    {"no width: the height is still read", "<map height=\"2\">\n<data encoding=\"csv\">1,2</data>\n", 0, 2, {{1, 2}}},
    {"a dimension without a number is 0", "<map width=\"wide\" height=\"\">\n", 0, 0, {}},
    {"an empty file", "", 0, 0, {}},
    {"no block: no layers", "<map width=\"3\" height=\"2\">\n</map>\n", 3, 2, {}},
    {"one block: the collision layer alone", xml(3, 2, {"1,1,0,\n0,0,1"}), 3, 2, {{1, 1, 0, 0, 0, 1}}},
    {"-1 and both 32-bit limits are stored", xml(4, 1, {"-1,2147483647,-2147483648,0"}), 4, 1,
     {{-1, INT_MAX, INT_MIN, 0}}},
    {"a value beyond 32 bits ends its layer without it",
     xml(3, 1, {"1,2147483648,2", "3,-2147483649,4", "99999999999999999999,5"}), 3, 1, {{1}, {3}, {}}},
    {"dimensions beyond 32 bits take the nearer limit", "<map width=\"2147483648\" height=\"-2147483649\">", INT_MAX,
     INT_MIN, {}},
    {"huge dimension digit runs take the nearer limit",
     "<map width=\"-99999999999999999999\" height=\"+0099999999999\">",
     INT_MIN, INT_MAX, {}},
    {"a fraction gives its whole part and ends the layer", xml(3, 1, {"1.5,2,3"}), 3, 1, {{1}}},
    {"a letter, a lone sign or a sign before a blank ends the layer", xml(3, 1, {"1,2,x,3", "4,-,5", "6,+ 7"}), 3, 1,
     {{1, 2}, {4}, {6}}},
    {"a block without its end tag runs to the end of the text",
     "<map width=\"3\" height=\"1\">\n<data encoding=\"csv\">\n1,2,\n3",
     3, 1, {{1, 2, 3}}},
    // The second opening tag lies inside the first block, which ends at
    // the first angle bracket; the search goes on from the end of the text.
    {"an unclosed block swallows the blocks after it",
     "<data encoding=\"csv\">1,2\n</layer>\n<data encoding=\"csv\">3,4\n", 0, 0, {{1, 2}}},
    {"other encodings, attributes or quoting give no layer",
     "<data encoding=\"base64\">AQID</data>\n<data encoding=\"csv\" compression=\"zlib\">1</data>\n"
     "<data encoding=\"csv\" >2</data>\n<data encoding='csv'>3</data>\n<data encoding=\"CSV\">4</data>\n"
     "<data encoding=\"csv\">5</data>\n",
     0, 0, {{5}}},
};

class XmlMap : public ::testing::Test {
protected:
    void SetUp() override { tsupport::reset(); }
    void TearDown() override { tsupport::reset(); }
};

// Every case starts from a map of another loader's making with sprites and a
// moved view: the layers and dimensions must be replaced wholesale, the
// sprites and the view left as they were.
TEST_F(XmlMap, LoadsDimensionsAndLayersAsText) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gmap::loadascii(std::vector<std::string>{"#D#", "/.|"});
        gmap::tilemap.push_back({9, 9, 9});
        gmap::layers = 3;
        gmap::spritelist.push_back({"guy", {32, 48, 16, 16}, {16, 36, 16, 18}, nullptr});
        gmap::viewport = {-39, -16, 160, 144};
        std::vector<std::string> before = sprites();

        std::string out = loadtext(c.file);

        EXPECT_EQ(out, okline(c.width, c.height, c.layers.size()));
        EXPECT_EQ(gmap::width, c.width);
        EXPECT_EQ(gmap::height, c.height);
        EXPECT_EQ(gmap::tilemap, c.layers);
        EXPECT_EQ(gmap::layers, int(c.layers.size()));
        EXPECT_EQ(sprites(), before);
        EXPECT_EQ(gmap::viewport.x, -39);
        EXPECT_EQ(gmap::viewport.y, -16);
        EXPECT_EQ(gmap::viewport.w, 160);
        EXPECT_EQ(gmap::viewport.h, 144);
        tsupport::reset();
    }
}

TEST_F(XmlMap, SecondLoadLeavesOnlyItsLayers) {
    std::string out = loadtext(xml(2, 2, {"1,2,3,4", "5,6,7,8", "0,1,1,0"}));
    out += loadtext(xml(5, 1, {"4,3"}));
    EXPECT_EQ(out, "map load OK:  2,2,3\nmap load OK:  5,1,1\n");
    EXPECT_EQ(gmap::tilemap, (Layers{{4, 3}}));
    EXPECT_EQ(gmap::layers, 1);
}

TEST_F(XmlMap, StopsOnAFileItCannotRead) {
    std::string dir = std::filesystem::path(tsupport::tempfile("present.xml", "")).parent_path();
    EXPECT_EXIT(gmap::loadmap(dir + "/absent.xml"), tsupport::stopped, tsupport::stopline("fs.is_open() == true", "gmap"));
    // A directory opens but cannot be read: that must not pass as an empty map.
    EXPECT_EXIT(gmap::loadmap(dir), tsupport::stopped, tsupport::stopline("fs.bad() == false", "gmap"));
}

// ---- readers of short layers and absurd dimensions ----

// Every test here must also run clean under the sanitizers: no reader may
// touch a cell past a layer's end, nor overflow the index y * width + x.
class ShortLayers : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
    }
    void TearDown() override { tsupport::reset(); }

    // buf after painting over a plain background from view (vx, vy).
    static std::vector<Uint32> painted(int vx, int vy) {
        SDL_FillRect(buf, nullptr, 0x123456FF);
        gmap::viewport.x = Sint16(vx);
        gmap::viewport.y = Sint16(vy);
        gmap::paint();
        std::vector<Uint32> pixels;
        for (int y = 0; y < buf->h; y++)
            for (int x = 0; x < buf->w; x++) pixels.push_back(tsupport::px(x, y));
        return pixels;
    }

    // The background alone: no map cell lies in this view.
    static std::vector<Uint32> blank() { return painted(-32768, -32768); }

    // What painting shows of a w x h map whose layers are the given short ones
    // filled up with 0: the behaviour that the short layers must reproduce.
    static std::vector<Uint32> zerofilled(int w, int h, Layers layers, int vx, int vy) {
        for (auto &l : layers) l.resize(size_t(w) * h, 0);
        gmap::tilemap = layers;
        gmap::layers = int(layers.size());
        gmap::width = w;
        gmap::height = h;
        return painted(vx, vy);
    }
};

TEST_F(ShortLayers, MissingCellsReadAsZero) {
    const Layers layers = {{1, 2, 3}, {1, 0, 1}};
    const int views[][2] = {{0, 0}, {-39, -16}, {-16, -32}, {8, 0}, {1450, 1460}, {1600, 1600}};
    std::vector<std::vector<Uint32>> want;
    for (auto &v : views) want.push_back(zerofilled(100, 100, layers, v[0], v[1]));
    ASSERT_NE(want[0], blank());  // the tiles do show

    loadtext(xml(100, 100, {"1,2,3", "1,0,1"}));
    ASSERT_EQ(gmap::tilemap, layers);
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_TRUE(painted(views[i][0], views[i][1]) == want[i]) << "view " << views[i][0] << "," << views[i][1];

    const int blocked[][3] = {{0, 0, 1},  {1, 0, 0},   {2, 0, 1},  {3, 0, 0},   {0, 1, 0},
                              {99, 99, 0}, {100, 0, 1}, {0, 100, 1}, {-1, 0, 1}, {0, -1, 1}};
    for (auto &b : blocked) EXPECT_EQ(gmap::collide(b[0], b[1]), b[2]) << b[0] << "," << b[1];

    gmap::Tile t = gmap::gettile(0, 2, 0);
    EXPECT_EQ(t.image, tileset);
    EXPECT_EQ(t.src.x, 32);
    EXPECT_EQ(t.src.y, 0);
    const int missing[][3] = {{0, 3, 0}, {0, 99, 99}, {1, 50, 50}, {0, 100, 0}, {2, 0, 0}};
    for (auto &m : missing) {
        t = gmap::gettile(m[0], m[1], m[2]);
        EXPECT_EQ(t.image, nullptr) << m[0] << ":" << m[1] << "," << m[2];
        EXPECT_EQ(t.src.w, 0);
    }
}

// With width 2147483647, row 2 column 2 is index 2 * 2147483647 + 2, which
// wraps to 0 in 32 bits: a reader that wraps shows cell 0 there.
TEST_F(ShortLayers, HugeDimensionsIndexWithoutOverflow) {
    std::vector<Uint32> want = zerofilled(100, 100, {{1, 2, 3}, {1, 1, 1}}, 0, 0);
    loadtext(xml(INT_MAX, INT_MAX, {"1,2,3", "1,1,1"}));
    ASSERT_EQ(gmap::width, INT_MAX);
    ASSERT_EQ(gmap::height, INT_MAX);

    EXPECT_TRUE(painted(0, 0) == want);
    const std::vector<Uint32> none = blank();
    EXPECT_TRUE(painted(32767 - 159, 32767 - 143) == none);
    EXPECT_TRUE(painted(32767, 32767) == none);
    EXPECT_TRUE(painted(-32768, 0) == none);

    const int blocked[][3] = {{0, 0, 1},
                              {2, 0, 1},
                              {2, 2, 0},
                              {1, 1, 0},
                              {INT_MAX - 1, INT_MAX - 1, 0},
                              {INT_MAX - 1, 0, 0},
                              {INT_MAX, 0, 1},
                              {0, INT_MAX, 1},
                              {INT_MIN, INT_MIN, 1},
                              {INT_MIN, 0, 1}};
    for (auto &b : blocked) EXPECT_EQ(gmap::collide(b[0], b[1]), b[2]) << b[0] << "," << b[1];
    EXPECT_EQ(gmap::gettile(0, 2, 2).image, nullptr);
    EXPECT_EQ(gmap::gettile(0, INT_MAX - 1, INT_MAX - 1).image, nullptr);
    EXPECT_EQ(gmap::gettile(0, 1, 0).image, tileset);
}

// A map that holds no cell, or whose only layer is the collision layer:
// every tile blocks or none is drawn, wherever the view stands.
TEST_F(ShortLayers, EmptyAndNegativeMapsDrawNothing) {
    const std::vector<Uint32> none = blank();
    const std::string full = "1,1,1,1,1,1,1,1,1";
    struct Map {
        long long w, h;
        std::vector<std::string> blocks;
        bool blocksall;  // else only the painting is checked
    };
    const Map maps[] = {
        {-5, 3, {full, "0,0,0,0,0,0,0,0,0"}, true}, {3, -5, {full, "0,0,0,0,0,0,0,0,0"}, true},
        {INT_MIN, INT_MIN, {full, full}, true},      {0, 5, {full, full}, true},
        {100, 100, {}, true},                        {3, 3, {full}, false},
        {INT_MAX, INT_MAX, {}, true},
    };
    for (const Map &m : maps) {
        SCOPED_TRACE(std::to_string(m.w) + " x " + std::to_string(m.h) + ", " + std::to_string(m.blocks.size()) +
                     " layers");
        loadtext(xml(m.w, m.h, m.blocks));
        for (auto &v : {std::pair<int, int>{0, 0}, {-40, -40}, {-8, 8}, {32000, 32000}})
            EXPECT_TRUE(painted(v.first, v.second) == none) << "view " << v.first << "," << v.second;
        if (!m.blocksall) continue;
        for (int y = -2; y <= 5; y++)
            for (int x = -2; x <= 5; x++) {
                EXPECT_EQ(gmap::collide(x, y), 1) << x << "," << y;
                EXPECT_EQ(gmap::gettile(0, x, y).image, nullptr) << x << "," << y;
            }
    }
}

// Opening a door writes 0 into layers 0 and 1 only where both hold the
// door's cell inside the map; the trigger goes in every case.
TEST_F(ShortLayers, DoorScriptStaysInsideItsLayers) {
    const std::string six = "1,1,1,1,1,1", nine = "1,1,1,1,1,1,1,1,1";
    struct Door {
        const char *what;
        std::string file;
        int x, y;  // the trigger's map pixel
        Layers after;
    };
    const Door doors[] = {
        {"inside both layers", xml(3, 2, {six, six}), 16, 16, {{1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 1}}},
        {"past the tile layer's end", xml(3, 2, {"1,1", six}), 32, 0, {{1, 1}, {1, 1, 1, 1, 1, 1}}},
        {"past the collision layer's end", xml(3, 2, {six, "1,1"}), 32, 0, {{1, 1, 1, 1, 1, 1}, {1, 1}}},
        {"below the map, where the layers still hold values", xml(3, 2, {nine, nine}), 0, 32,
         {{1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}},
        {"left of the map", xml(3, 2, {six, six}), -16, 0, {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}},
        // Index 2 * 2147483647 + 2 wraps to 0 in 32 bits.
        {"at (2, 2) of a 2147483647-wide map", xml(INT_MAX, INT_MAX, {"1,1,1", "1,1,1"}), 32, 32,
         {{1, 1, 1}, {1, 1, 1}}},
        {"at the far corner of a 2147483647-wide map", xml(INT_MAX, INT_MAX, {"1,1,1", "1,1,1"}), 32752, 32752,
         {{1, 1, 1}, {1, 1, 1}}},
        {"in a map of negative width", xml(-5, 3, {nine, nine}), 0, 0,
         {{1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}},
        {"with one layer", xml(3, 2, {six}), 0, 0, {{1, 1, 1, 1, 1, 1}}},
        {"with no layers", xml(3, 2, {}), 0, 0, {}},
    };
    for (const Door &d : doors) {
        SCOPED_TRACE(d.what);
        tsupport::reset();
        loadtext(d.file);
        gmap::spritelist.push_back({"door1", {Sint16(d.x), Sint16(d.y), 16, 16}, {0, 0, 0, 0}, nullptr});
        EXPECT_EQ(mygame::action("", &gmap::spritelist.back()), 1);
        EXPECT_TRUE(gmap::spritelist.empty());
        EXPECT_EQ(gmap::tilemap, d.after);
    }
}

}  // namespace
