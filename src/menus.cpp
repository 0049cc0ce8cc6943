// Menus and dialogue: text box, dialogue, list chooser, pause menu, inventory.
#include "menus.h"

#include <algorithm>
#include <cstdlib>

#include "battle.h"
#include "etc.h"
#include "main.h"

namespace menus {

std::vector<std::string> items;
int textspeed = 1;

namespace {

const Uint32 white = 0xFFFFFFFF;
const Uint32 blue = 0x0000AAFF;
const SDL_Rect dialoguebox = {10, 100, 140, 40};

void usepotions();

}  // namespace

int init() { return 0; }

SDL_Surface *snapshot() {
    SDL_Surface *snap = etc::clonesurface(buf);
    // Without the alpha flag a restore is a plain copy: a blended blit of
    // opaque pixels can come out one higher in a channel.
    SDL_SetAlpha(snap, 0, SDL_ALPHA_OPAQUE);
    return snap;
}

void txtbox(SDL_Rect r, const std::string &txt) {
    SDL_Rect outer = r;
    SDL_FillRect(buf, &outer, white);
    // A box too small for an inside, or whose inside would begin past the
    // 16-bit range, is drawn as frame only, never with a wrapped size.
    if (r.w >= 3 && r.h >= 3 && r.x < 32767 && r.y < 32767) {
        SDL_Rect inner = {Sint16(r.x + 1), Sint16(r.y + 1), Uint16(r.w - 2), Uint16(r.h - 2)};
        SDL_FillRect(buf, &inner, blue);
    }
    etc::qbprint(buf, r.x + 3, r.y + 3, txt.substr(0, txt.find('\0')));
}

void dialogue(const std::string &txt) {
    GAME_CHECK(textspeed >= 1);
    enum { revealing, waiting, done } phase = revealing;
    std::string shown;
    int counter = 0;  // one counter serves the reveal and then the marker
    for (;;) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) std::exit(0);
            // Only a Space taken while waiting counts: the reveal cannot be
            // skipped. Everything else, releases included, is dropped here
            // and never reaches the main loop.
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_SPACE && phase == waiting) phase = done;
        }
        if (phase == revealing) {
            counter = (counter + 1) % textspeed;
            if (counter == 0) {
                if (shown == txt)
                    phase = waiting;
                else
                    shown += txt[shown.size()];
            }
        }
        txtbox(dialoguebox, shown);
        if (phase == waiting) {
            counter = (counter + 1) % 60;
            etc::qbprint(buf, 139, 131 + counter / 30, std::string(1, char(31)));
        }
        flip3x();
        if (phase == done) return;
    }
}

std::string showlist(SDL_Rect r, const std::vector<std::string> &list) {
    if (list.empty()) return "";
    SDL_Surface *snap = snapshot();
    int last = int(list.size()) - 1;
    int cursor = 0;
    bool chosen = false;
    while (!chosen) {
        SDL_Event ev;
        // The whole queue is handled even after Space: a Down behind it still counts.
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                SDL_FreeSurface(snap);
                std::exit(0);
            }
            if (ev.type != SDL_KEYDOWN) continue;
            if (ev.key.keysym.sym == SDLK_UP) cursor = std::max(cursor - 1, 0);
            if (ev.key.keysym.sym == SDLK_DOWN) cursor = std::min(cursor + 1, last);
            if (ev.key.keysym.sym == SDLK_SPACE) chosen = true;
        }
        SDL_UpperBlit(snap, NULL, buf, NULL);
        std::string text;
        for (int i = 0; i <= last; i++) {
            text += i == cursor ? char(16) : ' ';
            text += list[i];
            text += '\n';
        }
        txtbox(r, text);
        flip3x();
    }
    SDL_FreeSurface(snap);
    return list[cursor];
}

void showinv() {
    for (;;) {
        paint1();
        battle::statsbox(105, 10);
        std::string choice = showlist({2, 10, 52, 29}, {"items", "quit", "back"});
        if (choice == "back") return;
        if (choice == "quit") std::exit(0);
        if (choice == "items") usepotions();
    }
}

namespace {

// The inventory list, repeated until "back". A potion restores the smaller
// of 5 and what is missing to the maximum, then is used up.
void usepotions() {
    for (;;) {
        std::vector<std::string> list = items;
        list.push_back("back");
        std::string choice = showlist({57, 10, 100, 120}, list);
        if (choice == "back") return;
        battle::BattleStats &p = battle::player;
        int gain;
        if (choice == "h-potion") {
            gain = std::min(p.stm * 5 - p.hp, 5);
            p.hp += gain;
            dialogue("you recover " + std::to_string(gain) + " hp!");
        } else if (choice == "m-potion") {
            gain = std::min(p.intel * 5 - p.mp, 5);
            p.mp += gain;
            dialogue("you recover " + std::to_string(gain) + " mp!");
        } else {
            continue;
        }
        auto used = std::find(items.begin(), items.end(), choice);
        if (used != items.end()) items.erase(used);
    }
}

}  // namespace

}  // namespace menus
