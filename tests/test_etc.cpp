// Surfaces and font text: loading bitmaps, making, copying, enlarging, printing, joining.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "etc.h"
#include "main.h"
#include "support.h"

namespace {

using tsupport::near;
using tsupport::pixels;
using tsupport::setpx;
using tsupport::stopline;
using tsupport::stopped;

// A 24-bit BMP file of w x h pixels, given top row first as 0xRRGGBB.
std::string bmp24(int w, int h, const std::vector<Uint32> &rgb) {
    int rowsize = (3 * w + 3) / 4 * 4;
    int datasize = rowsize * h;
    std::string f;
    auto u16 = [&f](unsigned v) { f += char(v & 0xFF), f += char((v >> 8) & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    f += "BM";
    u32(54 + datasize), u32(0), u32(54);
    u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(datasize), u32(2835), u32(2835), u32(0), u32(0);
    for (int y = h - 1; y >= 0; y--) {  // bottom row first
        std::string row;
        for (int x = 0; x < w; x++) {
            Uint32 c = rgb[y * w + x];
            row += char(c & 0xFF), row += char((c >> 8) & 0xFF), row += char((c >> 16) & 0xFF);
        }
        row.resize(rowsize, '\0');
        f += row;
    }
    return f;
}

// 3 x 2 (rows padded to 4 bytes): pure magenta and its near neighbours.
const std::vector<Uint32> fixture = {0xFF00FF, 0xFE00FF, 0xFFFFFF,  //
                                     0xFF0000, 0x00FF00, 0xFF00FE};

class Etc : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::video();
    }
};

TEST_F(Etc, LoadbmpMakesExactlyPureMagentaTransparent) {
    SDL_Surface *sf = etc::loadbmp(tsupport::tempfile("keys.bmp", bmp24(3, 2, fixture)));
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->w, 3);
    EXPECT_EQ(sf->h, 2);
    EXPECT_EQ(sf->format->BitsPerPixel, 32);
    EXPECT_EQ(sf->format->Rmask, 0xff000000u);
    EXPECT_EQ(sf->format->Gmask, 0x00ff0000u);
    EXPECT_EQ(sf->format->Bmask, 0x0000ff00u);
    EXPECT_EQ(sf->format->Amask, 0x000000ffu);
    EXPECT_EQ(sf->flags & SDL_SRCALPHA, buf->flags & SDL_SRCALPHA);
    EXPECT_EQ(pixels(sf), (std::vector<Uint32>{0xFF00FF00, 0xFE00FFFF, 0xFFFFFFFF,  //
                                               0xFF0000FF, 0x00FF00FF, 0xFF00FEFF}));
    EXPECT_TRUE(sf->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(sf->flags & SDL_RLEACCELOK);
    EXPECT_EQ(sf->format->colorkey, 0xFF00FFFFu);

    // Drawn over a surface, the magenta pixel leaves it as it was; the others cover it.
    SDL_Surface *dst = etc::mksurface(3, 2);
    SDL_FillRect(dst, NULL, 0x123456FF);
    SDL_UpperBlit(sf, NULL, dst, NULL);
    EXPECT_EQ(tsupport::px(0, 0, dst), 0x123456FFu);
    EXPECT_TRUE(near(tsupport::px(1, 0, dst), 0xFE00FFFF)) << std::hex << tsupport::px(1, 0, dst);
    EXPECT_TRUE(near(tsupport::px(2, 1, dst), 0xFF00FEFF)) << std::hex << tsupport::px(2, 1, dst);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(sf);
}

// The stop line names the file and SDL's reason.
TEST_F(Etc, LoadbmpStopsOnAFileThatIsNoReadableBitmap) {
    struct Case {
        std::string path;
        const char *reason;
    };
    const std::string folder = tsupport::testdir() + "/folder.bmp";
    mkdir(folder.c_str(), 0700);
    const Case cases[] = {
        {"/nonexistent/none.bmp", "Couldn't open /nonexistent/none.bmp"},
        {tsupport::tempfile("text.bmp", "this is no bitmap\n"), "File is not a Windows BMP file"},
        {tsupport::tempfile("empty.bmp", ""), "Error reading from datastream"},
        {tsupport::tempfile("cut.bmp", bmp24(3, 2, fixture).substr(0, 20)), "0-bpp BMP images are not supported"},
        {folder, "Error reading from datastream"},
    };
    for (const Case &c : cases)
        EXPECT_EXIT(etc::loadbmp(c.path), stopped, "^" + stopline("t1 != NULL", "etc", c.path + ": " + c.reason) + "$")
            << c.path;
    rmdir(folder.c_str());
}

TEST_F(Etc, MksurfaceIsOpaqueBlackInBufFormat) {
    SDL_Surface *sf = etc::mksurface(16, 9);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->w, 16);
    EXPECT_EQ(sf->h, 9);
    EXPECT_EQ(sf->format->BitsPerPixel, 32);
    EXPECT_EQ(sf->format->Rmask, buf->format->Rmask);
    EXPECT_EQ(sf->format->Amask, buf->format->Amask);
    EXPECT_EQ(pixels(sf), std::vector<Uint32>(16 * 9, 0x000000FF));
    SDL_FreeSurface(sf);
}

TEST_F(Etc, ClonesurfaceOfBufIsAnExactCopy) {
    tsupport::paintpattern(buf);
    std::vector<Uint32> before = pixels(buf);
    SDL_Surface *copy = etc::clonesurface(buf);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, buf);
    EXPECT_EQ(copy->w, 160);
    EXPECT_EQ(copy->h, 144);
    EXPECT_EQ(pixels(copy), before);
    EXPECT_EQ(pixels(buf), before);
    SDL_FreeSurface(copy);
}

TEST_F(Etc, ClonesurfaceTurnsTransparentPixelsOpaqueBlack) {
    SDL_Surface *sf = etc::loadbmp(tsupport::tempfile("keys.bmp", bmp24(3, 2, fixture)));
    ASSERT_NE(sf, nullptr);
    SDL_Surface *copy = etc::clonesurface(sf);
    EXPECT_EQ(pixels(copy), (std::vector<Uint32>{0x000000FF, 0xFE00FFFF, 0xFFFFFFFF,  //
                                                 0xFF0000FF, 0x00FF00FF, 0xFF00FEFF}));
    EXPECT_EQ(tsupport::px(0, 0, sf), 0xFF00FF00u);  // the source keeps its transparency
    SDL_FreeSurface(copy);
    SDL_FreeSurface(sf);
}

TEST_F(Etc, ScalexThreeOnSevenByFour) {
    SDL_Surface *sf = etc::mksurface(7, 4);
    tsupport::paintpattern(sf);
    std::vector<Uint32> before = pixels(sf);
    auto old = [&](int x, int y) { return before[y * 7 + x]; };
    etc::scalex(sf, 3);
    // Source region 2 x 1: (0, 0) fills columns 0..2, (1, 0) columns 3..5 of rows 0..2.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 7; x++) {
            Uint32 want = x == 6 || y == 3 ? old(x, y) : x < 3 ? old(0, 0) : old(1, 0);
            EXPECT_EQ(tsupport::px(x, y, sf), want) << x << "," << y;
        }
    SDL_FreeSurface(sf);
}

// Each source pixel of an all-distinct surface must come out as its own block,
// never overwritten by a block that was filled before it was read.
TEST_F(Etc, ScalexShowsEverySourcePixelAsOneBlock) {
    for (int sx = 1; sx <= 5; sx++) {
        SDL_Surface *sf = etc::mksurface(23, 17);
        tsupport::paintpattern(sf);
        std::vector<Uint32> before = pixels(sf);
        etc::scalex(sf, sx);
        int w = 23 / sx * sx, h = 17 / sx * sx;
        int wrong = 0;
        for (int y = 0; y < 17; y++)
            for (int x = 0; x < 23; x++) {
                Uint32 want = x < w && y < h ? before[y / sx * 23 + x / sx] : before[y * 23 + x];
                if (tsupport::px(x, y, sf) != want) wrong++;
            }
        EXPECT_EQ(wrong, 0) << "factor " << sx;
        EXPECT_EQ(sf->locked, 0) << "left locked";
        SDL_FreeSurface(sf);
    }
}

// Reports at exit whether the watched surface still holds what it held when
// watched: a failed check must stop before scalex touches a pixel.
SDL_Surface *watched = nullptr;
std::vector<Uint8> watchedbytes;

void reportwatched() {
    bool same = std::memcmp(watched->pixels, watchedbytes.data(), watchedbytes.size()) == 0;
    std::fprintf(stderr, "surface %s\n", same ? "unchanged" : "changed");
}

void watch(SDL_Surface *sf) {
    watched = sf;
    const Uint8 *p = static_cast<const Uint8 *>(sf->pixels);
    watchedbytes.assign(p, p + sf->pitch * sf->h);
    std::atexit(reportwatched);
}

TEST_F(Etc, ScalexRejectsBadFactorOrDepthBeforeChangingAnything) {
    struct Case {
        int depth, sx;
        const char *check;
    };
    const Case cases[] = {
        {32, 0, "sx >= 1 && sx <= 5"},
        {32, 6, "sx >= 1 && sx <= 5"},
        {32, -3, "sx >= 1 && sx <= 5"},
        {16, 3, "sf->format->BitsPerPixel == 32"},
        {16, 0, "sx >= 1 && sx <= 5"},  // the factor is checked first
    };
    for (const Case &c : cases) {
        SDL_Surface *sf = c.depth == 32 ? etc::mksurface(30, 20)
                                        : SDL_CreateRGBSurface(0, 30, 20, 16, 0xF800, 0x07E0, 0x001F, 0);
        ASSERT_NE(sf, nullptr);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < sf->pitch; x++) static_cast<Uint8 *>(sf->pixels)[y * sf->pitch + x] = Uint8(x * 7 + y);
        EXPECT_EXIT((watch(sf), etc::scalex(sf, c.sx)), stopped,
                    stopline(c.check, "etc") + ".*surface unchanged")
            << c.depth << " bits, factor " << c.sx;
        SDL_FreeSurface(sf);
    }
}

TEST_F(Etc, NullSurfaceIsAFailedCheck) {
    EXPECT_EXIT(etc::clonesurface(nullptr), stopped, stopline("sf != NULL", "etc"));
    EXPECT_EXIT(etc::scalex(nullptr, 3), stopped, stopline("sf != NULL", "etc"));
    EXPECT_EXIT(etc::qbprint(nullptr, 0, 0, "a"), stopped, stopline("sf != NULL", "etc"));
}

// qbprint against a probe sheet whose every glyph pixel says which glyph and
// which pixel of it it is, so positions, clipping and glyph choice are exact
// and independent of the real font's pictures.
class Qbprint : public Etc {
protected:
    static Uint32 probe(int g, int u, int v) {
        if (u == 7 || v == 7) return 0xFF00FF00;  // a transparent margin, like the real font's
        return Uint32(2 * g) << 24 | Uint32(8 * u + v) << 16 | 0x8000 | 0xFF;
    }

    // A sheet of w x h pixels in the font's layout: glyph g at (8 (g mod cols), 8 (g div cols)).
    static SDL_Surface *sheet(int w, int h) {
        SDL_Surface *sf = etc::mksurface(w, h);
        int cols = w / 8;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int g = cols > 0 && x < 8 * cols ? y / 8 * cols + x / 8 : 0;
                setpx(sf, x, y, probe(g, x % 8, y % 8));
            }
        return sf;
    }

    // What buf must hold after printing txt at (x, y) over black: glyph k of
    // line n at (x + 8k, y + 8n) when the glyph lies within the sheet, clipped
    // to buf, its transparent pixels leaving the black.
    static std::vector<Uint32> expected(int x, int y, const std::string &txt, SDL_Surface *font) {
        std::vector<Uint32> img(160 * 144, 0x000000FF);
        int cols = font != NULL ? font->w / 8 : 0, rows = font != NULL ? font->h / 8 : 0;
        int k = 0, n = 0;
        for (unsigned char c : txt) {
            if (c == '\n') {
                k = 0, n++;
                continue;
            }
            if (cols > 0 && c < cols * rows)
                for (int v = 0; v < 8; v++)
                    for (int u = 0; u < 8; u++) {
                        int bx = x + 8 * k + u, by = y + 8 * n + v;
                        Uint32 g = tsupport::px(8 * (c % cols) + u, 8 * (c / cols) + v, font);
                        if (bx >= 0 && by >= 0 && bx < 160 && by < 144 && (g & 0xFF) != 0) img[by * 160 + bx] = g;
                    }
            k++;
        }
        return img;
    }

    void SetUp() override {
        Etc::SetUp();
        saved = qbfont;
        SDL_FillRect(buf, NULL, 0x000000FF);
    }
    void TearDown() override {
        if (qbfont != saved && qbfont != NULL) SDL_FreeSurface(qbfont);
        qbfont = saved;
    }

    SDL_Surface *saved = nullptr;
};

TEST_F(Qbprint, GlyphPositionsClippingAndCodes) {
    struct Case {
        int x, y;
        std::string txt;
    };
    const Case cases[] = {
        {5, 7, "ab\ncd"},
        {-4, 20, "xy"},                       // right half of 'x' at 0..3, 'y' at 4
        {0, 0, ""},                           // nothing
        {30, 30, "\n"},                       // nothing
        {10, 40, "A\x80\xff" "B"},            // no glyph for 128 and 255, but the pen moves
        {0, 60, "\r\x01\x10\x1f" "A"},        // control codes draw their glyphs
        {150, 100, "wrap"},                   // cut at the right edge, no wrapping
        {3, 140, "low\nlower"},               // the bottom edge cuts the first line
        {0, -4, "up"},                        // and the top edge
        {-40000, 0, "far"},                   // far outside: nothing, no wrap-around
        {100, 70000, "far"},
    };
    qbfont = sheet(128, 64);  // the real sheet's layout: 16 columns, glyphs 0..127
    for (const Case &c : cases) {
        SDL_FillRect(buf, NULL, 0x000000FF);
        etc::qbprint(buf, c.x, c.y, c.txt);
        EXPECT_EQ(pixels(buf), expected(c.x, c.y, c.txt, qbfont)) << "\"" << c.txt << "\" at " << c.x << "," << c.y;
    }

    // The same positions spelled out: "ab\ncd" at (5, 7).
    SDL_FillRect(buf, NULL, 0x000000FF);
    etc::qbprint(buf, 5, 7, "ab\ncd");
    EXPECT_EQ(tsupport::px(5, 7), probe('a', 0, 0));
    EXPECT_EQ(tsupport::px(13, 7), probe('b', 0, 0));
    EXPECT_EQ(tsupport::px(5, 15), probe('c', 0, 0));
    EXPECT_EQ(tsupport::px(19, 21), probe('d', 6, 6));
    EXPECT_EQ(tsupport::px(21, 7), 0x000000FFu);
    EXPECT_EQ(tsupport::px(1, 7), 0x000000FFu);
    // 'A' (65) is the glyph at (8, 32) of a 16-column sheet.
    etc::qbprint(buf, 0, 100, "A");
    EXPECT_EQ(tsupport::px(0, 100), tsupport::px(8, 32, qbfont));
}

// Sheets too small for the text: glyphs beyond the sheet draw nothing, and a
// sheet narrower than one glyph, or none at all, draws nothing and divides by nothing.
TEST_F(Qbprint, SmallOrMissingSheetDrawsWhatItHas) {
    const std::string txt = "\x01" "A\x02\n\x07";
    struct Case {
        int w, h;
    };
    const Case cases[] = {{12, 64}, {8, 16}, {4, 64}, {0, 0}};
    for (const Case &c : cases) {
        qbfont = c.w > 0 ? sheet(c.w, c.h) : NULL;
        SDL_FillRect(buf, NULL, 0x000000FF);
        etc::qbprint(buf, 2, 3, txt);
        EXPECT_EQ(pixels(buf), expected(2, 3, txt, qbfont)) << c.w << " x " << c.h;
        if (qbfont != NULL) SDL_FreeSurface(qbfont);
        qbfont = NULL;
    }
    // The 12-pixel sheet has one column: glyph 1 at x 2, nothing for 'A', glyph 2 at x 18.
    qbfont = sheet(12, 64);
    SDL_FillRect(buf, NULL, 0x000000FF);
    etc::qbprint(buf, 2, 3, txt);
    EXPECT_EQ(tsupport::px(2, 3), probe(1, 0, 0));
    EXPECT_EQ(tsupport::px(10, 3), 0x000000FFu);
    EXPECT_EQ(tsupport::px(18, 3), probe(2, 0, 0));
    EXPECT_EQ(tsupport::px(2, 11), probe(7, 0, 0));
}

TEST(EtcJoin, SeparatorOnlyBetweenNeighbours) {
    using V = std::vector<std::string>;
    EXPECT_EQ(etc::join(V{}, ", "), "");
    EXPECT_EQ(etc::join(V{"one"}, ", "), "one");
    EXPECT_EQ(etc::join(V{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(etc::join(V{"", "", ""}, "-"), "--");
    EXPECT_EQ(etc::join(V{"a", "b"}, ""), "ab");
}

}  // namespace
