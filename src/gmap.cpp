// Tile map and sprites: the map model, its queries, painting and the loaders.
#include "gmap.h"

#include <climits>
#include <cstdio>
#include <fstream>

#include "etc.h"
#include "main.h"

namespace gmap {

std::vector<std::vector<int>> tilemap;
int layers = 0;
int width = 0;
int height = 0;
std::list<Sprite> spritelist;
SDL_Rect viewport = {0, 0, 160, 144};

namespace {

// Cell (x, y) of layer l, for 0 <= x < width and 0 <= y < height. A layer
// shorter than width * height (possible after an XML load) reads 0 past its
// end; the index is worked out in 64 bits, so no dimension overflows it.
int cell(int l, int x, int y) {
    if (l < 0 || size_t(l) >= tilemap.size()) return 0;
    const std::vector<int> &layer = tilemap[l];
    long long index = (long long)y * width + x;
    if (index < 0 || (unsigned long long)index >= layer.size()) return 0;
    return layer[size_t(index)];
}

// The sheet rectangle of tile n >= 1, or false when there is no usable sheet.
bool tilerect(int n, SDL_Rect &r) {
    int columns = tileset != NULL ? tileset->w / 16 : 0;
    if (columns < 1) return false;
    long long k = (long long)n - 1;
    r.x = etc::sat16(16 * (k % columns));
    r.y = etc::sat16(16 * (k / columns));
    r.w = 16;
    r.h = 16;
    return true;
}

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; }

}  // namespace

int collide(int x, int y) {
    if (y < 0 || layers - 1 < 0) return 1;
    if (x < 0) return 1;
    if (x >= width) return 1;
    if (y >= height) return 1;
    if (cell(layers - 1, x, y) >= 1) return 1;
    for (const Sprite &s : spritelist)
        if (s.image != NULL && s.pos.x / 16 == x && s.pos.y / 16 == y) return 1;
    return 0;
}

Sprite *getsprite(const std::string &name) {
    for (Sprite &s : spritelist)
        if (s.name == name) return &s;
    return NULL;
}

void delsprite(const Sprite *s) {
    for (auto it = spritelist.begin(); it != spritelist.end(); ++it) {
        if (&*it == s) {
            spritelist.erase(it);
            return;
        }
    }
}

int bounds(int l, int x, int y) {
    if (l < 0 || x < 0 || y < 0 || l >= layers || x >= width || y >= height) return 1;
    return 0;
}

Tile gettile(int l, int x, int y) {
    Tile none = {{0, 0, 0, 0}, NULL};
    if (l < 0 || l >= layers || !inside(x, y)) return none;
    int n = cell(l, x, y);
    if (n == 0) return none;
    Tile t = none;
    if (!tilerect(n, t.src)) return none;
    t.image = tileset;
    return t;
}

void paint() {
    int vx = viewport.x, vy = viewport.y;
    int vw = viewport.w, vh = viewport.h;
    int ncols = vw / 16, nrows = vh / 16;
    int tx0 = vx / 16, ox = vx - 16 * tx0;
    if (vx < 0) {
        tx0 -= 1;
        ox += 16;
    }
    int ty0 = vy / 16, oy = vy - 16 * ty0;
    if (vy < 0) {
        ty0 -= 1;
        oy += 16;
    }

    // One column and one row more than the view holds: the partly visible
    // tiles at the right and bottom edges.
    for (int j = 0; j <= nrows; j++) {
        for (int i = 0; i <= ncols; i++) {
            int tx = tx0 + i, ty = ty0 + j;
            if (!inside(tx, ty)) continue;
            for (int l = 0; l <= layers - 2; l++) {
                int n = cell(l, tx, ty);
                SDL_Rect src;
                if (n == 0 || !tilerect(n, src)) continue;
                SDL_Rect dst = {etc::sat16(16LL * i - ox), etc::sat16(16LL * j - oy), 0, 0};
                SDL_UpperBlit(tileset, &src, buf, &dst);
            }
        }
    }

    for (const Sprite &s : spritelist) {
        // Overlap of the footprint with the view, edges touching included;
        // the 6-pixel lift plays no part here.
        if (!(s.pos.x <= vx + vw && vx <= s.pos.x + s.pos.w && s.pos.y <= vy + vh && vy <= s.pos.y + s.pos.h))
            continue;
        if (s.image == NULL) continue;
        SDL_Rect src = s.src;
        SDL_Rect dst = {etc::sat16((long long)s.pos.x - vx), etc::sat16((long long)s.pos.y - 6 - vy), 0, 0};
        SDL_UpperBlit(s.image, &src, buf, &dst);
    }
}

// ---- character-grid loader ----

namespace {

struct Legend {
    int tile;
    int collision;
    const char *trigger;  // NULL: no trigger sprite
};

Legend legend(unsigned char c) {
    switch (c) {
        case '#': return {9, 1, NULL};
        case ',': return {2, 0, NULL};
        case '.': return {4, 0, NULL};
        case '/': return {12, -1, "stairup1"};
        case 'D': return {11, 1, "door1"};
        case 'T': return {10, 1, NULL};
        case '|': return {13, -1, "stairdown1"};
        default: return {1, 0, NULL};
    }
}

// Sprite positions are signed 16-bit map pixels: 2048 tiles of 16 at most.
const size_t maxtiles = 2048;

}  // namespace

int loadascii(const std::vector<std::string> &ascmap) {
    GAME_CHECK(ascmap.size() > 0 && ascmap[0].size() > 0);
    GAME_CHECK(ascmap.size() <= maxtiles && ascmap[0].size() <= maxtiles);
    // Every row is checked before anything of the map changes.
    for (const std::string &s : ascmap) GAME_CHECK(s.size() == ascmap[0].size());

    std::vector<std::vector<int>> grid(2);
    std::list<Sprite> triggers;
    for (size_t row = 0; row < ascmap.size(); row++) {
        const std::string &s = ascmap[row];
        for (size_t col = 0; col < s.size(); col++) {
            Legend e = legend((unsigned char)s[col]);
            if (e.trigger != NULL) {
                Sprite t = {e.trigger, {Sint16(col * 16), Sint16(row * 16), 16, 16}, {0, 0, 0, 0}, NULL};
                triggers.push_back(t);
            }
            grid[0].push_back(e.tile);
            grid[1].push_back(e.collision);
        }
    }
    height = int(ascmap.size());
    width = int(ascmap[0].size());
    tilemap.swap(grid);
    spritelist.splice(spritelist.end(), triggers);
    layers = int(tilemap.size());
    return 0;
}

namespace {

// Reads the lines of a text file without their line ends: LF, or CR LF.
// A last line without LF is still a line; a lone CR at the very end stays.
std::vector<std::string> readlines(std::ifstream &fs) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(fs, line)) {
        if (!fs.eof() && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // A read error (a directory opens but cannot be read) is not the end of
    // the file: stop rather than load what came before it as the whole map.
    GAME_CHECK(fs.bad() == false);
    return lines;
}

}  // namespace

int loadascii(const std::string &fname) {
    std::ifstream fs(fname);
    GAME_CHECK(fs.is_open() == true);
    std::vector<std::string> rows = readlines(fs);
    fs.close();
    return loadascii(rows);
}

// ---- XML loader with CSV layers ----

namespace {

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Formatted decimal reading into a signed 32-bit integer, from text[at].
// Skips white space, takes an optional sign and every digit that follows.
// Fails without digits, and when the number is out of range; then value
// holds the nearer limit. at moves past what was read.
bool readint(const std::string &text, size_t &at, int &value) {
    while (at < text.size() && isblank(text[at])) at++;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        at++;
    }
    bool digits = false, overflow = false;
    long long n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        digits = true;
        if (!overflow) {
            n = n * 10 + (text[at] - '0');
            if (n > 2147483648LL) overflow = true;
        }
        at++;
    }
    if (!digits) {
        value = 0;
        return false;
    }
    if (negative) n = -n;
    if (overflow || n > INT_MAX || n < INT_MIN) {
        value = negative ? INT_MIN : INT_MAX;
        return false;
    }
    value = int(n);
    return true;
}

// The value of the first key="..." in text: up to the next double quote, or
// to the end of the text. 0 without the key or without a number.
int dimension(const std::string &text, const std::string &key) {
    size_t p = text.find(key);
    if (p == std::string::npos) return 0;
    p += key.size();
    size_t q = text.find('"', p);
    std::string v = text.substr(p, q == std::string::npos ? std::string::npos : q - p);
    size_t at = 0;
    int value = 0;
    readint(v, at, value);
    return value;
}

}  // namespace

int loadmap(const std::string &fname) {
    std::ifstream fs(fname);
    GAME_CHECK(fs.is_open() == true);
    std::string text;
    for (const std::string &line : readlines(fs)) text += line;
    fs.close();

    width = 0;
    height = 0;
    width = dimension(text, "width=\"");
    height = dimension(text, "height=\"");

    const std::string open = "<data encoding=\"csv\">", close = "</data>";
    std::vector<std::string> blocks;
    size_t pos = 0;
    for (;;) {
        size_t b = text.find(open, pos);
        if (b == std::string::npos) break;
        b += open.size();
        size_t e = text.find(close, b);
        if (e == std::string::npos) e = text.size();
        blocks.push_back(text.substr(b, e - b));
        pos = e;
    }

    tilemap.clear();
    for (std::string &block : blocks) {
        for (char &c : block)
            if (c == ',') c = ' ';
        tilemap.emplace_back();
        size_t at = 0;
        int value;
        // The first reading that fails ends the layer; the rest is ignored.
        while (readint(block, at, value)) tilemap.back().push_back(value);
    }
    layers = int(tilemap.size());
    std::printf("map load OK:  %d,%d,%d\n", width, height, layers);
    return 0;
}

}  // namespace gmap
