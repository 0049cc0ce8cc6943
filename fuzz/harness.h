// What the loader fuzzers share: the wrapped frame calls, SDL and the sheets,
// the file each input goes to, and the queries and painting of a loaded map.
// Include it from the one source file of a fuzzer: it defines the wraps.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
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

// The game library calls SDL_Flip and SDL_Delay; the fuzzer is linked with
// --wrap for both, like the tests. Nothing here presents a frame.
extern "C" int __real_SDL_Flip(SDL_Surface *screen);
extern "C" int __wrap_SDL_Flip(SDL_Surface *screen) { return __real_SDL_Flip(screen); }
extern "C" void __wrap_SDL_Delay(Uint32) {}

namespace harness {

inline const char *name = "fuzz";  // the fuzzer's name in its messages; set by init()
inline std::string path;           // the file that each input is written to; made by init()

// A broken invariant is a finding: abort so that the fuzzer keeps the input.
inline void expect(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "%s: broken: %s\n", name, what);
    std::abort();
}

inline int clampint(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v); }
inline Sint16 clamp16(long long v) { return Sint16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// Coordinates to query along one axis of n tiles: a fixed window at the
// origin, the last tiles and those just past them, and both extremes. The
// count is bounded whatever n is.
inline std::vector<int> probes(int n) {
    std::vector<int> v;
    for (int i = -2; i <= 20; i++) v.push_back(i);
    for (long long d = -2; d <= 1; d++) v.push_back(clampint((long long)n + d));
    v.push_back(INT_MIN);
    v.push_back(INT_MAX);
    return v;
}

inline void clearmap() {
    std::vector<std::vector<int>>().swap(gmap::tilemap);
    gmap::layers = gmap::width = gmap::height = 0;
    gmap::spritelist.clear();
    gmap::viewport = {0, 0, 160, 144};
}

inline void removefile() { unlink(path.c_str()); }

// For LLVMFuzzerInitialize: SDL on the dummy drivers, buf as start-up makes
// it, the tile and figure sheets, and a fresh temporary file named after the
// fuzzer that goes when the process ends. Any failure aborts.
inline void init(const char *fuzzer) {
    name = fuzzer;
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
    std::string stem = "vantorell-" + std::string(fuzzer) + "-XXXXXX";  // vantorell-fuzz-loadmap-XXXXXX
    std::replace(stem.begin(), stem.end(), '_', '-');
    std::string tmpl = (std::filesystem::temp_directory_path() / stem).string();
    int fd = mkstemp(&tmpl[0]);
    if (fd < 0) std::abort();
    close(fd);
    path = tmpl;
    std::atexit(removefile);
}

// Writes the input to path, empties the map and puts a figure on tile
// (1, 1), so that the sprite paths of collide and paint run too.
inline void prepare(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == NULL) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    clearmap();
    gmap::spritelist.push_back({"guy", {16, 16, 16, 16}, {16, 36, 16, 18}, guy});
}

// Queries collide on the probe cells of the loaded map: it gives 0 or 1, and
// 1 outside the map, on a map without layers and under the figure on (1, 1).
// Then calls cell(x, y, outside) there for the fuzzer's own checks.
template <class Cell>
void probecells(Cell cell) {
    const int w = gmap::width, h = gmap::height;
    const std::vector<int> xs = probes(w), ys = probes(h);
    for (int y : ys) {
        for (int x : xs) {
            int c = gmap::collide(x, y);
            bool outside = x < 0 || y < 0 || x >= w || y >= h;
            expect(c == 0 || c == 1, "collide gives 0 or 1");
            if (outside || gmap::layers == 0 || (x == 1 && y == 1))
                expect(c == 1, "outside, without layers or under a figure blocks");
            cell(x, y, outside);
        }
    }
}

// Paints one view that holds the map's bottom-right corner where 16 bits reach it.
inline void paintcorner() {
    gmap::viewport.x = clamp16(16LL * gmap::width - 100);
    gmap::viewport.y = clamp16(16LL * gmap::height - 90);
    SDL_FillRect(buf, NULL, 0x111111FF);
    gmap::paint();
}

}  // namespace harness
