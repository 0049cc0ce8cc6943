// Menus and dialogue: the framed text box, the dialogue, the list chooser,
// the pause menu and the inventory.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace menus {

extern std::vector<std::string> items;  // the inventory by name, in the order found; scripts append
extern int textspeed;                   // frames per revealed character of a dialogue; 1, never written

// The menus' start-up hook: nothing to set up. Returns 0.
int init();

// A copy of buf (etc::clonesurface) that SDL_UpperBlit onto buf restores
// exactly. The caller frees it.
SDL_Surface *snapshot();

// Draws a box into buf: a one-pixel white frame around 0x0000AAFF, and txt
// (up to a first NUL) from (x + 3, y + 3). A box narrower or lower than 3
// pixels is all frame. Presents nothing.
void txtbox(SDL_Rect r, const std::string &txt);

// Shows txt in the box {10, 100, 140, 40}, one character every textspeed
// frames, then a bobbing marker until Space. Returns with the box, complete
// text and no marker, left in buf. A quit event ends the process (status 0).
void dialogue(const std::string &txt);

// Lets the player pick an entry of list in box r with Up, Down and Space,
// over the picture buf held at the call. Returns a copy of the chosen entry
// and leaves the last frame, box included, in buf. An empty list returns ""
// at once. A quit event ends the process (status 0).
std::string showlist(SDL_Rect r, const std::vector<std::string> &list);

// The pause menu: the hero's statistics, "items" (the inventory, where a
// potion is used up), "quit" (ends the process, status 0) and "back".
void showinv();

}  // namespace menus
