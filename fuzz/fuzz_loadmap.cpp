// Fuzzes the XML map loader and every reader of what it loads: collision, tiles, painting, the door script.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "gmap.h"
#include "harness.h"
#include "mygame.h"

using harness::expect;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    harness::init("fuzz_loadmap");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    harness::prepare(data, size);
    gmap::loadmap(harness::path);
    expect(gmap::layers == int(gmap::tilemap.size()), "layers counts the layers");
    expect(gmap::spritelist.size() == 1, "the sprites are left alone");

    const int w = gmap::width, h = gmap::height, nl = gmap::layers;
    harness::probecells([&](int x, int y, bool outside) {
        expect(gmap::bounds(0, x, y) == (outside || nl == 0 ? 1 : 0), "bounds");
        for (int l = -1; l <= nl && l <= 3; l++) {
            gmap::Tile t = gmap::gettile(l, x, y);
            if (outside || l < 0 || l >= nl) expect(t.image == NULL, "no tile outside the map");
        }
    });

    harness::paintcorner();

    // Doors at the origin and at the last cell that a sprite can stand on.
    std::vector<size_t> sizes;
    for (const auto &l : gmap::tilemap) sizes.push_back(l.size());
    long long cx = w < 1 ? 0 : w > 2048 ? 2047 : w - 1, cy = h < 1 ? 0 : h > 2048 ? 2047 : h - 1;
    gmap::spritelist.clear();
    gmap::spritelist.push_back({"door1", {0, 0, 16, 16}, {0, 0, 0, 0}, NULL});
    gmap::spritelist.push_back({"door1", {Sint16(16 * cx), Sint16(16 * cy), 16, 16}, {0, 0, 0, 0}, NULL});
    while (!gmap::spritelist.empty()) expect(mygame::action("", &gmap::spritelist.front()) == 1, "a door opens");
    for (size_t l = 0; l < sizes.size(); l++) expect(gmap::tilemap[l].size() == sizes[l], "a door keeps its layers");

    harness::clearmap();
    return 0;
}
