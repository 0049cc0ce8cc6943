// The shell's frame: scene painting, camera, viewport nudge, presentation, and the real start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "etc.h"
#include "gmap.h"
#include "main.h"
#include "support.h"

namespace {

using tsupport::near;
using tsupport::setpx;

gmap::Sprite figure(const std::string &name, int x, int y, SDL_Surface *image) {
    return {name, {Sint16(x), Sint16(y), 16, 16}, {0, 0, 16, 18}, image};
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
        savedtiles = tileset;
    }
    void TearDown() override {
        if (tileset != savedtiles) SDL_FreeSurface(tileset);
        tileset = savedtiles;
        for (SDL_Surface *sf : owned) SDL_FreeSurface(sf);
        tsupport::reset();
    }
    SDL_Surface *solid(int w, int h, Uint32 colour) {
        SDL_Surface *sf = etc::mksurface(w, h);
        SDL_FillRect(sf, NULL, colour);
        owned.push_back(sf);
        return sf;
    }

    SDL_Surface *savedtiles = nullptr;
    std::vector<SDL_Surface *> owned;
};

TEST_F(Shell, Paint1FillsEverythingThenTitle) {
    SDL_FillRect(buf, NULL, 0xFFFFFFFF);  // nothing of it may survive
    gmap::viewport = {-500, -500, 160, 144};  // paint1 keeps the view as it finds it: no tiles here
    paint1();
    EXPECT_EQ(tsupport::readtext(1, 1, 9), "Vantorell");
    int white = 0;
    for (int y = 0; y < 144; y++)
        for (int x = 0; x < 160; x++) {
            Uint32 p = tsupport::px(x, y);
            bool title = x >= 1 && x <= 72 && y >= 1 && y <= 8;
            if (title && p == 0xFFFFFFFF)
                white++;
            else
                ASSERT_EQ(p, 0x111111FFu) << x << "," << y;
        }
    EXPECT_GT(white, 9 * 4);
    EXPECT_EQ(gmap::viewport.x, -500);
}

TEST_F(Shell, Paint1TitleCoversMapAndSprites) {
    tileset = etc::mksurface(16, 16);
    SDL_FillRect(tileset, NULL, 0x3366CCFF);
    gmap::tilemap = {std::vector<int>(12 * 10, 1), std::vector<int>(12 * 10, 0)};
    gmap::layers = 2;
    gmap::width = 12;
    gmap::height = 10;
    gmap::spritelist = {figure("enemy1", 16, 6, solid(16, 18, 0xCC3366FF))};  // drawn at x 16..31, y 0..17
    paint1();
    EXPECT_EQ(tsupport::readtext(1, 1, 9), "Vantorell");
    // Between the glyph pixels the scene shows, not the background.
    int scene = 0, sprite = 0;
    for (int y = 1; y <= 8; y++)
        for (int x = 1; x <= 72; x++) {
            Uint32 p = tsupport::px(x, y);
            if (p == 0xFFFFFFFF) continue;
            bool over = x >= 16 && x <= 31;
            ASSERT_TRUE(near(p, over ? 0xCC3366FF : 0x3366CCFF)) << x << "," << y << " " << std::hex << p;
            scene++;
            if (over) sprite++;
        }
    EXPECT_GT(scene, 0);
    EXPECT_GT(sprite, 0);
    EXPECT_TRUE(near(tsupport::px(0, 0), 0x3366CCFF));
}

TEST_F(Shell, RecenterPutsTheHeroAt71And64) {
    SDL_Surface *img = solid(16, 18, 0xFFFFFFFF);
    struct Case {
        int x, y, vx, vy;
    };
    const Case cases[] = {{16, 16, -55, -48}, {32, 48, -39, -16}, {0, 0, -71, -64}, {300, 500, 229, 436}};
    for (const Case &c : cases) {
        gmap::spritelist = {figure("enemy1", 7, 7, img), figure("guy", c.x, c.y, img), figure("guy", 99, 99, img)};
        gmap::viewport = {1, 2, 160, 144};
        recenter();
        EXPECT_EQ(gmap::viewport.x, c.vx) << c.x << "," << c.y;
        EXPECT_EQ(gmap::viewport.y, c.vy) << c.x << "," << c.y;
        EXPECT_EQ(gmap::viewport.w, 160);
        EXPECT_EQ(gmap::viewport.h, 144);
    }
}

TEST_F(Shell, RecenterWithoutHeroStops) {
    gmap::spritelist = {figure("Guy", 16, 16, NULL), figure("guy2", 16, 16, NULL)};
    EXPECT_EXIT(recenter(), tsupport::stopped, tsupport::stopline("spr != NULL", "main"));
}

TEST_F(Shell, Walk3NudgesByOnePixel) {
    struct Case {
        int d, dx, dy;
    };
    const Case cases[] = {{0, 0, -1}, {1, 1, 0}, {2, 0, 1}, {3, -1, 0}, {4, 0, 0}, {-1, 0, 0}, {100, 0, 0}};
    for (const Case &c : cases) {
        gmap::viewport = {10, 20, 160, 144};
        walk3(c.d);
        EXPECT_EQ(gmap::viewport.x, 10 + c.dx) << c.d;
        EXPECT_EQ(gmap::viewport.y, 20 + c.dy) << c.d;
        EXPECT_EQ(gmap::viewport.w, 160);
        EXPECT_EQ(gmap::viewport.h, 144);
    }
}

// Every window pixel as flip3x must leave it: buf three times enlarged at
// (72, 24), black everywhere else, column 639 included.
TEST_F(Shell, Flip3xShowsBufEnlargedOnBlack) {
    SDL_Surface *screen = SDL_GetVideoSurface();
    const SDL_PixelFormat *f = screen->format;
    const Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
    auto shown = [&](Uint32 bufpx) { return SDL_MapRGB(screen->format, Uint8(bufpx >> 24), Uint8(bufpx >> 16), Uint8(bufpx >> 8)) & rgb; };

    for (int y = 0; y < 144; y++)
        for (int x = 0; x < 160; x++) setpx(buf, x, y, Uint32(x) << 24 | Uint32(y) << 16 | 0x8000 | 0xFF);
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 255, 255, 255));

    int wrong = -1;
    tsupport::onframe = [&](int) {  // the window as it is flipped
        wrong = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                bool inside = x >= 72 && x <= 551 && y >= 24 && y <= 455;
                Uint32 want = inside ? shown(tsupport::px((x - 72) / 3, (y - 24) / 3)) : 0;
                if ((tsupport::px(x, y, screen) & rgb) != want) wrong++;
            }
    };
    flip3x();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(tsupport::frames, 1);
    EXPECT_EQ(tsupport::delays, std::vector<Uint32>{16});
    EXPECT_EQ(tsupport::px(551, 455, screen) & rgb, shown(tsupport::px(159, 143)));
    EXPECT_EQ(tsupport::px(552, 455, screen) & rgb, 0u);

    // The next call shows the new buf and nothing of the old.
    SDL_FillRect(buf, NULL, 0x0000AAFF);
    flip3x();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(tsupport::frames, 2);
    EXPECT_EQ(tsupport::delays, (std::vector<Uint32>{16, 16}));
}

std::vector<std::string> entries(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// Runs the real entry in dir with standard output sent to standard error, so
// that the death test's pattern sees both streams in the order written.
int runentry(const std::string &dir) {
    if (chdir(dir.c_str()) != 0) std::abort();
    std::fflush(stdout);
    dup2(2, 1);
    char name[] = "vantorell", opt[] = "--fullscreen", file[] = "res/other.bmp";
    char *argv[] = {name, opt, file, nullptr};
    return SDL_main(3, argv);  // arguments are ignored
}

TEST(StartUp, RunsTheWorldAndQuitsWithStatusZero) {
    tsupport::reset();
    const std::string root = std::filesystem::current_path().string();
    const std::string dir = tsupport::testdir() + "/world";
    std::filesystem::create_directory(dir);
    std::error_code ec;
    std::filesystem::create_directory_symlink(root + "/res", dir + "/res", ec);

    tsupport::onframe = [](int frame) {
        if (frame != 1) return;
        gmap::Sprite *hero = gmap::getsprite("guy");
        std::fprintf(stderr, "first frame: %s, sheets %d, hero %d\n", tsupport::readtext(1, 1, 9).c_str(),
                     qbfont != NULL && guy != NULL && tileset != NULL, hero != NULL && hero->image == guy);
        tsupport::quit();
    };
    EXPECT_EXIT(
        {
            int status = runentry(dir);
            std::fprintf(stderr, "returned %d, SDL %s\n", status, SDL_WasInit(SDL_INIT_EVERYTHING) ? "up" : "down");
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "^hello world!\n.*first frame: Vantorell, sheets 1, hero 1\n.*returned 0, SDL down");

    EXPECT_EQ(entries(dir), std::vector<std::string>{"res"});  // no CON, no other file
    EXPECT_FALSE(std::filesystem::exists(root + "/CON"));
}

// Plays the real entry with standard output on a pipe whose reader goes
// before start-up or after the greeting; on frame 1 a Space looks up a
// stranger in front of the hero, on frame 2 the window is closed.
void playtoclosedpipe(bool closedbefore) {
    int fds[2];
    if (pipe(fds) != 0 || dup2(fds[1], 1) < 0) std::abort();
    close(fds[1]);
    if (closedbefore) close(fds[0]);
    tsupport::onframe = [&](int frame) {
        if (frame == 1) {
            if (!closedbefore) {
                char got[64] = {};
                ssize_t n = read(fds[0], got, sizeof got - 1);
                std::fprintf(stderr, "read [%s]\n", n > 0 ? got : "");
                close(fds[0]);
            }
            gmap::Sprite *hero = gmap::getsprite("guy");  // facing down
            gmap::spritelist.push_back({"stranger", {hero->pos.x, Sint16(hero->pos.y + 16), 16, 16}, {0, 0, 0, 0}, NULL});
            tsupport::press(SDLK_SPACE);
        }
        if (frame == 2) {
            std::fprintf(stderr, "frame 2, output failed %d\n", std::ferror(stdout) != 0);
            tsupport::quit();
        }
    };
    char name[] = "vantorell";
    char *argv[] = {name, nullptr};
    int status = SDL_main(1, argv);
    std::fprintf(stderr, "returned %d\n", status);
    std::exit(status);
}

// The diagnostic lines are best effort: a write to a pipe whose reader has
// gone fails and nothing else. The game plays on ("npc found" is printed
// after the reader has gone) and a quit still ends it with status 0.
TEST(StartUp, ClosedOutputPipeDoesNotEndTheGame) {
    tsupport::reset();
    EXPECT_EXIT(playtoclosedpipe(true), ::testing::ExitedWithCode(0), "^frame 2, output failed 1\nreturned 0\n$");
    EXPECT_EXIT(playtoclosedpipe(false), ::testing::ExitedWithCode(0),
                "^read \\[hello world!\n\\]\nframe 2, output failed 1\nreturned 0\n$");
}

// A sheet that is missing, empty or no bitmap stops the start-up right after
// the greeting, with a stop line that names the file and SDL's reason.
TEST(StartUp, BadSheetStopsAfterHello) {
    struct Case {
        const char *what;
        const char *sheet;    // the sheet written with content; the others are the real ones
        const char *content;  // nullptr: no res/ folder at all
        const char *why;
    };
    const Case cases[] = {
        {"no sheets", "qbfont.bmp", nullptr, "res/qbfont.bmp: Couldn't open res/qbfont.bmp"},
        {"an empty font sheet", "qbfont.bmp", "", "res/qbfont.bmp: Error reading from datastream"},
        {"walking figures that are text", "walker.bmp", "GIF89a\n", "res/walker.bmp: File is not a Windows BMP file"},
    };
    const std::string root = std::filesystem::current_path().string();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tsupport::reset();
        const std::string dir = tsupport::testdir() + "/start" + std::to_string(n++);
        std::filesystem::create_directories(dir);
        if (c.content != nullptr) {
            std::filesystem::create_directory(dir + "/res");
            for (const char *sheet : {"qbfont.bmp", "walker.bmp", "hicontile.bmp"}) {
                std::error_code ec;
                if (std::string(sheet) == c.sheet)
                    std::ofstream(dir + "/res/" + sheet, std::ios::binary) << c.content;
                else
                    std::filesystem::create_symlink(root + "/res/" + sheet, dir + "/res/" + sheet, ec);
            }
        }
        EXPECT_EXIT((runentry(dir), std::exit(0)), tsupport::stopped,
                    "^hello world!\n" + tsupport::stopline("t1 != NULL", "etc", c.why) + "$");
        // No CON and no other file beside what the test made.
        EXPECT_EQ(entries(dir), c.content != nullptr ? std::vector<std::string>{"res"} : std::vector<std::string>{});
    }
}

}  // namespace
