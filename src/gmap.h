// Tile map and sprites: the layered map, the named sprites, the viewport,
// collision, painting and the two map loaders.
#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <vector>

namespace gmap {

// A named thing on the map. Trigger sprites (doors, stairs, hidden items)
// have no image: they are neither drawn nor blocking.
struct Sprite {
    std::string name;    // key of the scripts and lookups; not unique; the hero is "guy"
    SDL_Rect pos;        // map pixel of the top-left corner, and the 16 x 16 footprint
    SDL_Rect src;        // frame within image (16 x 18 for walking figures); all 0 in a trigger
    SDL_Surface *image;  // sheet the frame comes from (not owned), or NULL
};

// What gettile gives for one cell: the rectangle of its tile in the sheet.
struct Tile {
    SDL_Rect src;
    SDL_Surface *image;  // tileset, or NULL where there is no tile
};

// Each layer is row-major: the cell of tile (x, y) is element y * width + x.
// The last layer is the collision layer (a cell >= 1 blocks); the others hold
// tile numbers (0 none, n >= 1 tile n). A layer may hold fewer cells than
// width * height (the XML loader stores what it reads): every reader takes a
// missing cell as 0.
extern std::vector<std::vector<int>> tilemap;
extern int layers;                    // number of layers in tilemap; set only by the loaders
extern int width;                     // map width in tiles; set only by the loaders
extern int height;                    // map height in tiles; set only by the loaders
extern std::list<Sprite> spritelist;  // drawing order; first match wins in every lookup
extern SDL_Rect viewport;             // the view in map pixels, 160 x 144; the camera moves x and y

// 1 when tile (x, y) is outside the map, blocked in the collision layer or
// holds a sprite with an image; 0 when it is free. A map without layers blocks
// everywhere.
int collide(int x, int y);

// The first sprite named name, or NULL. The pointer stays valid until the
// sprite is removed with delsprite.
Sprite *getsprite(const std::string &name);

// Removes the sprite that lies at address s (identity, not name); an address
// of no sprite changes nothing. Its image is not freed.
void delsprite(const Sprite *s);

// 1 when cell (x, y) of layer l lies outside the map, else 0.
int bounds(int l, int x, int y);

// The tile that cell (x, y) of layer l shows; the all-zero record outside the
// map and for the value 0.
Tile gettile(int l, int x, int y);

// Draws the tiles of every layer but the last and then the sprites, as seen
// from the viewport, into buf (tileset and buf must exist).
void paint();

// Loads a character grid (rows of equal length, top row first) as a tile
// layer and a collision layer, and appends a trigger sprite for each door and
// stair cell. Stops the program on no rows, an empty first row, a row of
// another length, or a grid of more than 2048 tiles across or down. Returns 0.
int loadascii(const std::vector<std::string> &ascmap);

// The same from a text file with one row per line (LF or CR LF). Stops the
// program if the file cannot be opened or read. Returns 0.
int loadascii(const std::string &fname);

// Loads an XML map file with CSV layers (searched as text, not parsed): the
// first width="..." and height="...", one layer per <data encoding="csv">
// block. Stops the program if the file cannot be opened or read. Prints
// "map load OK:  w,h,layers". Returns 0.
int loadmap(const std::string &fname);

}  // namespace gmap
