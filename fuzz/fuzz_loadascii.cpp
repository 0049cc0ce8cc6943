// Fuzzes the character-grid loader from a file and every reader of what it loads: collision, tiles, painting, doors.
#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "etc.h"
#include "gmap.h"
#include "main.h"
#include "mygame.h"

// The game library calls SDL_Flip and SDL_Delay; the fuzzer is linked with
// --wrap for both, like the tests. Nothing here presents a frame.
extern "C" int __real_SDL_Flip(SDL_Surface *screen);
extern "C" int __wrap_SDL_Flip(SDL_Surface *screen) { return __real_SDL_Flip(screen); }
extern "C" void __wrap_SDL_Delay(Uint32) {}

namespace {

std::string path;  // the file that each input is written to

void removefile() { unlink(path.c_str()); }

// A broken invariant is a finding: abort so that the fuzzer keeps the input.
void expect(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_loadascii: broken: %s\n", what);
    std::abort();
}

int clampint(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v); }
Sint16 clamp16(long long v) { return Sint16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Coordinates to query along one axis of n tiles: a fixed window at the
// origin, the last tiles and those just past them, and both extremes.
std::vector<int> probes(int n) {
    std::vector<int> v;
    for (int i = -2; i <= 20; i++) v.push_back(i);
    for (long long d = -2; d <= 1; d++) v.push_back(clampint((long long)n + d));
    v.push_back(INT_MIN);
    v.push_back(INT_MAX);
    return v;
}

// The rows as the loader reads them from a file: a line ends at LF, a CR
// right before the LF belongs to the line end, a last line without LF counts.
std::vector<std::string> rowsof(const uint8_t *data, size_t size) {
    std::vector<std::string> rows;
    const char *p = reinterpret_cast<const char *>(data);
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && p[end] != '\n') end++;
        std::string line(p + start, end - start);
        if (end < size && !line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
        start = end + 1;
    }
    return rows;
}

// The grids that the loader stops on in an orderly way (exit 1): expected
// outcomes that the tests cover, not findings.
bool loadable(const std::vector<std::string> &rows) {
    if (rows.empty() || rows[0].empty() || rows.size() > 2048 || rows[0].size() > 2048) return false;
    for (const std::string &r : rows)
        if (r.size() != rows[0].size()) return false;
    return true;
}

void clearmap() {
    std::vector<std::vector<int>>().swap(gmap::tilemap);
    gmap::layers = gmap::width = gmap::height = 0;
    gmap::spritelist.clear();
    gmap::viewport = {0, 0, 160, 144};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::freopen("/dev/null", "w", stdout) == NULL) std::abort();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(640, 480, 32, 1) == NULL) std::abort();
    buf = SDL_CreateRGBSurface(0, 160, 144, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    if (buf == NULL) std::abort();
    tileset = etc::loadbmp(VANTORELL_SOURCE_DIR "/res/hicontile.bmp");
    guy = etc::loadbmp(VANTORELL_SOURCE_DIR "/res/walker.bmp");
    if (tileset == NULL || guy == NULL) std::abort();
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantorell-fuzz-loadascii-XXXXXX").string();
    int fd = mkstemp(&tmpl[0]);
    if (fd < 0) std::abort();
    close(fd);
    path = tmpl;
    std::atexit(removefile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> rows = rowsof(data, size);
    if (!loadable(rows)) return -1;  // not worth keeping in the corpus

    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == NULL) std::abort();
    if (std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    clearmap();
    // A figure on tile (1, 1): the sprite paths of collide and paint run too.
    gmap::spritelist.push_back({"guy", {16, 16, 16, 16}, {16, 36, 16, 18}, guy});
    gmap::loadascii(path);

    const int w = gmap::width, h = gmap::height;
    expect(w == int(rows[0].size()) && h == int(rows.size()), "the grid's size");
    expect(gmap::layers == 2 && gmap::tilemap.size() == 2, "two layers");
    expect(gmap::tilemap[0].size() == size_t(w) * h && gmap::tilemap[1].size() == size_t(w) * h,
           "every layer holds every cell");
    size_t triggers = 0;
    for (const std::string &r : rows)
        for (char c : r) triggers += c == 'D' || c == '/' || c == '|';
    expect(gmap::spritelist.size() == 1 + triggers, "one trigger per door and stair");

    const std::vector<int> xs = probes(w), ys = probes(h);
    for (int y : ys) {
        for (int x : xs) {
            int c = gmap::collide(x, y);
            bool outside = x < 0 || y < 0 || x >= w || y >= h;
            expect(c == 0 || c == 1, "collide gives 0 or 1");
            if (outside || (x == 1 && y == 1)) expect(c == 1, "outside or under a figure blocks");
            gmap::Tile t = gmap::gettile(0, x, y);
            expect(outside == (t.image == NULL), "every cell of the grid shows a tile");
        }
    }

    gmap::viewport.x = clamp16(16LL * w - 100);
    gmap::viewport.y = clamp16(16LL * h - 90);
    SDL_FillRect(buf, NULL, 0x111111FF);
    gmap::paint();

    // Open every door: its cell goes to 0 in both layers, its trigger goes.
    for (;;) {
        gmap::Sprite *door = gmap::getsprite("door1");
        if (door == NULL) break;
        size_t index = size_t(door->pos.y / 16) * w + size_t(door->pos.x / 16);
        expect(mygame::action("", door) == 1, "a door opens");
        expect(gmap::tilemap[0][index] == 0 && gmap::tilemap[1][index] == 0, "an open door is 0 in both layers");
    }

    clearmap();
    return 0;
}
