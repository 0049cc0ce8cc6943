// Surfaces and bitmap-font text: the thin layer between the game and SDL's surfaces.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The one fatal check of the game, compiled into every build. On failure it
// prints the condition, the source path (e.g. "src/etc") and the line on
// standard error and exits with status 1. Used for broken invariants and for
// outside input (missing assets, malformed maps) alike.
#define GAME_CHECK(cond) ((cond) ? (void)0 : etc::fail(#cond, __FILE__, __LINE__, ""))

// The same, for a failed SDL call: the stop line also carries SDL's error text.
#define GAME_CHECK_SDL(cond) ((cond) ? (void)0 : etc::fail(#cond, __FILE__, __LINE__, "SDL: " + etc::sdlreason()))

// The same with a detail for the stop line, a std::string expression that is
// only worked out when the check fails. (Each macro names its condition
// itself: passed on to another macro, NULL would be spelled as it expands.)
#define GAME_CHECK_WHY(cond, why) ((cond) ? (void)0 : etc::fail(#cond, __FILE__, __LINE__, (why)))

namespace etc {

// Prints "check failed: <cond> in src/<file>:<line>", then " (<why>)" unless
// why is empty, on standard error, then exits with status 1.
[[noreturn]] void fail(const char *cond, const char *file, int line, const std::string &why);

// SDL's error text, or "no reason given" when SDL has none.
std::string sdlreason();

// Loads a BMP file into a new surface in buf's format; pure magenta becomes
// 0xFF00FF00 (transparent) and the colour key is set. The caller frees it.
// A file that cannot be read as a bitmap stops the program with "t1 != NULL",
// the file's name and SDL's reason; a failed conversion returns NULL.
SDL_Surface *loadbmp(const std::string &fname);

// A new w x h surface in buf's format, every pixel 0x000000FF. The caller frees it.
// Stops the program if SDL cannot create it.
SDL_Surface *mksurface(int w, int h);

// Copies sf (not null) onto a new opaque black surface of its size in buf's
// format; the caller frees it. sf is not changed.
SDL_Surface *clonesurface(SDL_Surface *sf);

// Enlarges the top-left (w / sx) x (h / sx) pixels of the 32-bit surface sf by
// sx (1 to 5) in place; the columns from (w / sx) * sx and the rows from
// (h / sx) * sx on keep their pixels.
void scalex(SDL_Surface *sf, int sx);

// Prints txt into sf with the 8 x 8 glyphs of qbfont, the first glyph's
// top-left corner at (x, y); '\n' returns to x and moves 8 pixels down.
void qbprint(SDL_Surface *sf, int x, int y, const std::string &txt);

// v clamped into SDL_Rect's signed 16-bit range. A clamped coordinate lies
// far outside every surface of the game, so a blit or fill there draws
// nothing instead of wrapping around onto a wrong place.
Sint16 sat16(long long v);

// The elements of v in order with sep between each two neighbours.
std::string join(const std::vector<std::string> &v, const std::string &sep);

}  // namespace etc
