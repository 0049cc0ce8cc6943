// One whole game through the real main loop, from start-up past every door,
// potion and enemy to the evil king's fall, then "quit" from the pause menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle.h"
#include "driver.h"
#include "gmap.h"
#include "main.h"
#include "menus.h"
#include "support.h"

namespace {

// The route as driver steps: ">U" walks one tile up (">D", ">L", ">R" alike),
// ">fU" faces up without moving, ">sp" presses Space, ">i" opens the pause
// menu; plain names are the entries picked in the lists that open.
class Route {
   public:
    std::vector<std::string> steps;

    Route &go(char d, int n = 1) {
        for (int i = 0; i < n; i++) steps.push_back(std::string(">") + d);
        return *this;
    }
    Route &face(char d) { return add({std::string(">f") + d}); }
    Route &space() { return add({">sp"}); }
    Route &pause() { return add({">i"}); }
    Route &add(const std::vector<std::string> &s) {
        steps.insert(steps.end(), s.begin(), s.end());
        return *this;
    }
};

const std::vector<std::string> fightfive = {"fight", "fight", "fight", "fight", "fight"};
const std::vector<std::string> twoflames = {"magic", "flame", "magic", "flame", "fight"};

// Read from the world grid: the hero starts at (5, 30) in the cell whose one
// way out, (6, 29), the first guard holds. 15 hit points do not last five
// enemies at 4 each, so two fights are won with two flames (2 hit points
// each) and h-potions are drunk on the way.
Route route() {
    Route r;
    r.go('R', 5).go('U');                                  // onto the stair at (10, 29): "the way is blocked."
    r.go('D').go('L', 4).face('U').space();                // the first guard at (6, 29)
    r.add(fightfive);                                      // 15 -> 11
    r.go('U', 3).go('L', 5).go('U');                       // h-potion at (1, 26)
    r.go('R', 3).face('R').space();                        // the second guard at (5, 26)
    r.add(twoflames);                                      // 11 -> 9, mp 5 -> 1
    r.pause().add({"items", "h-potion", "back", "back"});  // 9 -> 14
    r.go('R').face('U').space();                           // door (5, 25) from (5, 26)
    r.go('U').face('R').space();                           // door (6, 25) from inside (5, 25)
    r.go('R').go('U', 2).go('L', 5).go('U', 2);            // h-potion at (1, 21)
    r.go('D').go('R', 4).go('U', 4).face('U').space();     // the forest guard at (5, 17)
    r.add({"fight", "flee"});                              // 14 -> 13, the guard stays
    r.space().add(fightfive);                              // a fresh battle: 13 -> 9
    r.go('U', 3).go('R');                                  // m-potion at (6, 15)
    r.go('U', 2).go('L', 5).go('D');                       // m-potion at (1, 14)
    r.go('U').go('R', 9).go('U', 4);                       // h-potion at (10, 9)
    r.pause().add({"items", "m-potion", "h-potion", "back", "back"});  // mp 1 -> 5, 9 -> 14
    r.go('L', 8).face('U').space();                                    // the woodcutter's brother at (2, 8)
    r.add(twoflames);                                                  // 14 -> 12, mp 5 -> 1
    r.go('U').face('U').space();                                       // door (2, 7)
    r.go('U', 3).go('R', 3).face('U').space();                         // door (5, 4)
    r.go('R').face('U').space();                                       // door (6, 4)
    r.go('U', 3).go('L', 5).go('U');                                   // h-potion at (1, 1)
    r.go('D').go('R', 9).go('U');                                      // m-potion at (10, 1)
    r.go('D').go('L', 4).face('U').space();                            // the evil king at (6, 1)
    r.add({"magic", "back"}).add(fightfive);                           // "back" costs no turn: 12 -> 8
    r.pause().add({"!done", "quit"});
    return r;
}

const std::vector<std::string> scripttexts = {
    "the way is\nblocked.",
    "Halt! Return to\nyour cell or die!",
    "You found a\nh-potion!",
    "Halt! Return to\nyour cell or die!",
    "you recover 5 hp!",
    "You found a\nh-potion!",
    "What are you\ndoing in my\nforest?",
    "What are you\ndoing in my\nforest?",
    "You found a\nm-potion!",
    "You found a\nm-potion!",
    "You found a\nh-potion!",
    "you recover 4 mp!",
    "you recover 5 hp!",
    "Where is my\nbrother, the\nwoodcutter?",
    "I will avenge\nhim!",
    "You found a\nh-potion!",
    "You found a\nm-potion!",
    "I am the evil\nking!",
    "It was I who\ncaptured you and\nate your child!",
    "Prepare to be\neaten!",
};

// The hero's hp / mp when each enemy's first line shows, and hp when each
// won battle's experience shows.
const std::vector<std::string> atmeeting = {"15/5", "11/5", "14/1", "13/1", "14/5", "12/1"};
const std::vector<int> atvictory = {11, 9, 9, 12, 8};

// The items lists of the two pauses, as shown.
const std::vector<std::vector<std::string>> itemlists = {
    {"h-potion", "back"},
    {"back"},
    {"h-potion", "m-potion", "m-potion", "h-potion", "back"},
    {"h-potion", "m-potion", "h-potion", "back"},
    {"m-potion", "h-potion", "back"},
};

bool isbattletext(const std::string &t) {
    return t.rfind("you attack for\n", 0) == 0 || t.rfind("blkslime ", 0) == 0 || t.rfind("you gain ", 0) == 0;
}

std::string joined(const std::vector<std::string> &v) {
    std::string out;
    for (const std::string &s : v) out += (out.empty() ? "" : ",") + s;
    return out;
}

[[noreturn]] void fail(const std::string &why) {
    gmap::Sprite *hero = gmap::getsprite("guy");
    std::fprintf(stderr, "playthrough failed: %s (hero at %d,%d)\n", why.c_str(), hero ? hero->pos.x / 16 : -1,
                 hero ? hero->pos.y / 16 : -1);
    std::exit(3);
}

// Runs in the death test's child: drives the main loop until "quit" ends the
// process, checking as it goes; a failed check exits with status 3.
void play() {
    // The lookups' lines go to standard error, in order with ours.
    std::fflush(stdout);
    dup2(2, 1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    tsupport::reset();
    tsupport::startgame();
    driver::Player p;
    Route r = route();
    p.steps.assign(r.steps.begin(), r.steps.end());

    int ex = 5, ey = 30;  // where the hero should stand
    SDLKey release = SDLK_UNKNOWN;
    p.everyframe = [&](int) {
        // A walk key is released on the step's first frame, so one tile is walked.
        if (release != SDLK_UNKNOWN) tsupport::key(release, false);
        release = SDLK_UNKNOWN;
    };

    std::vector<std::string> meetings;
    std::vector<int> victories;
    p.onsay = [&](const std::string &text) {
        static const std::vector<std::string> firstlines = {
            "Halt! Return to\nyour cell or die!", "What are you\ndoing in my\nforest?",
            "Where is my\nbrother, the\nwoodcutter?", "I am the evil\nking!"};
        if (std::find(firstlines.begin(), firstlines.end(), text) != firstlines.end())
            meetings.push_back(std::to_string(battle::player.hp) + "/" + std::to_string(battle::player.mp));
        if (text == "you gain 3 xp") victories.push_back(battle::player.hp);
    };

    p.onidle = [&] {
        if (!p.errors.empty()) fail(p.problems());
        if (p.steps.empty() || p.steps.front()[0] != '>')
            fail("the main loop is idle, the plan expects " + (p.steps.empty() ? "nothing" : p.steps.front()));
        gmap::Sprite *hero = gmap::getsprite("guy");
        if (hero->pos.x != 16 * ex || hero->pos.y != 16 * ey)
            fail("expected at " + std::to_string(ex) + "," + std::to_string(ey));
        std::string cmd = p.steps.front().substr(1);
        p.steps.pop_front();
        static const std::string dirs = "URDL";
        static const SDLKey keys[] = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};
        if (cmd == "sp") {
            tsupport::press(SDLK_SPACE);
        } else if (cmd == "i") {
            tsupport::press(SDLK_i);
        } else if (cmd[0] == 'f') {
            tsupport::press(keys[dirs.find(cmd[1])]);  // down and up in one batch: turns the walk off at once
        } else {
            int d = int(dirs.find(cmd[0]));
            tsupport::key(keys[d]);
            release = keys[d];
            ex += d == 1 ? 1 : d == 3 ? -1 : 0;
            ey += d == 2 ? 1 : d == 0 ? -1 : 0;
        }
        p.busy();
    };

    p.oncheck = [&](const std::string &) {
        std::vector<std::string> scripts, battles;
        for (const std::string &t : p.said) (isbattletext(t) ? battles : scripts).push_back(t);
        if (scripts != scripttexts) fail("texts: " + joined(scripts));
        int attacks = 0;
        for (const std::string &t : battles) attacks += t.rfind("you attack for\n", 0) == 0;
        if (attacks != 22) fail("blows: " + std::to_string(attacks));
        if (meetings != atmeeting) fail("hp/mp at the meetings: " + joined(meetings));
        if (victories != atvictory) {
            std::vector<std::string> v;
            for (int hp : victories) v.push_back(std::to_string(hp));
            fail("hp at the victories: " + joined(v));
        }
        std::vector<std::vector<std::string>> shownitems;
        for (const driver::Shown &s : p.lists)
            if (driver::samebox(s.box, driver::itemsbox)) shownitems.push_back(s.entries);
        if (shownitems != itemlists) fail("items lists");
        std::vector<std::string> left;
        for (const gmap::Sprite &s : gmap::spritelist) left.push_back(s.name);
        std::fprintf(stderr, "playthrough done: hp %d mp %d xp %d items %s sprites %s\n", battle::player.hp,
                     battle::player.mp, battle::plxp, joined(menus::items).c_str(), joined(left).c_str());
    };

    p.start();
    mainloop();
    fail("the main loop returned");
}

TEST(Playthrough, WholeGame) {
    std::string expected;
    for (const char *name :
         {"stairdown1", "enemy1", "secret1", "enemy1", "door1", "door1", "secret1", "enemy2", "enemy2", "secret2",
          "secret2", "secret1", "enemy3", "door1", "door1", "door1", "secret1", "secret2", "enemy4"})
        expected += std::string("npc found: \\[") + name + "\\]\n";
    expected +=
        "playthrough done: hp 8 mp 1 xp 15 items m-potion,h-potion,h-potion,m-potion "
        "sprites stairup1,stairdown1,guy\n$";
    EXPECT_EXIT(play(), ::testing::ExitedWithCode(0), expected);
}

}  // namespace
