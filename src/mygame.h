// Game content: the built-in world and the scripts of its named sprites.
#pragma once

#include <string>

#include "gmap.h"

namespace mygame {

// Builds the world once at start-up: loads the built-in grid, appends the
// hero, the enemies and the hidden potions, and refills the hero. Needs the
// walker sheet guy. Returns 0.
int init();

// Runs the script of spr by its whole name: doors open, stairs refuse,
// potions go into the inventory, enemies speak and fight. txt is not read.
// Returns 1 when the name has a script, 0 for NULL or a name without one.
// A script may remove spr; the pointer is invalid afterwards. The hero's
// fall ends the process with status 0.
int action(const std::string &txt, gmap::Sprite *spr);

}  // namespace mygame
