// Battle: the combatants, the spells, the statistics box, one exchange of
// blows and the battle loop.
#pragma once

#include <string>

namespace battle {

// One combatant. Maximum hit points are stm * 5, maximum magic points
// intel * 5; only hp and mp change in play, and a fallen combatant's hp is
// exactly 0.
struct BattleStats {
    std::string name;
    int str;    // the damage of a blow
    int intel;  // a spell deals intel + 1
    int stm;
    int spare;  // nothing reads or writes it
    int hp;
    int mp;
};

// One spell of the magic list.
struct Spell {
    std::string name;
    int minstats;  // offered when the hero's str + intel + stm reaches it
    int spare;
    int cost;  // magic points a cast needs and spends
    int tag;   // handed to exchange, which does not read it
};

extern BattleStats player;  // the hero; potions and blows change hp and mp
extern BattleStats enemy;   // every enemy fights as this one; refilled by each battle
extern int plxp;            // the hero's experience; only grows, nothing reads it

// Sets s.hp to s.stm * 5 and s.mp to s.intel * 5, whatever they held.
void rest(BattleStats &s);

// Draws the hero's statistics box (50 x 46) into buf at (x, y).
void statsbox(int x, int y);

// One exchange: the hero strikes the enemy for damage, an enemy that
// survives strikes back with its str. Every blow is announced in a dialogue;
// hp never goes below 0. tag is not read.
void exchange(int damage, int tag);

// A whole battle of the hero against enemy over the picture in buf, with
// fight / magic / flee menus. Afterwards player.hp is 0 if the hero fell,
// else enemy.hp is 0 if the enemy fell; both nonzero after a flight.
void begin();

}  // namespace battle
