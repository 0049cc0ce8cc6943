// Fuzzes the character-grid loader from a file and every reader of what it loads: collision, tiles, painting, doors.
#include <cstdint>
#include <string>
#include <vector>

#include "gmap.h"
#include "harness.h"
#include "mygame.h"

using harness::expect;

namespace {

// The rows as the loader reads them from a file: a line ends at LF, a CR
// right before the LF belongs to the line end, a last line without LF counts.
std::vector<std::string> rowsof(const uint8_t *data, size_t size) {
    std::vector<std::string> rows;
    const char *p = reinterpret_cast<const char *>(data);
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && p[end] != '\n') end++;
        std::string line(p + start, end - start);
        if (end < size && !line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
        start = end + 1;
    }
    return rows;
}

// The grids that the loader stops on in an orderly way (exit 1): expected
// outcomes that the tests cover, not findings.
bool loadable(const std::vector<std::string> &rows) {
    if (rows.empty() || rows[0].empty() || rows.size() > 2048 || rows[0].size() > 2048) return false;
    for (const std::string &r : rows)
        if (r.size() != rows[0].size()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    harness::init("fuzz_loadascii");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> rows = rowsof(data, size);
    if (!loadable(rows)) return -1;  // not worth keeping in the corpus

    harness::prepare(data, size);
    gmap::loadascii(harness::path);

    const int w = gmap::width, h = gmap::height;
    expect(w == int(rows[0].size()) && h == int(rows.size()), "the grid's size");
    expect(gmap::layers == 2 && gmap::tilemap.size() == 2, "two layers");
    expect(gmap::tilemap[0].size() == size_t(w) * h && gmap::tilemap[1].size() == size_t(w) * h,
           "every layer holds every cell");
    size_t triggers = 0;
    for (const std::string &r : rows)
        for (char c : r) triggers += c == 'D' || c == '/' || c == '|';
    expect(gmap::spritelist.size() == 1 + triggers, "one trigger per door and stair");

    harness::probecells([](int x, int y, bool outside) {
        gmap::Tile t = gmap::gettile(0, x, y);
        expect(outside == (t.image == NULL), "every cell of the grid shows a tile");
    });

    harness::paintcorner();

    // Open every door: its cell goes to 0 in both layers, its trigger goes.
    for (;;) {
        gmap::Sprite *door = gmap::getsprite("door1");
        if (door == NULL) break;
        size_t index = size_t(door->pos.y / 16) * w + size_t(door->pos.x / 16);
        expect(mygame::action("", door) == 1, "a door opens");
        expect(gmap::tilemap[0][index] == 0 && gmap::tilemap[1][index] == 0, "an open door is 0 in both layers");
    }

    harness::clearmap();
    return 0;
}
