// Test support: real SDL on the dummy video driver, frames driven one by one.
//
// The test executable is linked with --wrap=SDL_Flip,--wrap=SDL_Delay: every
// SDL_Flip of the game counts a frame and calls the test's frame hook, and
// SDL_Delay returns at once, so a modal loop runs as fast as it can while a
// test pushes events after frame k or looks at buf and the window.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace tsupport {

extern int frames;                     // SDL_Flip calls since the last reset()
extern std::vector<Uint32> delays;     // the arguments of every SDL_Delay since reset()
extern std::function<void(int)> onframe;  // called after each flip with the frame number (from 1)

// SDL on the dummy drivers, the 640 x 480 x 32 window and buf as start-up
// makes them. Idempotent: the first call sets up, later calls do nothing.
void video();

// video(), then the three sheets as init loads them (no world).
void sheets();

// sheets(), then the menus' and the world's set-up: the game as it stands
// right before the main loop.
void startgame();

// Puts every global of the game back as it is before start-up (empty map,
// sprites, inventory, the combatants' initial records, viewport), clears
// the event queue, the frame counter, the delays and the frame hook.
void reset();

// Pushes one event onto SDL's queue.
void key(SDLKey sym, bool down = true);
void press(SDLKey sym);  // key-down then key-up
void quit();

// Reads the text printed with the font at (x, y) of surface sf (buf by
// default), n glyph cells along one line: each 8 x 8 cell is matched against
// the opaque mask of every glyph of qbfont, counting white pixels of sf as
// glyph pixels. Unknown cells read '?'. Independent of the glyphs' shapes.
std::string readtext(int x, int y, int n, SDL_Surface *sf = nullptr);

// Reads `rows` lines of n cells from (x, y), one line every 8 pixels,
// joined with '\n', trailing blanks of each line removed.
std::string readlines(int x, int y, int n, int rows, SDL_Surface *sf = nullptr);

// Pixel (x, y) of a 32-bit surface (buf by default).
Uint32 px(int x, int y, SDL_Surface *sf = nullptr);

// Sets pixel (x, y) of a 32-bit surface to v.
void setpx(SDL_Surface *sf, int x, int y, Uint32 v);

// Every pixel of a 32-bit surface, row by row.
std::vector<Uint32> pixels(SDL_Surface *sf);

// a and b differ by at most one in every channel: per-pixel-alpha blits of
// opaque pixels may come out one higher per channel.
bool near(Uint32 a, Uint32 b);

// Fills a 32-bit surface (buf by default) with opaque colours, a different
// one at every pixel, none of them white or the boxes' blue: any stray write
// shows, and text printed over it still reads back.
void paintpattern(SDL_Surface *sf = nullptr);

// The text in the dialogue box: four lines of 17 cells from (13, 103), the
// fourth read short of the waiting marker's cells; blank lines at the end
// dropped.
std::string dialoguetext();

// The marker of a dialogue waiting for Space stands in the box's corner (its
// first frames at y 131; at y 132 the cell also takes in the box's bottom frame).
bool marker();

// This test process's temporary folder, made on first use below $TMPDIR (or
// /tmp) and removed at exit; a death test's child shares its parent's.
std::string testdir();

// Writes a file into testdir() and returns its path.
std::string tempfile(const std::string &name, const std::string &content);

// The exit of an orderly stop: a normal exit with a nonzero status.
bool stopped(int status);

// s with every character that the death tests' extended regex would read as
// an operator escaped.
std::string quote(const std::string &s);

// A regex for the stop line of a failed check: "check failed: <condition> in
// src/<file>:<line>", optionally followed by " (<detail>)", then the end of
// the line. file is the source path without its extension, e.g. "etc".
std::string stopline(const std::string &condition, const std::string &file);

// The same with exactly " (<why>)" after the line number.
std::string stopline(const std::string &condition, const std::string &file, const std::string &why);

}  // namespace tsupport
