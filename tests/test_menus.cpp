// Text box, dialogue and list chooser, checked pixel by pixel and frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "etc.h"
#include "main.h"
#include "menus.h"
#include "support.h"

namespace {

const Uint32 white = 0xFFFFFFFF;
const Uint32 blue = 0x0000AAFF;
const SDL_Rect dialoguebox = {10, 100, 140, 40};

std::vector<Uint32> pixels() { return tsupport::pixels(buf); }

bool inside(SDL_Rect r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// How many pixels outside r differ from `before`.
int changedoutside(const std::vector<Uint32> &before, SDL_Rect r) {
    int changed = 0;
    for (int y = 0; y < buf->h; y++)
        for (int x = 0; x < buf->w; x++)
            if (!inside(r, x, y) && tsupport::px(x, y) != before[y * buf->w + x]) changed++;
    return changed;
}

// r's frame is white and everything inside it is blue or (text) white.
bool boxdrawn(SDL_Rect r) {
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++) {
            bool frame = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
            if (tsupport::px(x, y) != white && (frame || tsupport::px(x, y) != blue)) return false;
        }
    return true;
}

bool opaqueglyphpixel(int g, int x, int y) {
    int columns = qbfont->w / 8;
    return (tsupport::px(8 * (g % columns) + x, 8 * (g / columns) + y, qbfont) & 0xFF) != 0;
}

// Where the dialogue's waiting marker (glyph 31 at x 139) stands: 131 or
// 132, 0 when the place is plain blue, -1 for anything else. Only rows 131
// to 138 are compared: row 139 is the box's bottom frame.
int marker() {
    for (int top : {131, 132, 0}) {
        bool match = true;
        for (int y = 131; y <= 138; y++)
            for (int x = 0; x < 8; x++) {
                bool glyph = top != 0 && y >= top && opaqueglyphpixel(31, x, y - top);
                if (tsupport::px(139 + x, y) != (glyph ? white : blue)) match = false;
            }
        if (match) return top;
    }
    return -1;
}

// A prefix of a dialogue text as readlines() gives back the box's four lines.
std::string fourlines(const std::string &prefix) {
    return prefix + std::string(3 - std::count(prefix.begin(), prefix.end(), '\n'), '\n');
}

bool queueempty() {
    SDL_Event ev;
    return SDL_PollEvent(&ev) == 0;
}

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        tsupport::reset();
        tsupport::sheets();
        tsupport::paintpattern();
    }
};

using TextBox = MenuFixture;
using Dialogue = MenuFixture;
using DialogueDeathTest = MenuFixture;
using ListChooser = MenuFixture;
using ListChooserDeathTest = MenuFixture;

// The box's pixels for every size and place, text aside: a box too small
// for an inside is all frame (a wrapped inner size would paint far outside
// it), and one reaching past buf's edges is clipped there.
TEST_F(TextBox, FrameAndInside) {
    const SDL_Rect boxes[] = {
        {20, 30, 44, 20},
        {40, 40, 3, 3},  // the smallest inside: one blue pixel
        {40, 40, 2, 10},
        {40, 40, 1, 10},
        {40, 40, 10, 2},
        {40, 40, 10, 1},
        {40, 40, 0, 10},
        {40, 40, 1, 1},
        {-5, -5, 20, 20},
        {150, 140, 20, 10},
        {-32768, -32768, 65535, 65535},  // all of buf blue, the frame far outside
        {32767, 32767, 10, 10},
    };
    for (SDL_Rect r : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << r.x << "," << r.y << " " << r.w << "x" << r.h);
        tsupport::paintpattern();
        std::vector<Uint32> before = pixels();
        menus::txtbox(r, "");
        long rx = r.x, ry = r.y, rw = r.w, rh = r.h;
        int wrong = 0;
        for (int y = 0; y < buf->h; y++)
            for (int x = 0; x < buf->w; x++) {
                Uint32 want = before[y * buf->w + x];
                if (x >= rx && x < rx + rw && y >= ry && y < ry + rh) {
                    bool frame = rw < 3 || rh < 3 || x == rx || y == ry || x == rx + rw - 1 || y == ry + rh - 1;
                    want = frame ? white : blue;
                }
                if (tsupport::px(x, y) != want) wrong++;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(TextBox, Text) {
    // From (x + 3, y + 3); '\n' returns to that column.
    const SDL_Rect r = {20, 30, 44, 28};
    menus::txtbox(r, "ab\n cd");
    EXPECT_EQ(tsupport::readlines(23, 33, 5, 3), "ab\n cd\n");
    EXPECT_TRUE(boxdrawn(r));

    // Printing stops at a first NUL.
    menus::txtbox(r, std::string("ab\0cd\nef", 8));
    EXPECT_EQ(tsupport::readlines(23, 33, 5, 3), "ab\n\n");

    // Neither wrapped nor clipped by the box: on across the frame and the
    // picture beside it, cut only at buf's right edge (h at x 159).
    tsupport::paintpattern();
    menus::txtbox({100, 130, 20, 12}, "abcdefgh");
    EXPECT_EQ(tsupport::readtext(103, 133, 2), "ab");
    EXPECT_EQ(tsupport::readtext(127, 133, 4), "defg");
}

// One dialogue run: its speed, its text, and how many frames after the
// marker's first one the player presses Space.
struct DialogueCase {
    int speed;
    std::string text;
    int wait;
};

// Every frame of the dialogue against the reveal's clock: character k from
// frame k * T, the marker from (n + 1) * T, bobbing 29 / 30 / 30 ...; the
// frame after Space without it. Space before the marker, already queued at
// the call, or in the pass that completes the text, is dropped; every other
// key and release is eaten, so nothing is left in the queue afterwards.
TEST_F(Dialogue, FrameByFrame) {
    const DialogueCase cases[] = {
        {1, "hi\nyo", 130}, {3, "hi\nyo", 130}, {1, "", 0}, {3, "", 0}, {1, "a", 0}, {2, "ok", 1},
    };
    for (const DialogueCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", text \"" << c.text << "\"");
        tsupport::reset();
        tsupport::paintpattern();
        std::vector<Uint32> before = pixels();
        menus::textspeed = c.speed;
        const int n = int(c.text.size()), first = (n + 1) * c.speed, spaceat = first + c.wait;
        std::vector<std::string> texts;
        std::vector<int> markers;
        tsupport::onframe = [&](int f) {
            texts.push_back(tsupport::readlines(13, 103, 15, 4));  // clear of the marker's column
            markers.push_back(marker());
            if (f < first) tsupport::press(SDLK_SPACE);
            if (f < spaceat) {
                tsupport::press(SDLK_a);
                tsupport::key(SDLK_LEFT, false);
            }
            if (f == spaceat) {
                tsupport::press(SDLK_SPACE);
                tsupport::press(SDLK_RIGHT);
                tsupport::key(SDLK_x);
            }
        };
        tsupport::press(SDLK_SPACE);
        menus::dialogue(c.text);
        tsupport::onframe = nullptr;

        ASSERT_EQ(tsupport::frames, spaceat + 1);
        for (int f = 1; f <= spaceat + 1; f++) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            int wantmarker = 0;
            if (f >= first && f <= spaceat) wantmarker = (f - first + 1) % 60 < 30 ? 131 : 132;
            EXPECT_EQ(texts[f - 1], fourlines(c.text.substr(0, std::min(n, f / c.speed))));
            EXPECT_EQ(markers[f - 1], wantmarker);
        }
        EXPECT_TRUE(queueempty());
        EXPECT_EQ(marker(), 0);
        EXPECT_TRUE(boxdrawn(dialoguebox));
        EXPECT_EQ(changedoutside(before, dialoguebox), 0);
    }
}

// A quit event ends the process at once with status 0, during the reveal
// and during the wait; the frame in which it is taken is never presented.
TEST_F(DialogueDeathTest, QuitEndsTheProcess) {
    struct {
        int speed;
        const char *text;
        int quitat;
        const char *lastframe;
    } cases[] = {{3, "hello", 2, "frame 2\n$"}, {1, "a", 5, "frame 5\n$"}};
    for (const auto &c : cases) {
        menus::textspeed = c.speed;
        const int quitat = c.quitat;
        tsupport::onframe = [quitat](int f) {
            std::fprintf(stderr, "frame %d\n", f);
            if (f == quitat) tsupport::quit();
        };
        EXPECT_EXIT(menus::dialogue(c.text), ::testing::ExitedWithCode(0), c.lastframe);
    }
}

TEST_F(DialogueDeathTest, NeedsPositiveSpeed) {
    for (int speed : {0, -1}) {
        menus::textspeed = speed;
        EXPECT_EXIT(menus::dialogue("x"), ::testing::ExitedWithCode(1), tsupport::stopline("textspeed >= 1", "menus"));
    }
}

// A key event of a chooser script, pushed after frame `at` (0: before the call).
struct Key {
    int at;
    SDLKey sym;
    bool down;
};

Key down(SDLKey sym, int at = 0) { return {at, sym, true}; }
Key up(SDLKey sym, int at = 0) { return {at, sym, false}; }

// Runs menus::showlist with the script; `shots` receives buf after every frame.
std::string runlist(SDL_Rect r, const std::vector<std::string> &list, const std::vector<Key> &script,
                    std::vector<std::vector<Uint32>> *shots = nullptr) {
    for (const Key &k : script)
        if (k.at == 0) tsupport::key(k.sym, k.down);
    tsupport::onframe = [&](int f) {
        if (shots) shots->push_back(pixels());
        for (const Key &k : script)
            if (k.at == f) tsupport::key(k.sym, k.down);
    };
    std::string choice = menus::showlist(r, list);
    tsupport::onframe = nullptr;
    return choice;
}

// The chooser's lines as readlines() gives them back, cursor on entry c.
std::string listlines(const std::vector<std::string> &list, int c) {
    std::string out;
    for (int i = 0; i < int(list.size()); i++) out += std::string(i ? "\n" : "") + (i == c ? '\x10' : ' ') + list[i];
    return out;
}

const SDL_Rect listbox = {30, 40, 68, 28};  // three lines of eight characters
const std::vector<std::string> three = {"first", "second", "third"};

// Which entry comes back for a queue of keys: the whole queue of a pass is
// handled, a Down behind Space included; the cursor stops at both ends;
// Left, Right, letters and releases do nothing and are eaten.
TEST_F(ListChooser, Choice) {
    const SDLKey U = SDLK_UP, D = SDLK_DOWN, S = SDLK_SPACE;
    struct {
        std::vector<Key> script;
        int chosen;
        int frames;
    } cases[] = {
        {{down(S)}, 0, 1},
        {{down(D), down(S)}, 1, 1},
        {{down(S), down(D)}, 1, 1},
        {{down(U), down(S)}, 0, 1},
        {{down(D), down(D), down(D), down(D), down(D), down(S)}, 2, 1},
        {{down(D), down(D), down(D), down(D), down(U), down(S)}, 1, 1},
        {{down(U), down(U), down(D), down(S)}, 1, 1},
        {{down(D), down(D, 1), down(U, 2), down(U, 3), down(U, 3), down(S, 4)}, 0, 5},
        {{down(SDLK_RIGHT), down(SDLK_LEFT), down(SDLK_j), up(D), up(S), up(U), down(S), down(SDLK_RIGHT), up(S)}, 0, 1},
        {{up(D), down(SDLK_RIGHT, 1), up(D, 1), down(SDLK_LEFT, 2), down(S, 3), up(D, 3)}, 0, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case with " << c.script.size() << " keys, entry " << c.chosen);
        tsupport::reset();
        EXPECT_EQ(runlist(listbox, three, c.script), three[c.chosen]);
        EXPECT_EQ(tsupport::frames, c.frames);
        EXPECT_TRUE(queueempty());
        EXPECT_EQ(tsupport::readlines(33, 43, 8, 3), listlines(three, c.chosen));
    }
}

TEST_F(ListChooser, OneEntry) {
    std::vector<std::string> one = {"only"};
    EXPECT_EQ(runlist(listbox, one, {down(SDLK_UP), down(SDLK_DOWN), down(SDLK_DOWN), down(SDLK_SPACE)}), "only");
    EXPECT_EQ(tsupport::readlines(33, 43, 8, 1), listlines(one, 0));
}

TEST_F(ListChooser, CursorStartsOnFirstEntryEveryCall) {
    EXPECT_EQ(runlist(listbox, three, {down(SDLK_DOWN), down(SDLK_DOWN), down(SDLK_SPACE)}), "third");
    EXPECT_EQ(runlist(listbox, three, {down(SDLK_SPACE)}), "first");
    EXPECT_EQ(tsupport::readlines(33, 43, 8, 3), listlines(three, 0));
}

// Every frame is the picture buf held at the call with the box drawn over
// it, and nothing else: lines below a box too small for them, and an entry
// running past buf's edge, change with the cursor without leaving traces.
TEST_F(ListChooser, EveryFrameOverTheSnapshot) {
    const SDL_Rect small = {20, 20, 60, 12};  // room for one line of seven characters
    const std::vector<std::string> list = {"first", "a-much-longer-entry", "third"};
    std::vector<std::vector<Uint32>> shots;
    std::vector<Key> script = {down(SDLK_DOWN, 1), down(SDLK_DOWN, 2), down(SDLK_UP, 3), down(SDLK_SPACE, 4)};
    EXPECT_EQ(runlist(small, list, script, &shots), list[1]);
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(shots.back(), pixels());  // the last frame stays in buf
    // Line 2 sits on the bottom frame; lines 1 and 3 read back clear of it.
    EXPECT_EQ(tsupport::readtext(23, 23, 6), " first");
    EXPECT_EQ(tsupport::readtext(23, 39, 6), " third");

    const int cursors[] = {0, 1, 2, 1, 1};
    for (int f = 0; f < 5; f++) {
        SCOPED_TRACE(testing::Message() << "frame " << f + 1);
        std::string text;
        for (int i = 0; i < 3; i++) text += (i == cursors[f] ? '\x10' : ' ') + list[i] + '\n';
        tsupport::paintpattern();
        menus::txtbox(small, text);
        EXPECT_TRUE(shots[f] == pixels());
    }
}

TEST_F(ListChooser, EmptyListReturnsAtOnce) {
    std::vector<Uint32> before = pixels();
    EXPECT_EQ(menus::showlist(listbox, {}), "");
    EXPECT_EQ(tsupport::frames, 0);
    EXPECT_TRUE(before == pixels());
}

// Each call's copy of buf is freed; the sanitizer build's leak check is the
// real judge, this only makes a leak large.
TEST_F(ListChooser, ManyCalls) {
    for (int i = 0; i < 200; i++) {
        tsupport::key(SDLK_SPACE);
        ASSERT_EQ(menus::showlist(listbox, three), "first");
    }
    EXPECT_EQ(tsupport::frames, 200);
}

// Quit ends the process with status 0 before another frame is presented.
TEST_F(ListChooserDeathTest, QuitEndsTheProcess) {
    tsupport::key(SDLK_DOWN);
    tsupport::onframe = [](int f) {
        std::fprintf(stderr, "frame %d\n", f);
        if (f == 2) tsupport::quit();
    };
    EXPECT_EXIT(menus::showlist(listbox, three), ::testing::ExitedWithCode(0), "frame 2\n$");
}

}  // namespace
