// Surfaces and bitmap-font text: loading, making, copying, enlarging, printing.
#include "etc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "main.h"

namespace etc {

namespace {

const Uint32 keyed = 0xFF00FFFF;       // opaque magenta after conversion
const Uint32 transparent = 0xFF00FF00;  // the same colour with alpha 0

// "src/etc" from a compiler path such as ".../src/etc.cpp".
std::string sourcepath(const char *file) {
    std::string f = file;
    size_t at = f.rfind("src/");
    if (at != std::string::npos) f = f.substr(at);
    size_t dot = f.rfind('.');
    if (dot != std::string::npos && dot > f.rfind('/') + 1) f = f.substr(0, dot);
    return f;
}

Uint32 *pixel(SDL_Surface *sf, int x, int y) {
    return reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(sf->pixels) + y * sf->pitch + 4 * x);
}

}  // namespace

void fail(const char *cond, const char *file, int line, const std::string &why) {
    std::fflush(stdout);
    std::string detail = why.empty() ? "" : " (" + why + ")";
    std::fprintf(stderr, "check failed: %s in %s:%d%s\n", cond, sourcepath(file).c_str(), line, detail.c_str());
    std::exit(1);
}

std::string sdlreason() {
    const char *e = SDL_GetError();
    return e != nullptr && *e != '\0' ? e : "no reason given";
}

SDL_Surface *loadbmp(const std::string &fname) {
    SDL_ClearError();  // the reason of a failure below is this load's, not an older call's
    SDL_Surface *t1 = SDL_LoadBMP_RW(SDL_RWFromFile(fname.c_str(), "rb"), 1);
    GAME_CHECK_WHY(t1 != NULL, fname + ": " + sdlreason());
    SDL_Surface *sf = SDL_ConvertSurface(t1, buf->format, buf->flags);
    SDL_FreeSurface(t1);
    if (sf == NULL) return NULL;
    SDL_SetColorKey(sf, SDL_SRCCOLORKEY, keyed);
    // A software surface in buf's format: written directly, without a lock.
    for (int y = 0; y < sf->h; y++)
        for (int x = 0; x < sf->w; x++)
            if (*pixel(sf, x, y) == keyed) *pixel(sf, x, y) = transparent;
    return sf;
}

SDL_Surface *mksurface(int w, int h) {
    SDL_PixelFormat *f = buf->format;
    SDL_Surface *sf =
        SDL_CreateRGBSurface(buf->flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    GAME_CHECK_SDL(sf != NULL);
    SDL_FillRect(sf, NULL, 0x000000FF);
    return sf;
}

SDL_Surface *clonesurface(SDL_Surface *sf) {
    GAME_CHECK(sf != NULL);
    SDL_Surface *copy = mksurface(sf->w, sf->h);
    SDL_UpperBlit(sf, NULL, copy, NULL);
    return copy;
}

void scalex(SDL_Surface *sf, int sx) {
    GAME_CHECK(sf != NULL);
    GAME_CHECK(sx >= 1 && sx <= 5);
    GAME_CHECK(sf->format->BitsPerPixel == 32);
    SDL_LockSurface(sf);
    int w = sf->w / sx, h = sf->h / sx;
    // Bottom-right first: every source pixel is read before a block covers it,
    // so no second surface is needed.
    for (int y = h - 1; y >= 0; y--) {
        for (int x = w - 1; x >= 0; x--) {
            Uint32 value = *pixel(sf, x, y);
            SDL_Rect block = {Sint16(x * sx), Sint16(y * sx), Uint16(sx), Uint16(sx)};
            SDL_FillRect(sf, &block, value);
        }
    }
    SDL_UnlockSurface(sf);
}

void qbprint(SDL_Surface *sf, int x, int y, const std::string &txt) {
    GAME_CHECK(sf != NULL);
    if (qbfont == NULL) return;
    int columns = qbfont->w / 8;
    if (columns < 1) return;
    int penx = x, peny = y;
    for (unsigned char c : txt) {
        if (c == '\n') {
            penx = x;
            peny += 8;
            continue;
        }
        // A glyph outside the sheet is clipped away by the blit; the pen moves on.
        SDL_Rect src = {Sint16(8 * (c % columns)), Sint16(8 * (c / columns)), 8, 8};
        SDL_Rect dst = {Sint16(penx), Sint16(peny), 0, 0};
        if (penx >= -8 && penx <= 32767 && peny >= -8 && peny <= 32767) SDL_UpperBlit(qbfont, &src, sf, &dst);
        penx += 8;
    }
}

Sint16 sat16(long long v) {
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return Sint16(v);
}

std::string join(const std::vector<std::string> &v, const std::string &sep) {
    std::string out;
    for (size_t i = 0; i < v.size(); i++) {
        if (i > 0) out += sep;
        out += v[i];
    }
    return out;
}

}  // namespace etc
