// Map model and painting: collision, cell and sprite queries, and what gmap::paint draws where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "etc.h"
#include "gmap.h"
#include "main.h"
#include "support.h"

namespace {

using Layers = std::vector<std::vector<int>>;
using tsupport::near;
using tsupport::pixels;
using tsupport::setpx;

void setmap(int w, int h, const Layers &layers) {
    gmap::tilemap = layers;
    gmap::layers = int(layers.size());
    gmap::width = w;
    gmap::height = h;
}

gmap::Sprite figure(const std::string &name, int x, int y, SDL_Surface *image, SDL_Rect src = {16, 18, 16, 18}) {
    return {name, {Sint16(x), Sint16(y), 16, 16}, src, image};
}

gmap::Sprite trigger(const std::string &name, int x, int y) {
    return {name, {Sint16(x), Sint16(y), 16, 16}, {0, 0, 0, 0}, NULL};
}

const Uint32 black = 0x000000FF;

class Gmap : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::video();
        savedtiles = tileset;
    }
    void TearDown() override {
        if (tileset != savedtiles && tileset != NULL) SDL_FreeSurface(tileset);
        tileset = savedtiles;
        for (SDL_Surface *sf : owned) SDL_FreeSurface(sf);
        tsupport::reset();
    }
    SDL_Surface *own(SDL_Surface *sf) {
        owned.push_back(sf);
        return sf;
    }

    SDL_Surface *savedtiles = nullptr;
    std::vector<SDL_Surface *> owned;
};

// The globals as the program starts: no map, no sprites, and the full
// 160 x 144 view at the origin. The test support's reset() writes its own copy
// of these values, so they are read in a fresh process before anything has
// touched them; a short viewport would leave a strip of every frame unpainted.
TEST(GmapDeathTest, InitialState) {
    EXPECT_EXIT(
        {
            const SDL_Rect &v = gmap::viewport;
            std::fprintf(stderr, "view %d %d %d %d; map %dx%d, %d layers, %zu in tilemap; %zu sprites\n", v.x, v.y,
                         v.w, v.h, gmap::width, gmap::height, gmap::layers, gmap::tilemap.size(),
                         gmap::spritelist.size());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^view 0 0 160 144; map 0x0, 0 layers, 0 in tilemap; 0 sprites\n$");
}

TEST_F(Gmap, CollideRules) {
    // Layer 0 holds tiles everywhere; only the last layer decides.
    setmap(4, 4, {std::vector<int>(16, 9),
                  {0, 1, -1, 0,  //
                   0, 0, -1, 2,  //
                   0, 0, 0, 0,   //
                   0, 0, 0, 0}});
    SDL_Surface *img = own(etc::mksurface(48, 72));
    gmap::spritelist = {figure("enemy1", 48, 0, img),   // on a free cell: blocks
                        figure("guy", 32, 16, img),     // on a stair cell: blocks
                        trigger("door1", 0, 32),         // a trigger never blocks
                        figure("enemy2", 31, 47, img)};  // stands on tile (1, 2)
    struct Case {
        int x, y, blocked;
    };
    const Case cases[] = {
        {-1, 0, 1}, {0, -1, 1}, {4, 0, 1}, {0, 4, 1}, {-1, -1, 1}, {1000000, 0, 1},
        {0, 0, 0},  {1, 0, 1},  {2, 0, 0}, {3, 1, 1},  // cells 0, 1, -1 (stair), 2
        {3, 0, 1},  {2, 1, 1},  {0, 2, 0},             // sprites with an image, a trigger
        {1, 2, 1},  {2, 2, 0},  {1, 3, 0}, {0, 1, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(gmap::collide(c.x, c.y), c.blocked) << c.x << "," << c.y;
}

TEST_F(Gmap, NoLayersBlocksEverywhere) {
    EXPECT_EQ(gmap::collide(0, 0), 1);  // the state before any map is loaded
    setmap(4, 4, {});
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(gmap::collide(x, y), 1) << x << "," << y;
}

TEST_F(Gmap, BoundsOfLayerAndCell) {
    setmap(3, 2, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    struct Case {
        int l, x, y, outside;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 2, 1, 0}, {-1, 0, 0, 1}, {2, 0, 0, 1},
        {0, -1, 0, 1}, {0, 3, 0, 1}, {0, 0, -1, 1}, {0, 0, 2, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(gmap::bounds(c.l, c.x, c.y), c.outside) << c.l << ":" << c.x << "," << c.y;
}

TEST_F(Gmap, GettileWithEightColumnSheet) {
    tileset = etc::mksurface(128, 32);
    setmap(3, 2, {{1, 9, 12,  //
                   0, 5, 0},
                  {12, 0, 0, 0, 0, 0}});
    struct Case {
        int l, x, y;
        SDL_Rect src;  // all zero: the all-zero record
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0, 16, 16}}, {0, 1, 0, {0, 16, 16, 16}}, {0, 2, 0, {48, 16, 16, 16}},
        {0, 1, 1, {64, 0, 16, 16}}, {1, 0, 0, {48, 16, 16, 16}},  // the collision layer too
        {0, 0, 1, {0, 0, 0, 0}},    {1, 1, 0, {0, 0, 0, 0}},      // value 0
        {0, -1, 0, {0, 0, 0, 0}},   {0, 3, 0, {0, 0, 0, 0}},  {0, 0, -1, {0, 0, 0, 0}},
        {0, 0, 2, {0, 0, 0, 0}},    {-1, 0, 0, {0, 0, 0, 0}}, {2, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        gmap::Tile t = gmap::gettile(c.l, c.x, c.y);
        bool none = c.src.w == 0;
        EXPECT_EQ(t.image, none ? nullptr : tileset) << c.l << ":" << c.x << "," << c.y;
        EXPECT_EQ(t.src.x, c.src.x) << c.l << ":" << c.x << "," << c.y;
        EXPECT_EQ(t.src.y, c.src.y) << c.l << ":" << c.x << "," << c.y;
        EXPECT_EQ(t.src.w, c.src.w) << c.l << ":" << c.x << "," << c.y;
        EXPECT_EQ(t.src.h, c.src.h) << c.l << ":" << c.x << "," << c.y;
    }
}

// A layer with fewer cells than width x height reads 0 past its end in every
// query and in painting (the sanitizer build catches any read beyond it).
TEST_F(Gmap, ShortLayerReadsZeroPastItsEnd) {
    tileset = etc::mksurface(128, 32);
    setmap(4, 4, {{3, 3, 3, 3, 3}, {1, 0, 0, 0, 0}});
    EXPECT_EQ(gmap::collide(0, 0), 1);
    EXPECT_EQ(gmap::collide(1, 1), 0);
    EXPECT_EQ(gmap::collide(3, 3), 0);
    EXPECT_EQ(gmap::gettile(0, 0, 1).src.w, 16);
    EXPECT_EQ(gmap::gettile(0, 1, 1).image, nullptr);
    EXPECT_EQ(gmap::gettile(0, 3, 3).image, nullptr);
    SDL_FillRect(tileset, NULL, 0xFFFFFFFF);
    SDL_FillRect(buf, NULL, black);
    gmap::paint();
    EXPECT_EQ(tsupport::px(0, 16), 0xFFFFFFFFu);  // cell 4, the layer's last
    EXPECT_EQ(tsupport::px(16, 16), black);
    EXPECT_EQ(tsupport::px(63, 63), black);
}

TEST_F(Gmap, GetspriteFindsTheFirstWholeName) {
    gmap::spritelist = {trigger("door1", 0, 0), trigger("enemy1", 16, 0), trigger("enemy1", 32, 0),
                        trigger("guy", 48, 0)};
    gmap::Sprite *first = &*std::next(gmap::spritelist.begin());
    EXPECT_EQ(gmap::getsprite("enemy1"), first);
    EXPECT_EQ(gmap::getsprite("guy"), &gmap::spritelist.back());
    EXPECT_EQ(gmap::getsprite("enemy"), nullptr);
    EXPECT_EQ(gmap::getsprite("enemy12"), nullptr);
    EXPECT_EQ(gmap::getsprite("Guy"), nullptr);
    EXPECT_EQ(gmap::getsprite(""), nullptr);
    EXPECT_EQ(gmap::getsprite(std::string("guy\0", 4)), nullptr);
    gmap::spritelist.clear();
    EXPECT_EQ(gmap::getsprite("guy"), nullptr);
}

TEST_F(Gmap, DelspriteRemovesByIdentity) {
    gmap::spritelist = {trigger("door1", 0, 0), trigger("enemy1", 16, 0), trigger("enemy1", 32, 0),
                        trigger("guy", 48, 0)};
    auto names = [] {
        std::string s;
        for (const gmap::Sprite &sp : gmap::spritelist) s += sp.name + "@" + std::to_string(sp.pos.x) + " ";
        return s;
    };
    gmap::Sprite *first = gmap::getsprite("enemy1");
    gmap::Sprite *second = &*std::next(gmap::spritelist.begin(), 2);
    gmap::Sprite *hero = gmap::getsprite("guy");

    // Not in the list: a copy with the same name, and no sprite at all.
    gmap::Sprite copy = *first;
    gmap::delsprite(&copy);
    gmap::delsprite(nullptr);
    EXPECT_EQ(names(), "door1@0 enemy1@16 enemy1@32 guy@48 ");

    gmap::delsprite(second);
    EXPECT_EQ(names(), "door1@0 enemy1@16 guy@48 ");
    EXPECT_EQ(gmap::getsprite("enemy1"), first);  // untouched, same address
    EXPECT_EQ(gmap::getsprite("guy"), hero);

    gmap::spritelist.push_back(trigger("enemy1", 64, 0));
    gmap::delsprite(first);
    EXPECT_EQ(names(), "door1@0 guy@48 enemy1@64 ");
    EXPECT_EQ(gmap::getsprite("enemy1"), &gmap::spritelist.back());
    EXPECT_EQ(hero->pos.x, 48);  // pointers to the others stay valid
}

// Painting, against a probe tile sheet of 16 columns whose every pixel says
// which tile and which pixel of it it is: tile n, pixel (u, v) is
// 0xNN'(16u + v)'55'FF. Drawn onto black, a blit is exact.
class Paint : public Gmap {
protected:
    static Uint32 tilepx(int n, int u, int v) { return Uint32(n) << 24 | Uint32(16 * u + v) << 16 | 0x5500 | 0xFF; }

    void SetUp() override {
        Gmap::SetUp();
        tileset = etc::mksurface(256, 208);  // tiles 1..208
        for (int y = 0; y < 208; y++)
            for (int x = 0; x < 256; x++) setpx(tileset, x, y, tilepx(1 + x / 16 + 16 * (y / 16), x % 16, y % 16));
        SDL_FillRect(buf, NULL, black);
    }

    // A sheet of walking figures whose every pixel is different.
    SDL_Surface *figures() {
        SDL_Surface *sf = own(etc::mksurface(48, 72));
        for (int y = 0; y < 72; y++)
            for (int x = 0; x < 48; x++) setpx(sf, x, y, Uint32(0x80 + x) << 24 | Uint32(0x80 + y) << 16 | 0xAA00 | 0xFF);
        return sf;
    }
};

TEST_F(Paint, EachTileLandsWhereTheViewPutsIt) {
    // 16 x 12 tiles numbered 1 + x + 16 y: every tile of the map is different.
    std::vector<int> tiles;
    for (int i = 0; i < 16 * 12; i++) tiles.push_back(1 + i);
    setmap(16, 12, {tiles, std::vector<int>(16 * 12, 0)});
    const SDL_Rect views[] = {
        {0, 0, 160, 144},     {-39, -16, 160, 144}, {-32, -48, 160, 144}, {37, 21, 160, 144},
        {16, 32, 160, 144},   {100, 60, 160, 144},  {-300, -300, 160, 144}, {250, 180, 160, 144},
        {-1, -15, 160, 144},
    };
    for (const SDL_Rect &view : views) {
        gmap::viewport = view;
        SDL_FillRect(buf, NULL, black);
        gmap::paint();
        // Map pixel (mx, my) shows at (mx - vx, my - vy); outside the map buf keeps its black.
        std::vector<Uint32> want(160 * 144, black);
        for (int y = 0; y < 144; y++)
            for (int x = 0; x < 160; x++) {
                int mx = view.x + x, my = view.y + y;
                if (mx >= 0 && my >= 0 && mx < 256 && my < 192)
                    want[y * 160 + x] = tilepx(1 + mx / 16 + 16 * (my / 16), mx % 16, my % 16);
            }
        EXPECT_EQ(pixels(buf), want) << "view " << view.x << "," << view.y;
        EXPECT_EQ(gmap::viewport.w, 160);
    }

    // Spelled out for two views.
    gmap::viewport = {0, 0, 160, 144};
    SDL_FillRect(buf, NULL, black);
    gmap::paint();
    EXPECT_EQ(tsupport::px(0, 0), tilepx(1, 0, 0));
    EXPECT_EQ(tsupport::px(144, 128), tilepx(1 + 9 + 16 * 8, 0, 0));
    EXPECT_EQ(tsupport::px(159, 143), tilepx(1 + 9 + 16 * 8, 15, 15));
    gmap::viewport = {-39, -16, 160, 144};
    SDL_FillRect(buf, NULL, black);
    gmap::paint();
    EXPECT_EQ(tsupport::px(39, 16), tilepx(1, 0, 0));
    EXPECT_EQ(tsupport::px(38, 16), black);
    EXPECT_EQ(tsupport::px(39, 15), black);
}

TEST_F(Paint, LayersInOrderCollisionLayerNever) {
    // Tile 8's left half is transparent: what lies under it shows through.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 8; x++) setpx(tileset, 7 * 16 + x, y, 0xFF00FF00);
    setmap(7, 1, {{0, 3, 4, 0, 2, -1, 0},
                  {5, 7, 0, 0, 8, 1000, 0},
                  {0, 0, 0, 9, 0, 0, 6}});
    gmap::paint();
    // What each cell must show, pixel by pixel: tile n, or 0 for black.
    auto shown = [](int cell, int u) {
        switch (cell) {
            case 0: return 5;  // layer 1 over the background
            case 1: return 7;  // layer 1 over layer 0
            case 2: return 4;  // layer 0 alone
            case 4: return u < 8 ? 2 : 8;
            default: return 0;  // collision values, a negative tile, a tile past the sheet
        }
    };
    for (int cell = 0; cell < 7; cell++)
        for (int v = 0; v < 16; v++)
            for (int u = 0; u < 16; u++) {
                int n = shown(cell, u);
                ASSERT_EQ(tsupport::px(16 * cell + u, v), n ? tilepx(n, u, v) : black) << "cell " << cell;
            }
    EXPECT_EQ(tsupport::px(0, 16), black);

    // Sprites come after every layer.
    SDL_Surface *white = own(etc::mksurface(16, 18));
    SDL_FillRect(white, NULL, 0xFFFFFFFF);
    gmap::spritelist = {figure("enemy1", 16, 6, white, {0, 0, 16, 18})};
    gmap::paint();
    EXPECT_EQ(tsupport::px(16, 0), 0xFFFFFFFFu);
    EXPECT_EQ(tsupport::px(31, 15), 0xFFFFFFFFu);
}

TEST_F(Paint, WithoutDrawnLayersOnlySpritesShow) {
    SDL_Surface *img = figures();
    std::vector<int> tiles(16 * 12, 3);
    const Layers maps[] = {{tiles}, {}};  // the collision layer alone; no layers
    for (const Layers &layers : maps) {
        setmap(16, 12, layers);
        gmap::spritelist = {figure("enemy1", 32, 32, img)};
        SDL_FillRect(buf, NULL, black);
        gmap::paint();
        std::vector<Uint32> want(160 * 144, black);
        for (int v = 0; v < 18; v++)
            for (int u = 0; u < 16; u++) want[(26 + v) * 160 + 32 + u] = tsupport::px(16 + u, 18 + v, img);
        EXPECT_EQ(pixels(buf), want) << layers.size() << " layers";
    }
}

// Where a sprite shows: its frame's top-left corner at (pos.x - vx, pos.y - 6 - vy),
// and only when its footprint overlaps the view, edges touching included.
TEST_F(Paint, SpriteVisibilityAndTheSixPixelLift) {
    SDL_Surface *img = figures();
    struct Case {
        int vx, vy, x, y;
        bool drawn;
    };
    const Case cases[] = {
        {40, 32, 40 + 71, 32 + 64, true},  // at (71, 58)
        {-39, -16, 32, 48, true},          // the camera's view of a hero at (32, 48)
        {40, 32, 60, 32 + 144, true},      // its top 6 rows in the last 6 of buf
        {40, 32, 60, 32 + 145, false},
        {40, 32, 60, 32 + 148, false},
        {40, 32, 60, 32 + 150, false},
        {40, 32, 40 + 160, 40, true},      // passes, shows nothing
        {40, 32, 30, 40, true},            // cut at the left edge
        {0, 0, 0, 0, true},                // its top 6 rows above buf
        {0, 0, 0, 100, true},
        {32700, 0, 32760, 64, true},       // the test is made without 16-bit wrap-around
    };
    for (const Case &c : cases) {
        gmap::viewport = {Sint16(c.vx), Sint16(c.vy), 160, 144};
        gmap::spritelist = {figure("enemy1", c.x, c.y, img), trigger("secret1", c.x, c.y)};
        SDL_FillRect(buf, NULL, black);
        gmap::paint();
        std::vector<Uint32> want(160 * 144, black);
        int dx = c.x - c.vx, dy = c.y - 6 - c.vy;
        if (c.drawn)
            for (int v = 0; v < 18; v++)
                for (int u = 0; u < 16; u++)
                    if (dx + u >= 0 && dx + u < 160 && dy + v >= 0 && dy + v < 144)
                        want[(dy + v) * 160 + dx + u] = tsupport::px(16 + u, 18 + v, img);
        EXPECT_EQ(pixels(buf), want) << "view " << c.vx << "," << c.vy << " sprite " << c.x << "," << c.y;
    }
    // Spelled out: the frame's top-left pixel at (71, 58), and the lift's 6 rows.
    gmap::viewport = {40, 32, 160, 144};
    gmap::spritelist = {figure("enemy1", 40 + 71, 32 + 64, img), figure("enemy2", 40, 32 + 144, img)};
    SDL_FillRect(buf, NULL, black);
    gmap::paint();
    EXPECT_EQ(tsupport::px(71, 58), tsupport::px(16, 18, img));
    EXPECT_EQ(tsupport::px(86, 75), tsupport::px(31, 35, img));
    EXPECT_EQ(tsupport::px(71, 57), black);
    EXPECT_EQ(tsupport::px(0, 138), tsupport::px(16, 18, img));
    EXPECT_EQ(tsupport::px(15, 143), tsupport::px(31, 23, img));
    EXPECT_EQ(tsupport::px(0, 137), black);
}

TEST_F(Paint, LaterSpriteOnTop) {
    SDL_Surface *red = own(etc::mksurface(16, 18)), *green = own(etc::mksurface(16, 18));
    SDL_FillRect(red, NULL, 0xE02010FF);
    SDL_FillRect(green, NULL, 0x10E020FF);
    SDL_Rect frame = {0, 0, 16, 18};
    gmap::spritelist = {figure("enemy1", 32, 32, red, frame), figure("enemy2", 32, 32, green, frame)};
    gmap::paint();
    EXPECT_TRUE(near(tsupport::px(40, 40), 0x10E020FF)) << std::hex << tsupport::px(40, 40);
    gmap::spritelist.reverse();
    gmap::paint();
    EXPECT_TRUE(near(tsupport::px(40, 40), 0xE02010FF)) << std::hex << tsupport::px(40, 40);
}

}  // namespace
