// A scripted player for the modal loops: it answers every dialogue with Space
// and every list chooser with the next planned entry, frame by frame, and
// records what was shown; and the fixture those tests start from. Used by the
// battle, pause menu, script and playthrough tests.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "battle.h"
#include "main.h"
#include "support.h"

namespace driver {

// The game's list boxes.
const SDL_Rect itemsbox = {57, 10, 100, 120};
const SDL_Rect pausebox = {2, 10, 52, 29};
const SDL_Rect magicbox = {50, 90, 60, 36};
const SDL_Rect battlebox = {10, 90, 60, 28};

const Uint32 white = 0xFFFFFFFF;
const Uint32 blue = 0x0000AAFF;

inline bool samebox(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A list as it stands in buf: its box, its entries, the cursor's line.
struct Shown {
    SDL_Rect box;
    std::vector<std::string> entries;
    int cursor;
};

// Reads the list in box r, if its frame and a cursor are drawn there.
inline bool readlist(const SDL_Rect &r, Shown &out) {
    if (tsupport::px(r.x, r.y) != white || tsupport::px(r.x + r.w - 1, r.y + r.h - 1) != white) return false;
    out = {r, {}, -1};
    int lines = (r.h - 4) / 8, cells = (r.w - 4) / 8 - 1;
    for (int k = 0; k < lines; k++) {
        int y = r.y + 3 + 8 * k;
        std::string entry = tsupport::readlines(r.x + 11, y, cells, 1);
        if (entry.empty()) break;
        if (tsupport::readtext(r.x + 3, y, 1) == "\x10") out.cursor = k;
        out.entries.push_back(entry);
    }
    return out.cursor >= 0;
}

// The topmost list on screen: the items list lies over the pause menu, the
// magic list over the battle menu.
inline bool topmostlist(Shown &out) {
    for (const SDL_Rect &r : {itemsbox, pausebox, magicbox, battlebox})
        if (readlist(r, out)) return true;
    return false;
}

// Steps, consumed in order:
//   "name"    pick the first entry of that text in the next list;
//   "#k"      pick line k of the next list;
//   "<quit>"  answer the next list with a quit event;
//   ">..."    a command for the main loop, handed to onidle's owner (see below);
//   "!..."    handed to oncheck as soon as it comes to the front.
// A dialogue is always answered with Space once its marker shows. A list is
// taken as open once buf has stayed the same for three frames: a dialogue
// still revealing changes it every frame, and an older list box may still
// stand under the one that is open.
class Player {
   public:
    std::deque<std::string> steps;
    std::vector<std::string> said;                   // every dialogue answered, as shown
    std::vector<Shown> lists;                        // every list answered, as shown before the answer
    std::vector<std::string> errors;                 // plan and screen out of step
    std::function<void(const std::string &)> onsay;  // a dialogue waits, before its Space
    std::function<void(const Shown &)> onlist;       // a list waits, before its answer
    std::function<void()> onidle;                    // a still frame without dialogue or list
    std::function<void(const std::string &)> oncheck;
    std::function<void(int)> everyframe;

    void start() {
        tsupport::onframe = [this](int n) { frame(n); };
    }

    // "" when every step was used and nothing went wrong.
    std::string problems() const {
        std::string out;
        for (const std::string &e : errors) out += e + "; ";
        for (const std::string &s : steps) out += "unused step " + s + "; ";
        return out;
    }

    // Called by onidle's owner when it has pushed a main-loop command.
    void busy() { still = 0; }

   private:
    enum { none, dialogue, list } pending = none;
    SDL_Rect pendingbox = {0, 0, 0, 0};
    int pendingline = 0;
    unsigned long long last = 0;
    int still = 0;

    static unsigned long long hashbuf() {
        unsigned long long h = 1469598103934665603ULL;
        for (int y = 0; y < buf->h; y++) {
            const Uint8 *row = static_cast<const Uint8 *>(buf->pixels) + y * buf->pitch;
            for (int i = 0; i < 4 * buf->w; i++) h = (h ^ row[i]) * 1099511628211ULL;
        }
        return h;
    }

    void frame(int n) {
        if (everyframe) everyframe(n);
        while (!steps.empty() && steps.front()[0] == '!') {
            std::string s = steps.front();
            steps.pop_front();
            if (oncheck) oncheck(s);
        }
        unsigned long long h = hashbuf();
        bool same = h == last;
        last = h;
        if (pending != none) {
            // The answered loop's last frame.
            if (pending == list &&
                tsupport::readtext(pendingbox.x + 3, pendingbox.y + 3 + 8 * pendingline, 1) != "\x10")
                errors.push_back("cursor not on line " + std::to_string(pendingline) + " when chosen");
            pending = none;
            still = 0;
            return;
        }
        still = same ? still + 1 : 0;
        if (tsupport::marker()) {
            std::string text = tsupport::dialoguetext();
            said.push_back(text);
            if (onsay) onsay(text);
            tsupport::press(SDLK_SPACE);
            pending = dialogue;
            return;
        }
        if (still < 2) return;
        Shown shown;
        if (topmostlist(shown)) {
            answer(shown);
            return;
        }
        if (onidle) onidle();
    }

    void answer(const Shown &shown) {
        lists.push_back(shown);
        if (onlist) onlist(shown);
        int want = int(shown.entries.size()) - 1;
        std::string step = steps.empty() ? "" : steps.front();
        if (step == "<quit>") {
            steps.pop_front();
            tsupport::quit();
            return;
        }
        if (step.empty() || step[0] == '>') {
            errors.push_back("unplanned list at " + std::to_string(shown.box.x) + "," + std::to_string(shown.box.y));
        } else {
            steps.pop_front();
            if (step[0] == '#') {
                want = std::stoi(step.substr(1));
            } else {
                auto at = std::find(shown.entries.begin(), shown.entries.end(), step);
                if (at == shown.entries.end())
                    errors.push_back("no entry " + step);
                else
                    want = int(at - shown.entries.begin());
            }
        }
        for (int i = shown.cursor; i < want; i++) tsupport::press(SDLK_DOWN);
        for (int i = shown.cursor; i > want; i--) tsupport::press(SDLK_UP);
        tsupport::press(SDLK_SPACE);
        pending = list;
        pendingbox = shown.box;
        pendingline = want;
    }
};

// The start of a test that plays the modal loops: the game's globals as
// before start-up, the sheets loaded, the hero rested (15 hp, 5 mp) and a
// fresh player p. Calling SetUp() again starts over (p itself stays).
class Fixture : public ::testing::Test {
   protected:
    Player p;

    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
        battle::rest(battle::player);
    }
};

}  // namespace driver
