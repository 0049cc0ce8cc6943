// Process entry of the game executable: SDL 1.2 does not rename main here,
// so a plain main hands over to the game's entry.
#include "main.h"

int main(int argc, char *argv[]) { return SDL_main(argc, argv); }
