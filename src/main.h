// The game shell: entry, start-up, main loop, walking, camera and presentation.
#pragma once

#include <SDL.h>

// The shell's surfaces: NULL until start-up sets them, never replaced or freed.
extern SDL_Surface *buf;      // the 160 x 144 frame buffer, 32 bits, 0xRRGGBBAA
extern SDL_Surface *qbfont;   // 8 x 8 font sheet, glyph number = character code
extern SDL_Surface *guy;      // walking figures: 16 x 18 frames, row of direction d at y = 18 d
extern SDL_Surface *tileset;  // 16 x 16 tiles, tile n >= 1 is cell n - 1 row by row

// The program's entry, called by the platform's main. Returns 0 after the
// window has been closed.
extern "C" int SDL_main(int argc, char *argv[]);

// Loads the three sheets, then sets up the menus and the world. Returns 0.
int init();

// Runs the game until the window is closed. Returns 0.
int mainloop();

// Turns the hero to direction d (0 up, 1 right, 2 down, 3 left) and, unless
// the tile there is blocked, walks it one tile in 16 presented frames.
void walk2(int d);

// Runs the script of the first sprite other than the hero on the tile in
// direction d of the hero (any other d: the hero's own tile). Returns the
// script's result, 0 when no sprite stands there.
int action2(int d);

// Repaints the scene into buf: background, map and sprites, title.
void paint1();

// Presents buf three times enlarged in the window, then waits 16 ms.
void flip3x();

// The camera: places the viewport so that the hero stands at (71, 64) of buf.
void recenter();

// Moves the viewport one pixel in direction d; other values change nothing.
void walk3(int d);
