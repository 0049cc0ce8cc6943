// The game shell: entry and start-up, the main loop with walking and the
// interaction lookup, the camera, scene painting and frame presentation.
#include "main.h"

#include <cstdio>
#include <string>

#include "etc.h"
#include "gmap.h"
#include "menus.h"
#include "mygame.h"
#include "platform.h"

SDL_Surface *buf = NULL;
SDL_Surface *qbfont = NULL;
SDL_Surface *guy = NULL;
SDL_Surface *tileset = NULL;

namespace {

// Tile offsets of the four directions; any other value is the hero's own tile.
int offx(int d) { return d == 1 ? 1 : d == 3 ? -1 : 0; }
int offy(int d) { return d == 0 ? -1 : d == 2 ? 1 : 0; }

// The direction of an arrow key, or -1 for any other key.
int arrowdir(SDLKey sym) {
    switch (sym) {
        case SDLK_UP: return 0;
        case SDLK_RIGHT: return 1;
        case SDLK_DOWN: return 2;
        case SDLK_LEFT: return 3;
        default: return -1;
    }
}

// The hero, placed by the world before the main loop starts and never removed.
gmap::Sprite *findhero() {
    GAME_CHECK(gmap::getsprite("guy") != NULL);
    return gmap::getsprite("guy");
}

// The multiple of 16 nearest to v; halfway goes away from zero.
int snap16(int v) {
    int r = v % 16;
    if (v >= 0) return r >= 8 ? v - r + 16 : v - r;
    return r <= -8 ? v - r - 16 : v - r;
}

void frame() {
    recenter();
    paint1();
    flip3x();
}

}  // namespace

extern "C" int SDL_main(int argc, char *argv[]) {
    (void)argc;
    (void)argv;
    platform::openconsole();
    std::printf("hello world!\n");
    // Every subsystem is asked for, but only video is needed: a machine
    // without a sound device still plays.
    SDL_Init(0xffff);
    GAME_CHECK_SDL(SDL_WasInit(SDL_INIT_VIDEO) != 0);
    GAME_CHECK_SDL(SDL_SetVideoMode(640, 480, 32, 1) != NULL);
    buf = SDL_CreateRGBSurface(0, 160, 144, 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
    GAME_CHECK_SDL(buf != NULL);
    init();
    mainloop();
    SDL_Quit();
    return 0;
}

int init() {
    qbfont = etc::loadbmp("res/qbfont.bmp");
    if (qbfont == NULL) std::fprintf(stderr, "missing file: qbfont.bmp\n");
    // Nothing may draw from a sheet that failed to convert.
    GAME_CHECK_SDL(qbfont != NULL);
    guy = etc::loadbmp("res/walker.bmp");
    GAME_CHECK_SDL(guy != NULL);
    tileset = etc::loadbmp("res/hicontile.bmp");
    GAME_CHECK_SDL(tileset != NULL);
    menus::init();
    mygame::init();
    return 0;
}

int mainloop() {
    findhero()->src.y = 36;  // facing down
    int dir = 2;
    int walking = 0;
    int running;
    do {
        running = 1;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                running = 0;  // the rest of this batch is still handled
            } else if (ev.type == SDL_KEYDOWN) {
                SDLKey sym = ev.key.keysym.sym;
                if (arrowdir(sym) >= 0) {
                    walking = 1;
                    dir = arrowdir(sym);
                } else if (sym == SDLK_SPACE) {
                    action2(dir);
                } else if (sym == SDLK_i || sym == SDLK_s) {
                    menus::showinv();
                }
            } else if (ev.type == SDL_KEYUP) {
                // Releasing an arrow that is no longer the walking direction
                // leaves the walk alone.
                int d = arrowdir(ev.key.keysym.sym);
                if (d >= 0 && d == dir) walking = 0;
            }
        }
        if (walking) {
            walk2(dir);
            // A script on the hero's tile (stairs, a potion) stops the walk,
            // whether the step was taken or refused.
            if (action2(-1) != 0) walking = 0;
        }
        frame();
    } while (running);
    return 0;
}

void walk2(int d) {
    gmap::Sprite *spr = findhero();
    spr->src.y = Sint16(d * 18);
    int tx = spr->pos.x / 16 + offx(d), ty = spr->pos.y / 16 + offy(d);
    if (gmap::collide(tx, ty) != 0) return;
    // No events are read during the step: they wait for the next pass.
    for (int i = 1; i <= 16; i++) {
        spr->pos.x = Sint16(spr->pos.x + offx(d));
        spr->pos.y = Sint16(spr->pos.y + offy(d));
        if (i == 7) spr->src.x = 32;
        frame();
    }
    spr->src.x = 16;
    spr->pos.x = Sint16(snap16(spr->pos.x));
    spr->pos.y = Sint16(snap16(spr->pos.y));
}

int action2(int d) {
    gmap::Sprite *hero = findhero();
    int tx = hero->pos.x / 16 + offx(d), ty = hero->pos.y / 16 + offy(d);
    for (gmap::Sprite &s : gmap::spritelist) {
        if (s.name == "guy") continue;
        if (s.pos.x / 16 == tx && s.pos.y / 16 == ty) {
            std::printf("npc found: [%s]\n", s.name.c_str());
            return mygame::action("", &s);
        }
    }
    return 0;
}

void paint1() {
    SDL_FillRect(buf, NULL, 0x111111FF);
    gmap::paint();
    etc::qbprint(buf, 1, 1, "Vantorell");
}

void flip3x() {
    // The window surface is fetched anew for every step.
    SDL_FillRect(SDL_GetVideoSurface(), NULL, 0);
    SDL_Rect dst = {24, 8, 0, 0};
    SDL_UpperBlit(buf, NULL, SDL_GetVideoSurface(), &dst);
    etc::scalex(SDL_GetVideoSurface(), 3);
    SDL_Flip(SDL_GetVideoSurface());
    SDL_Delay(16);
}

void recenter() {
    gmap::Sprite *spr = gmap::getsprite("guy");
    GAME_CHECK(spr != NULL);
    gmap::viewport.x = Sint16(spr->pos.x - 71);
    gmap::viewport.y = Sint16(spr->pos.y - 64);
}

void walk3(int d) {
    switch (d) {
        case 0: gmap::viewport.y--; break;
        case 1: gmap::viewport.x++; break;
        case 2: gmap::viewport.y++; break;
        case 3: gmap::viewport.x--; break;
        default: break;
    }
}
