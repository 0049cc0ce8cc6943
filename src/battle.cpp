// Battle: combatants, spells, statistics box, exchange of blows, battle loop.
#include "battle.h"

#include <sstream>
#include <vector>

#include "etc.h"
#include "main.h"
#include "menus.h"

namespace battle {

// Built before the entry point in this order: the spells, then the names.
// "flame" stays first: a cast of it takes the spell at position 0.
static std::vector<Spell> spellslist = {{"flame", 1, 1, 2, 1}};
BattleStats player = {"player", 1, 1, 3, 0, 0, 0};
BattleStats enemy = {"blkslime", 1, 1, 1, 0, 0, 0};
int plxp = 0;

void rest(BattleStats &s) {
    s.hp = s.stm * 5;
    s.mp = s.intel * 5;
}

void statsbox(int x, int y) {
    std::ostringstream text;
    text << player.hp << "/" << player.stm * 5 << "\n"
         << "mp  " << player.mp << "\n"
         << "str " << player.str << "\n"
         << "stm " << player.stm << "\n"
         << "int " << player.intel << "\n";
    menus::txtbox({etc::sat16(x), etc::sat16(y), 50, 46}, text.str());
}

void exchange(int damage, int tag) {
    (void)tag;
    std::string name = enemy.name.substr(0, 9);
    menus::dialogue("you attack for\n" + std::to_string(damage) + " damage!");
    if ((long long)enemy.hp - damage <= 0) {
        enemy.hp = 0;
        menus::dialogue(name + " dies!");
        return;
    }
    enemy.hp = int((long long)enemy.hp - damage);
    menus::dialogue(name + " attacks\nfor " + std::to_string(enemy.str) + " damage!");
    if ((long long)player.hp - enemy.str <= 0) {
        player.hp = 0;
        menus::dialogue("you die.\nyou suck.");
        return;
    }
    player.hp = int((long long)player.hp - enemy.str);
}

namespace {

// The magic list until a cast or "back". A pick that is not "flame" casts
// the default spell, whose cost 0 is always covered.
void magic() {
    int total = player.str + player.intel + player.stm;
    std::vector<std::string> list;
    for (const Spell &s : spellslist)
        if (total >= s.minstats) list.push_back(s.name);
    list.push_back("back");
    for (;;) {
        Spell work = {"none", 0, 0, 0, 0};
        // Opened over buf as it is: the battle menu's last frame stays around it.
        std::string pick = menus::showlist({50, 90, 60, 36}, list);
        if (pick == "back") return;
        if (pick == "flame") work = spellslist[0];
        if (player.mp >= work.cost) {
            exchange(player.intel + 1, work.tag);
            player.mp -= work.cost;  // also when the cast ended the battle
            return;
        }
        menus::dialogue("not enough mana.");
    }
}

}  // namespace

void begin() {
    enemy.hp = enemy.stm * 5;
    enemy.mp = enemy.intel * 5;
    SDL_Surface *snap = menus::snapshot();
    for (;;) {
        SDL_UpperBlit(snap, NULL, buf, NULL);
        SDL_Rect outer = {30, 20, 100, 60}, inner = {31, 21, 98, 58};
        SDL_FillRect(buf, &outer, 0xFFFFFFFF);
        SDL_FillRect(buf, &inner, 0x000000FF);
        statsbox(100, 90);
        std::string choice = menus::showlist({10, 90, 60, 28}, {"fight", "magic", "flee"});
        if (choice == "flee") break;
        if (choice == "fight")
            exchange(player.str, 0);
        else if (choice == "magic")
            magic();
        if (player.hp == 0 || enemy.hp == 0) break;
    }
    if (enemy.hp == 0) {
        int xp = enemy.intel + enemy.str + enemy.stm;
        std::ostringstream text;
        text << "you gain " << xp << " xp";
        menus::dialogue(text.str());
        plxp += xp;
    }
    if (player.hp == 0) menus::dialogue("you die.");
    SDL_FreeSurface(snap);
}

}  // namespace battle
