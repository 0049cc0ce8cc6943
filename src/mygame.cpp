// Game content: the built-in world grid, its sprites, and what each of them does.
#include "mygame.h"

#include <cstdlib>
#include <vector>

#include "battle.h"
#include "main.h"
#include "menus.h"

namespace mygame {

namespace {

const char *const world[] = {
    "############",  //  0  the hall of the evil king
    "#..##..##..#",  //
    "#..........#",  //
    "#..........#",  //
    "#####DD#####",  //  4
    "T,,,,,,,,,,T",  //
    "T,,,,,,,,,,T",  //
    "##D##TTTTTTT",  //  7
    "#...#TTTTTTT",  //  8  the woodcutter's brother
    "#....,,,,,,T",  //
    "#####T,,,,,T",  // 10
    "TTTTT,,,,,,T",  //     the forest
    "T,,,,,,,,,,T",  //
    "T,,,,,,,,,,T",  //
    "T,,TT,,TT,TT",  //
    "TTTTT,,TTTTT",  // 15
    "TTTTT,TTTTTT",  //     the passage
    "TTTTT,TTTTTT",  //
    "TTTTT,TTTTTT",  //
    "TTTTT,,TTTTT",  //
    "TTTTT,,TTTTT",  // 20
    "T,,TT,,TT,TT",  //
    "T,,,,,,,,,,T",  //
    "T,,,,,,,,,,T",  //
    "T,,,##,,,,,T",  //
    "#####DD#####",  // 25
    "#.....##...#",  //     the guard room
    "#..........#",  //
    "#####..#####",  //
    "#/..##.#..|#",  //     the hero's cell
    "#..........#",  // 30
    "############",  //
};

// A placed sprite: x in map pixels, y counted as (height - k) tiles from the
// top so that the placement follows the bottom of the map.
struct Placement {
    const char *name;
    int x;
    int k;
    bool figure;  // a walking figure (drawn, blocking) or an invisible potion
};

const Placement placements[] = {
    {"guy", 80, 2, true},       {"secret1", 16, 6, false},  {"enemy1", 96, 3, true},
    {"enemy1", 80, 6, true},    {"secret1", 16, 11, false}, {"enemy2", 80, 15, true},
    {"secret2", 96, 17, false}, {"secret2", 16, 18, false}, {"secret1", 160, 23, false},
    {"enemy3", 32, 24, true},   {"secret1", 16, 31, false}, {"secret2", 160, 31, false},
    {"enemy4", 96, 31, true},
};

// Opens the door cell under a "door1" trigger in the tile and collision
// layers. A cell that the current map does not hold in both layers (a map
// loaded after the world) is left alone; the trigger goes either way.
void opendoor(gmap::Sprite *spr) {
    int col = spr->pos.x / 16, row = spr->pos.y / 16;
    if (col >= 0 && row >= 0 && col < gmap::width && row < gmap::height && gmap::tilemap.size() >= 2) {
        unsigned long long index = (unsigned long long)row * gmap::width + col;
        if (index < gmap::tilemap[0].size() && index < gmap::tilemap[1].size()) {
            gmap::tilemap[0][index] = 0;
            gmap::tilemap[1][index] = 0;
        }
    }
    gmap::delsprite(spr);
}

// The enemy's lines, then the battle over a freshly painted scene.
void fight(gmap::Sprite *spr, const std::vector<std::string> &lines) {
    for (const std::string &line : lines) menus::dialogue(line);
    paint1();
    battle::begin();
    if (battle::player.hp == 0) std::exit(0);
    if (battle::enemy.hp != 0) return;  // the hero fled: the enemy stays
    gmap::delsprite(spr);
}

void finditem(gmap::Sprite *spr, const std::string &item) {
    menus::dialogue("You found a\n" + item + "!");
    menus::items.push_back(item);
    gmap::delsprite(spr);
}

}  // namespace

int init() {
    gmap::loadascii(std::vector<std::string>(std::begin(world), std::end(world)));
    int h = gmap::height;
    SDL_Surface *figure = guy;
    for (const Placement &p : placements) {
        gmap::Sprite s = {p.name,
                          {Sint16(p.x), Sint16((h - p.k) * 16), 16, 16},
                          {0, 0, 0, 0},
                          p.figure ? figure : NULL};
        if (p.figure) s.src = {16, 36, 16, 18};  // standing, facing down
        gmap::spritelist.push_back(s);
    }
    battle::rest(battle::player);
    return 0;
}

int action(const std::string &txt, gmap::Sprite *spr) {
    (void)txt;
    if (spr == NULL) return 0;
    const std::string name = spr->name;  // a copy: the script may remove spr
    if (name == "door1") {
        opendoor(spr);
    } else if (name == "stairup1" || name == "stairdown1") {
        menus::dialogue("the way is\nblocked.");
    } else if (name == "enemy1") {
        fight(spr, {"Halt! Return to\nyour cell or die!"});
    } else if (name == "enemy2") {
        fight(spr, {"What are you\ndoing in my\nforest?"});
    } else if (name == "enemy3") {
        fight(spr, {"Where is my\nbrother, the\nwoodcutter?", "I will avenge\nhim!"});
    } else if (name == "enemy4") {
        fight(spr, {"I am the evil\nking!", "It was I who\ncaptured you and\nate your child!", "Prepare to be\neaten!"});
    } else if (name == "secret1") {
        finditem(spr, "h-potion");
    } else if (name == "secret2") {
        finditem(spr, "m-potion");
    } else {
        return 0;
    }
    return 1;
}

}  // namespace mygame
