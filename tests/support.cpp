// Test support: frame hooks around SDL_Flip and SDL_Delay, set-up of SDL and
// the game's globals, events, and reading text back through the font sheet.
#include "support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "battle.h"
#include "etc.h"
#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "mygame.h"

namespace tsupport {

int frames = 0;
std::vector<Uint32> delays;
std::function<void(int)> onframe;

namespace {

// A modal loop that never gets its Space would spin for ever: stop it.
const int framelimit = 100000;

// Empty until testdir() first runs. It can also hold a folder inherited from a parent process, in
// which case removetempdir() is not registered here.
std::string tempdir;

void removetempdir() {
    if (!tempdir.empty()) {
        // The error_code overload keeps a failed removal from throwing while the process is
        // exiting.
        std::error_code ec;
        std::filesystem::remove_all(tempdir, ec);
    }
}

}  // namespace

}  // namespace tsupport

extern "C" int __real_SDL_Flip(SDL_Surface *screen);

extern "C" int __wrap_SDL_Flip(SDL_Surface *screen) {
    // The real flip comes first, so a hook that looks at the window already sees the frame it is
    // told about.
    int result = __real_SDL_Flip(screen);
    tsupport::frames++;
    // The count restarts with reset(), so the limit applies to the stretch since then: frame
    // 100000 still passes and frame 100001 aborts the whole process.
    if (tsupport::frames > tsupport::framelimit) {
        std::fprintf(stderr, "test support: more than %d frames, giving up\n", tsupport::framelimit);
        std::abort();
    }
    if (tsupport::onframe) {
        std::function<void(int)> hook = tsupport::onframe;  // the hook may replace itself
        hook(tsupport::frames);
    }
    return result;
}

extern "C" void __wrap_SDL_Delay(Uint32 ms) { tsupport::delays.push_back(ms); }

namespace tsupport {

void video() {
    // A non-null buf doubles as the mark that set-up is done. It is assigned last, after SDL and
    // the window have succeeded.
    if (buf != NULL) return;
    ASSERT_EQ(SDL_Init(0xffff), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 480, 32, 1), nullptr) << SDL_GetError();
    // Red takes the top byte and alpha the lowest, so a pixel value reads as RRGGBBAA: 0x336699FF
    // is opaque with red 0x33.
    buf = SDL_CreateRGBSurface(0, 160, 144, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    ASSERT_NE(buf, nullptr);
}

void sheets() {
    video();
    if (qbfont == NULL) qbfont = etc::loadbmp("res/qbfont.bmp");
    if (guy == NULL) guy = etc::loadbmp("res/walker.bmp");
    if (tileset == NULL) tileset = etc::loadbmp("res/hicontile.bmp");
    ASSERT_NE(qbfont, nullptr);
    ASSERT_NE(guy, nullptr);
    ASSERT_NE(tileset, nullptr);
}

void startgame() {
    sheets();
    menus::init();
    mygame::init();
}

// The surfaces stay loaded and buf keeps its old pixels; a test that needs a known picture has to
// paint it afterwards.
void reset() {
    gmap::tilemap.clear();
    gmap::layers = gmap::width = gmap::height = 0;
    gmap::spritelist.clear();
    gmap::viewport = {0, 0, 160, 144};
    menus::items.clear();
    menus::textspeed = 1;
    battle::player = {"player", 1, 1, 3, 0, 0, 0};
    battle::enemy = {"blkslime", 1, 1, 1, 0, 0, 0};
    battle::plxp = 0;
    // Fixtures may call this before video(), when there is no event queue to drain yet.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    }
    frames = 0;
    delays.clear();
    onframe = nullptr;
}

void key(SDLKey sym, bool down) {
    SDL_Event ev = {};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.type = ev.type;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = sym;
    SDL_PushEvent(&ev);
}

void press(SDLKey sym) {
    key(sym, true);
    key(sym, false);
}

void quit() {
    SDL_Event ev = {};
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
}

Uint32 px(int x, int y, SDL_Surface *sf) {
    if (sf == nullptr) sf = buf;
    // The pitch counts bytes and may exceed 4 * w, so the row is found through a byte pointer
    // before the cast. Coordinates are not checked here.
    return *reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(sf->pixels) + y * sf->pitch + 4 * x);
}

void setpx(SDL_Surface *sf, int x, int y, Uint32 v) {
    *reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(sf->pixels) + y * sf->pitch + 4 * x) = v;
}

std::vector<Uint32> pixels(SDL_Surface *sf) {
    std::vector<Uint32> v;
    for (int y = 0; y < sf->h; y++)
        for (int x = 0; x < sf->w; x++) v.push_back(px(x, y, sf));
    return v;
}

bool near(Uint32 a, Uint32 b) {
    // Each channel is compared on its own, so no borrow crosses into the next: 0x336699FF is near
    // 0x346699FF but not 0x356699FF.
    for (int s = 0; s < 32; s += 8) {
        int d = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

namespace {

// The opaque mask of glyph g, bit 8 * row + column.
unsigned long long glyphmask(int g) {
    // Glyphs run row by row through the sheet. On a sheet 128 pixels wide there are 16 columns,
    // which would put glyph 65 at (8, 32).
    int columns = qbfont->w / 8;
    int gx = 8 * (g % columns), gy = 8 * (g / columns);
    unsigned long long mask = 0;
    // A glyph row that is not wholly on the sheet counts as blank instead of being read past the
    // surface's end.
    if (gy + 8 > qbfont->h) return 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if ((px(gx + x, gy + y, qbfont) & 0xFF) != 0) mask |= 1ULL << (8 * y + x);
    return mask;
}

}  // namespace

std::string readtext(int x, int y, int n, SDL_Surface *sf) {
    if (sf == nullptr) sf = buf;
    // Built once, on the first call, and kept for the whole process, so qbfont must be loaded
    // before any text is read. The first equal mask wins, so a printable character takes
    // precedence over glyphs 16 and 31.
    static std::vector<std::pair<char, unsigned long long>> glyphs;
    if (glyphs.empty()) {
        for (int g = 32; g < 127; g++) glyphs.push_back({char(g), glyphmask(g)});
        glyphs.push_back({char(16), glyphmask(16)});
        glyphs.push_back({char(31), glyphmask(31)});
    }
    std::string text;
    for (int i = 0; i < n; i++) {
        unsigned long long cellmask = 0;
        for (int yy = 0; yy < 8; yy++)
            for (int xx = 0; xx < 8; xx++) {
                int cx = x + 8 * i + xx, cy = y + yy;
                // Pixels off the surface count as unset, so a clipped glyph usually fails to match
                // its mask.
                if (cx < 0 || cy < 0 || cx >= sf->w || cy >= sf->h) continue;
                // Only opaque white counts, so the background may have any other colour, but a
                // white frame line crossing the cell spoils the match.
                if (px(cx, cy, sf) == 0xFFFFFFFF) cellmask |= 1ULL << (8 * yy + xx);
            }
        char found = '?';
        for (const auto &g : glyphs)
            if (g.second == cellmask) {
                found = g.first;
                break;
            }
        text += found;
    }
    return text;
}

std::string readlines(int x, int y, int n, int rows, SDL_Surface *sf) {
    std::string out;
    for (int r = 0; r < rows; r++) {
        std::string line = readtext(x, y + 8 * r, n, sf);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (r > 0) out += '\n';
        out += line;
    }
    return out;
}

void paintpattern(SDL_Surface *sf) {
    if (sf == nullptr) sf = buf;
    // Red holds x and green holds y, so pixel (10, 3) becomes 0x0A0340FF. The values stay distinct
    // as long as neither side exceeds 256 pixels.
    for (int y = 0; y < sf->h; y++)
        for (int x = 0; x < sf->w; x++) setpx(sf, x, y, Uint32(x) << 24 | Uint32(y) << 16 | 0x40FF);
}

std::string dialoguetext() {
    // The fourth line, at 103 + 3 * 8 = 127, stops after 15 cells at x 133, clear of the marker's
    // cell from x 139.
    std::string text = readlines(13, 103, 17, 3) + "\n" + readlines(13, 127, 15, 1);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool marker() { return readtext(139, 131, 1) == "\x1f"; }

namespace {

// A fresh folder vantorell-test-XXXXXX below $TMPDIR, or /tmp when it is not set.
std::string maketempdir() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantorell-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    return pattern;
}

}  // namespace

std::string testdir() {
    if (!tempdir.empty()) return tempdir;
    // A death test's child runs its test anew: it finds the folder of the
    // process that started it, so that paths in its output are the same, and
    // leaves the removal to that process.
    if (const char *inherited = std::getenv("VANTORELL_TEST_TMP")) return tempdir = inherited;
    tempdir = maketempdir();
    // Exported so that re-executed death-test children inherit the path.
    setenv("VANTORELL_TEST_TMP", tempdir.c_str(), 1);
    std::atexit(removetempdir);
    return tempdir;
}

std::string tempfile(const std::string &name, const std::string &content) {
    std::string path = testdir() + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A process killed by a signal, as abort() does, has no exit status and gives false.
bool stopped(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

std::string quote(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

namespace {

std::string stoppattern(const std::string &condition, const std::string &file, const std::string &detail) {
    // detail goes in as a regex, unquoted, so that one caller can pass an optional group and the
    // other text it has already quoted.
    return "check failed: " + quote(condition) + " in src/" + quote(file) + ":[0-9]+" + detail + "\n";
}

}  // namespace

std::string stopline(const std::string &condition, const std::string &file) {
    return stoppattern(condition, file, "( \\([^\n]*\\))?");
}

std::string stopline(const std::string &condition, const std::string &file, const std::string &why) {
    // The parentheses are quoted along with why, so they match literally instead of forming a
    // group.
    return stoppattern(condition, file, quote(" (" + why + ")"));
}

}  // namespace tsupport

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sheets are loaded from res/ relative to the working directory.
    if (chdir(VANTORELL_SOURCE_DIR) != 0) return 2;
    // In this style each death test re-executes the program from main(), so its child starts with
    // untouched globals. Set before InitGoogleTest, it remains a default that the command line can
    // override.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
