// Fuzzes the XML map loader and every reader of what it loads: collision, tiles, painting, the door script.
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
    std::fprintf(stderr, "fuzz_loadmap: broken: %s\n", what);
    std::abort();
}

int clampint(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v); }
Sint16 clamp16(long long v) { return Sint16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Coordinates to query along one axis of n tiles: a fixed window at the
// origin, the last tiles and those just past them, and both extremes. The
// count is bounded whatever n is.
std::vector<int> probes(int n) {
    std::vector<int> v;
    for (int i = -2; i <= 20; i++) v.push_back(i);
    for (long long d = -2; d <= 1; d++) v.push_back(clampint((long long)n + d));
    v.push_back(INT_MIN);
    v.push_back(INT_MAX);
    return v;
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
    // loadmap prints a line per load.
    if (std::freopen("/dev/null", "w", stdout) == NULL) std::abort();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(640, 480, 32, 1) == NULL) std::abort();
    buf = SDL_CreateRGBSurface(0, 160, 144, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    if (buf == NULL) std::abort();
    tileset = etc::loadbmp(VANTORELL_SOURCE_DIR "/res/hicontile.bmp");
    guy = etc::loadbmp(VANTORELL_SOURCE_DIR "/res/walker.bmp");
    if (tileset == NULL || guy == NULL) std::abort();
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantorell-fuzz-loadmap-XXXXXX").string();
    int fd = mkstemp(&tmpl[0]);
    if (fd < 0) std::abort();
    close(fd);
    path = tmpl;
    std::atexit(removefile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == NULL) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    clearmap();
    // A figure on tile (1, 1): the sprite paths of collide and paint run too.
    gmap::spritelist.push_back({"guy", {16, 16, 16, 16}, {16, 36, 16, 18}, guy});
    gmap::loadmap(path);
    expect(gmap::layers == int(gmap::tilemap.size()), "layers counts the layers");
    expect(gmap::spritelist.size() == 1, "the sprites are left alone");

    const int w = gmap::width, h = gmap::height, nl = gmap::layers;
    const std::vector<int> xs = probes(w), ys = probes(h);
    for (int y : ys) {
        for (int x : xs) {
            int c = gmap::collide(x, y);
            bool outside = x < 0 || y < 0 || x >= w || y >= h;
            expect(c == 0 || c == 1, "collide gives 0 or 1");
            if (outside || nl == 0 || (x == 1 && y == 1))
                expect(c == 1, "outside, without layers or under a figure blocks");
            expect(gmap::bounds(0, x, y) == (outside || nl == 0 ? 1 : 0), "bounds");
            for (int l = -1; l <= nl && l <= 3; l++) {
                gmap::Tile t = gmap::gettile(l, x, y);
                if (outside || l < 0 || l >= nl) expect(t.image == NULL, "no tile outside the map");
            }
        }
    }

    // One view that holds the map's bottom-right corner where 16 bits reach it.
    gmap::viewport.x = clamp16(16LL * w - 100);
    gmap::viewport.y = clamp16(16LL * h - 90);
    SDL_FillRect(buf, NULL, 0x111111FF);
    gmap::paint();

    // Doors at the origin and at the last cell that a sprite can stand on.
    std::vector<size_t> sizes;
    for (const auto &l : gmap::tilemap) sizes.push_back(l.size());
    long long cx = w < 1 ? 0 : w > 2048 ? 2047 : w - 1, cy = h < 1 ? 0 : h > 2048 ? 2047 : h - 1;
    gmap::spritelist.clear();
    gmap::spritelist.push_back({"door1", {0, 0, 16, 16}, {0, 0, 0, 0}, NULL});
    gmap::spritelist.push_back({"door1", {Sint16(16 * cx), Sint16(16 * cy), 16, 16}, {0, 0, 0, 0}, NULL});
    while (!gmap::spritelist.empty()) expect(mygame::action("", &gmap::spritelist.front()) == 1, "a door opens");
    for (size_t l = 0; l < sizes.size(); l++) expect(gmap::tilemap[l].size() == sizes[l], "a door keeps its layers");

    clearmap();
    return 0;
}
