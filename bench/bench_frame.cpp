// Cost of one frame: presenting buf, repainting the built-in world, and a whole walking pass.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "etc.h"
#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "mygame.h"

// The benchmark is linked like the tests, with SDL_Flip and SDL_Delay wrapped:
// the flip is real, the 16 ms wait is left out so that only the work is timed.
extern "C" int __real_SDL_Flip(SDL_Surface *screen);
extern "C" int __wrap_SDL_Flip(SDL_Surface *screen) { return __real_SDL_Flip(screen); }
extern "C" void __wrap_SDL_Delay(Uint32) {}

namespace {

// SDL on the dummy driver, the window and buf as the entry makes them, the
// three sheets and the built-in world: the game as the main loop finds it.
bool setup() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(640, 480, 32, 1) == NULL) {
        std::fprintf(stderr, "bench: no video: %s\n", SDL_GetError());
        return false;
    }
    buf = SDL_CreateRGBSurface(0, 160, 144, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    qbfont = etc::loadbmp("res/qbfont.bmp");
    guy = etc::loadbmp("res/walker.bmp");
    tileset = etc::loadbmp("res/hicontile.bmp");
    if (buf == NULL || qbfont == NULL || guy == NULL || tileset == NULL) return false;
    menus::init();
    mygame::init();
    return gmap::getsprite("guy") != NULL;
}

void BM_flip3x(benchmark::State &state) {
    recenter();
    paint1();
    for (auto _ : state) flip3x();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_flip3x);

void BM_paint1(benchmark::State &state) {
    recenter();
    state.counters["sprites"] = double(gmap::spritelist.size());
    for (auto _ : state) {
        paint1();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_paint1);

// One pass of the main loop in the middle of a step: the hero moves a pixel,
// the camera follows, the scene is repainted and presented. The hero paces
// 16 pixels up and down its corridor and ends where it began.
void BM_walkingpass(benchmark::State &state) {
    gmap::Sprite *hero = gmap::getsprite("guy");
    const Sint16 home = hero->pos.y;
    int step = 0;
    for (auto _ : state) {
        hero->pos.y = Sint16(home - (step < 16 ? step : 32 - step));
        step = (step + 1) % 32;
        recenter();
        paint1();
        flip3x();
    }
    hero->pos.y = home;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_walkingpass);

}  // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The sheets are found relative to the repository root, where this file's folder lies.
    if (access("res/qbfont.bmp", R_OK) != 0) {
        std::string root = __FILE__;
        root = root.substr(0, root.rfind("/bench/"));
        if (chdir(root.c_str()) != 0) return 2;
    }
    if (!setup()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
