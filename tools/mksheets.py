#!/usr/bin/env python3
# Draws Vantorell's three bitmap sheets and writes them into res/:
#
#   res/qbfont.bmp     128 x 64  the 8 x 8 font, glyph number = character code
#   res/walker.bmp      48 x 72  the hero's walking frames, 16 x 18 each
#   res/hicontile.bmp  128 x 32  the map tiles, 16 x 16 each
#
# Run from anywhere: python3 tools/mksheets.py [FOLDER] writes the three files
# into FOLDER instead of res/ (tools/test compares such a copy with res/).
# Only the standard library is used and nothing random, so every run writes
# the same bytes.
#
# The files are uncompressed 24-bit BMPs, bottom-up, which SDL_LoadBMP reads.
# Pure magenta (255, 0, 255) is the transparent colour of every sheet; no
# drawn pixel uses it or anything close to it.
#
# Licence: the glyphs, figures and tiles drawn here are original work of the
# Vantorell project, made for this game, and are distributed under the same
# terms as the rest of its source.

import os
import struct
import sys

KEY = (255, 0, 255)

# ---------------------------------------------------------------- palette

OUTLINE = (24, 20, 32)
MORTAR = (44, 40, 52)
WHITE = (255, 255, 255)

GRASS_D = (36, 104, 44)
GRASS = (72, 156, 60)
GRASS_L = (132, 204, 84)

LEAF_D = (20, 72, 36)
LEAF = (44, 128, 52)
LEAF_L = (104, 184, 68)

DIRT_D = (112, 72, 40)
DIRT = (168, 120, 68)
DIRT_L = (208, 168, 108)

SAND_D = (196, 164, 96)
SAND = (232, 206, 140)
SAND_L = (248, 236, 188)

WATER_D = (28, 64, 152)
WATER = (52, 112, 208)
WATER_L = (156, 204, 248)

STONE_D = (76, 76, 92)
STONE = (128, 128, 144)
STONE_L = (184, 184, 200)

DARK_D = (32, 30, 42)
DARK = (58, 54, 72)
DARK_L = (88, 84, 104)

WOOD_D = (92, 52, 26)
WOOD = (148, 92, 46)
WOOD_L = (196, 140, 78)

RED_D = (136, 32, 36)
RED = (200, 56, 48)
YELLOW = (248, 216, 72)
IRON = (60, 58, 70)

SKIN_D = (204, 140, 100)
SKIN = (244, 196, 148)
HAIR_D = (88, 46, 22)
HAIR = (140, 80, 36)
CLOTH_D = (36, 40, 84)
CLOTH = (60, 68, 128)


def near_key(c):
    r, g, b = c
    return r > 160 and b > 160 and g < 120


# ---------------------------------------------------------------- sheets


class Sheet:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[KEY] * w for _ in range(h)]

    def set(self, x, y, c):
        self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def art(self, x0, y0, rows, pal, mirror=False):
        """Paints a picture given as rows of palette letters; '.' is left alone."""
        for y, row in enumerate(rows):
            if mirror:
                row = row[::-1]
            for x, ch in enumerate(row):
                if ch != '.':
                    self.set(x0 + x, y0 + y, pal[ch])

    def write(self, path):
        for row in self.px:
            for c in row:
                assert c == KEY or not near_key(c), c
        stride = (3 * self.w + 3) & ~3
        data = bytearray()
        for row in reversed(self.px):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += bytes(stride - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + data)


# ---------------------------------------------------------------- font
#
# Each band names its characters and then gives their eight rows side by
# side, seven columns per glyph; the eighth column is always blank. Capitals
# and digits stand on row 6, descenders reach row 7.

FONT_BANDS = [
    ("!\"#$%&'(", """
...#... ..#.#.. ..#.#.. ...#... .##.... ..#.... ...#... ....#..
...#... ..#.#.. ..#.#.. ..####. .##..#. .#.#... ...#... ...#...
...#... ....... .#####. .#.#... ....#.. .#.#... ..#.... ..#....
...#... ....... ..#.#.. ..###.. ...#... ..#.... ....... ..#....
...#... ....... .#####. ...#.#. ..#.... .#.#.#. ....... ..#....
....... ....... ..#.#.. .####.. .#..##. .#..#.. ....... ...#...
...#... ....... ..#.#.. ...#... ....##. ..##.#. ....... ....#..
....... ....... ....... ....... ....... ....... ....... .......
"""),
    (")*+,-./0", """
..#.... ....... ....... ....... ....... ....... .....#. ..###..
...#... ...#... ...#... ....... ....... ....... .....#. .#...#.
....#.. .#.#.#. ...#... ....... ....... ....... ....#.. .#..##.
....#.. ..###.. .#####. ....... .#####. ....... ...#... .#.#.#.
....#.. .#.#.#. ...#... ....... ....... ....... ..#.... .##..#.
...#... ...#... ...#... ...#... ....... ....... .#..... .#...#.
..#.... ....... ....... ...#... ....... ...#... .#..... ..###..
....... ....... ....... ..#.... ....... ....... ....... .......
"""),
    ("12345678", """
...#... ..###.. .#####. ....#.. .#####. ...##.. .#####. ..###..
..##... .#...#. .....#. ...##.. .#..... ..#.... .....#. .#...#.
...#... .....#. ....#.. ..#.#.. .####.. .#..... ....#.. .#...#.
...#... ...##.. ...##.. .#..#.. .....#. .####.. ...#... ..###..
...#... ..#.... .....#. .#####. .....#. .#...#. ..#.... .#...#.
...#... .#..... .#...#. ....#.. .#...#. .#...#. ..#.... .#...#.
..###.. .#####. ..###.. ....#.. ..###.. ..###.. ..#.... ..###..
....... ....... ....... ....... ....... ....... ....... .......
"""),
    ("9:;<=>?@", """
..###.. ....... ....... ....#.. ....... .#..... ..###.. ..###..
.#...#. ....... ....... ...#... ....... ..#.... .#...#. .#...#.
.#...#. ....... ....... ..#.... .#####. ...#... .....#. .#.###.
..####. ...#... ...#... .#..... ....... ....#.. ....#.. .#.#.#.
.....#. ....... ....... ..#.... .#####. ...#... ...#... .#.###.
....#.. ....... ...#... ...#... ....... ..#.... ....... .#.....
..##... ...#... ...#... ....#.. ....... .#..... ...#... ..####.
....... ....... ..#.... ....... ....... ....... ....... .......
"""),
    ("ABCDEFGH", """
..###.. .####.. ..###.. .###... .#####. .#####. ..###.. .#...#.
.#...#. .#...#. .#...#. .#..#.. .#..... .#..... .#...#. .#...#.
.#...#. .#...#. .#..... .#...#. .#..... .#..... .#..... .#...#.
.#####. .####.. .#..... .#...#. .####.. .####.. .#.###. .#####.
.#...#. .#...#. .#..... .#...#. .#..... .#..... .#...#. .#...#.
.#...#. .#...#. .#...#. .#..#.. .#..... .#..... .#...#. .#...#.
.#...#. .####.. ..###.. .###... .#####. .#..... ..####. .#...#.
....... ....... ....... ....... ....... ....... ....... .......
"""),
    ("IJKLMNOP", """
..###.. ...###. .#...#. .#..... .#...#. .#...#. ..###.. .####..
...#... ....#.. .#..#.. .#..... .##.##. .#...#. .#...#. .#...#.
...#... ....#.. .#.#... .#..... .#.#.#. .##..#. .#...#. .#...#.
...#... ....#.. .##.... .#..... .#.#.#. .#.#.#. .#...#. .####..
...#... ....#.. .#.#... .#..... .#...#. .#..##. .#...#. .#.....
...#... .#..#.. .#..#.. .#..... .#...#. .#...#. .#...#. .#.....
..###.. ..##... .#...#. .#####. .#...#. .#...#. ..###.. .#.....
....... ....... ....... ....... ....... ....... ....... .......
"""),
    ("QRSTUVWX", """
..###.. .####.. ..###.. .#####. .#...#. .#...#. .#...#. .#...#.
.#...#. .#...#. .#...#. ...#... .#...#. .#...#. .#...#. .#...#.
.#...#. .#...#. .#..... ...#... .#...#. .#...#. .#...#. ..#.#..
.#...#. .####.. ..###.. ...#... .#...#. .#...#. .#.#.#. ...#...
.#.#.#. .#.#... .....#. ...#... .#...#. .#...#. .#.#.#. ..#.#..
.#..#.. .#..#.. .#...#. ...#... .#...#. ..#.#.. .##.##. .#...#.
..##.#. .#...#. ..###.. ...#... ..###.. ...#... .#...#. .#...#.
....... ....... ....... ....... ....... ....... ....... .......
"""),
    ("YZ[\\]^_`", """
.#...#. .#####. ..###.. .#..... ..###.. ...#... ....... ..#....
.#...#. .....#. ..#.... .#..... ....#.. ..#.#.. ....... ...#...
..#.#.. ....#.. ..#.... ..#.... ....#.. .#...#. ....... .......
...#... ...#... ..#.... ...#... ....#.. ....... ....... .......
...#... ..#.... ..#.... ....#.. ....#.. ....... ....... .......
...#... .#..... ..#.... .....#. ....#.. ....... ....... .......
...#... .#####. ..###.. .....#. ..###.. ....... ....... .......
....... ....... ....... ....... ....... ....... ####### .......
"""),
    ("abcdefgh", """
....... .#..... ....... .....#. ....... ...##.. ....... .#.....
....... .#..... ....... .....#. ....... ..#.... ....... .#.....
..###.. .####.. ..####. ..####. ..###.. .####.. ..####. .####..
.....#. .#...#. .#..... .#...#. .#...#. ..#.... .#...#. .#...#.
..####. .#...#. .#..... .#...#. .#####. ..#.... .#...#. .#...#.
.#...#. .#...#. .#..... .#...#. .#..... ..#.... ..####. .#...#.
..####. .####.. ..####. ..####. ..####. ..#.... .....#. .#...#.
....... ....... ....... ....... ....... ....... .####.. .......
"""),
    ("ijklmnop", """
...#... ....#.. .#..... ..##... ....... ....... ....... .......
....... ....... .#..... ...#... ....... ....... ....... .......
..##... ...##.. .#..#.. ...#... .##.#.. .####.. ..###.. .####..
...#... ....#.. .#.#... ...#... .#.#.#. .#...#. .#...#. .#...#.
...#... ....#.. .##.... ...#... .#.#.#. .#...#. .#...#. .#...#.
...#... ....#.. .#.#... ...#... .#.#.#. .#...#. .#...#. .####..
..###.. .#..#.. .#..#.. ..###.. .#.#.#. .#...#. ..###.. .#.....
....... ..##... ....... ....... ....... ....... ....... .#.....
"""),
    ("qrstuvwx", """
....... ....... ....... ..#.... ....... ....... ....... .......
....... ....... ....... ..#.... ....... ....... ....... .......
..####. .#.##.. ..####. .####.. .#...#. .#...#. .#...#. .#...#.
.#...#. .##..#. .#..... ..#.... .#...#. .#...#. .#...#. ..#.#..
.#...#. .#..... ..###.. ..#.... .#...#. .#...#. .#.#.#. ...#...
..####. .#..... .....#. ..#..#. .#...#. ..#.#.. .#.#.#. ..#.#..
.....#. .#..... .####.. ...##.. ..####. ...#... ..#.#.. .#...#.
.....#. ....... ....... ....... ....... ....... ....... .......
"""),
    # The last two are the list cursor (16) and the dialogue's
    # "press Space" marker (31).
    ("yz{|}~\x10\x1f", """
....... ....... ....#.. ...#... ..#.... ....... .#..... .......
....... ....... ...#... ...#... ...#... ....... .##.... .......
.#...#. .#####. ...#... ...#... ...#... ..#.... .###... #######
.#...#. ....#.. ..#.... ...#... ....#.. .#.#.#. .####.. .#####.
.#...#. ...#... ...#... ...#... ...#... ....#.. .###... ..###..
..####. ..#.... ...#... ...#... ...#... ....... .##.... ...#...
.....#. .#####. ....#.. ...#... ..#.... ....... .#..... .......
.####.. ....... ....... ....... ....... ....... ....... .......
"""),
]


def font_glyphs():
    glyphs = {32: ['.' * 7] * 8}
    for chars, text in FONT_BANDS:
        rows = [line.split() for line in text.strip('\n').split('\n')]
        assert len(rows) == 8, chars
        for r in rows:
            assert len(r) == len(chars) and all(len(t) == 7 for t in r), (chars, r)
        for i, ch in enumerate(chars):
            assert ord(ch) not in glyphs, ch
            glyphs[ord(ch)] = [r[i] for r in rows]
    assert set(glyphs) == set(range(32, 127)) | {16, 31}
    printable = [tuple(glyphs[c]) for c in range(32, 127)]
    assert len(set(printable)) == len(printable), "two printable glyphs look alike"
    for c in range(33, 127):
        assert any('#' in r for r in glyphs[c]), chr(c)
    return glyphs


def draw_font():
    sheet = Sheet(128, 64)
    for code, rows in font_glyphs().items():
        sheet.art(8 * (code % 16), 8 * (code // 16), [r.replace('#', 'w') for r in rows], {'w': WHITE})
    return sheet


# ---------------------------------------------------------------- walker
#
# Frames are 16 x 18; the game lifts them 6 pixels above the tile, so the
# boots stand on the bottom rows. Left is the right frames mirrored.

FIGURE_PAL = {
    'k': OUTLINE,
    'h': HAIR, 'H': HAIR_D,
    's': SKIN, 'S': SKIN_D,
    't': RED, 'T': RED_D,
    'b': WOOD_D, 'y': YELLOW,
    'p': CLOTH, 'P': CLOTH_D,
}

UP_STAND = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...khhhhhhhhk...
...kHhhhhhhHk...
...kHHhhhhHHk...
....kkHHHHkk....
...ktTttttTtk...
..ktTTttttTTtk..
..ktTttttttTtk..
..kTkbbbbbbkTk..
..kskTttttTksk..
....kPpkkpPk....
....kPpkkpPk....
....kbbkkbbk....
....kkkkkkkk....
"""

UP_STEP = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...khhhhhhhhk...
...kHhhhhhhHk...
...kHHhhhhHHk...
....kkHHHHkk....
...ktTttttTtk...
..ktTTttttTTtk..
..ktTttttttTtk..
..kskbbbbbbkTk..
...kkTttttTktk..
....kPpkkpPksk..
....kbbkkpPkk...
....kkkkkbbk....
........kkkk....
"""

DOWN_STAND = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...kHhssssshk...
...kssksskssk...
...kSssssssSk...
....kkSSSSkk....
...ktTttttTtk...
..ktTttttttTtk..
..ktTttttttTtk..
..kTkbbyybbkTk..
..kskTttttTksk..
....kPpkkpPk....
....kPpkkpPk....
....kbbkkbbk....
....kkkkkkkk....
"""

DOWN_STEP = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...kHhssssshk...
...kssksskssk...
...kSssssssSk...
....kkSSSSkk....
...ktTttttTtk...
..ktTttttttTtk..
..ktTttttttTtk..
..kskbbyybbkTk..
...kkTttttTktk..
....kPpkkpPksk..
....kbbkkpPkk...
....kkkkkbbk....
........kkkk....
"""

RIGHT_STAND = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...khhhhhHssk...
...khhhHssksk...
...kHhSsssssk...
....kkSssssk....
....kkTttttk....
....kttkTttk....
....kttkTttk....
....kbbkTbbk....
....kTTkskTk....
.....kpPPpk.....
.....kpPPpk.....
.....kbbbbbk....
.....kkkkkkk....
"""

RIGHT_STEP = """
................
.....kkkkkk.....
....khhhhhhk....
...khhhhhhhhk...
...khhhhhhhhk...
...khhhhhHssk...
...khhhHssksk...
...kHhSsssssk...
....kkSssssk....
....kkTttttk....
....kttttTtk....
...ktttttTtkk...
...ksbbbbbbsk...
....kTttttTkk...
....kPpkkpPk....
...kPpk..kpPk...
..kbbbk..kbbbk..
..kkkkk..kkkkk..
"""


def picture(text, w, h):
    rows = text.strip('\n').split('\n')
    assert len(rows) == h and all(len(r) == w for r in rows), rows
    return rows


def draw_walker():
    sheet = Sheet(48, 72)
    frames = {
        0: (UP_STAND, UP_STEP, False),
        1: (RIGHT_STAND, RIGHT_STEP, False),
        2: (DOWN_STAND, DOWN_STEP, False),
        3: (RIGHT_STAND, RIGHT_STEP, True),
    }
    for d, (stand, step, mirror) in frames.items():
        y = 18 * d
        sheet.art(0, y, picture(stand, 16, 18), FIGURE_PAL, mirror)
        sheet.art(16, y, picture(stand, 16, 18), FIGURE_PAL, mirror)
        sheet.art(32, y, picture(step, 16, 18), FIGURE_PAL, mirror)
    return sheet


# ---------------------------------------------------------------- tiles


def spots(salt, n, margin=1):
    """n fixed pseudo-random points inside a tile; the same on every run."""
    out = []
    v = 2166136261 ^ salt
    for _ in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = margin + (v >> 8) % (16 - 2 * margin)
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = margin + (v >> 8) % (16 - 2 * margin)
        out.append((x, y))
    return out


class Tile:
    def __init__(self, sheet, n):
        self.sheet = sheet
        self.x0 = 16 * ((n - 1) % 8)
        self.y0 = 16 * ((n - 1) // 8)

    def set(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.sheet.set(self.x0 + x, self.y0 + y, c)

    def get(self, x, y):
        return self.sheet.get(self.x0 + x, self.y0 + y)

    def fill(self, c, x=0, y=0, w=16, h=16):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def art(self, rows, pal):
        self.sheet.art(self.x0, self.y0, rows, pal)


def grass(t, salt=1):
    t.fill(GRASS)
    for x, y in spots(salt, 9):
        # A tuft: two dark blades with a lit tip between them.
        t.set(x, y, GRASS_D)
        t.set(x + 2, y, GRASS_D)
        t.set(x + 1, y + 1, GRASS_D)
        t.set(x + 1, y - 1, GRASS_L)
    for x, y in spots(salt + 100, 6, 0):
        if t.get(x, y) == GRASS:
            t.set(x, y, GRASS_L)


def path(t):
    t.fill(DIRT)
    for x, y in spots(7, 14, 0):
        t.set(x, y, DIRT_D)
    for x, y in spots(8, 5):
        # Pebbles, lit from the top left.
        t.set(x, y, DIRT_L)
        t.set(x + 1, y, DIRT_L)
        t.set(x, y + 1, DIRT_D)
        t.set(x + 1, y + 1, DIRT_D)
    for x, y in ((1, 3), (11, 12)):
        # Grass creeping in at the edges.
        t.set(x, y, GRASS_D)
        t.set(x + 2, y, GRASS_D)
        t.set(x + 1, y, GRASS)
        t.set(x + 1, y - 1, GRASS)


def water(t):
    t.fill(WATER)
    for y0, x0 in ((2, 1), (7, 8), (12, 3)):
        # A wave crest: a lit arc with its shadow underneath.
        for i, dy in enumerate((1, 0, 0, 0, 1)):
            t.set(x0 + i, y0 + dy, WATER_L)
            t.set(x0 + i, y0 + dy + 1, WATER_D)
    for x, y in ((13, 2), (6, 14), (1, 9)):
        t.set(x, y, WATER_D)


def planks(t):
    for p in range(4):
        y0 = 4 * p
        t.fill(WOOD, 0, y0, 16, 3)
        t.fill(WOOD_L, 0, y0, 16, 1)
        t.fill(WOOD_D, 0, y0 + 3, 16, 1)
        seam = (3, 11, 7, 15)[p]
        t.fill(WOOD_D, seam, y0, 1, 3)
        t.set(seam + 1 if seam < 15 else 0, y0, WOOD)
        # Grain.
        gx = (9, 1, 12, 4)[p]
        t.set(gx, y0 + 1, WOOD_D)
        t.set(gx + 1, y0 + 1, WOOD_D)


def sand(t):
    t.fill(SAND)
    for x, y in spots(21, 10, 0):
        t.set(x, y, SAND_D)
    for x, y in spots(22, 6, 0):
        t.set(x, y, SAND_L)
    for y0, x0 in ((4, 2), (11, 8)):
        # A ripple left by the wind.
        for i in range(6):
            t.set(x0 + i, y0 + (1 if i in (0, 5) else 0), SAND_D)
            t.set(x0 + i, y0 - 1 + (1 if i in (0, 5) else 0), SAND_L)


def flagstones(t, dark, mid, light):
    # Four slabs, 8 x 8, with a joint on their right and bottom edges.
    t.fill(mid)
    for sx in (0, 8):
        for sy in (0, 8):
            t.fill(light, sx, sy, 7, 1)
            t.fill(light, sx, sy, 1, 7)
            t.fill(dark, sx + 7, sy, 1, 8)
            t.fill(dark, sx, sy + 7, 8, 1)
    t.set(3, 4, dark)
    t.set(4, 3, dark)
    t.set(12, 11, dark)
    t.set(11, 12, light)


def flowers(t):
    grass(t, 3)
    for (x, y), petal in zip(((3, 3), (11, 5), (6, 10), (13, 12), (2, 13)), (WHITE, YELLOW, RED, WHITE, YELLOW)):
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            t.set(x + dx, y + dy, petal)
        t.set(x, y, YELLOW if petal != YELLOW else RED)
        t.set(x + 1, y + 1, GRASS_D)


ROCK_PAL = {'k': OUTLINE, 'd': STONE_D, 'm': STONE, 'l': STONE_L, 'w': WHITE, 'g': GRASS_D}

ROCK = """
................
................
................
.....kkkkk......
....kllllmkk....
...klwllmmmdk...
...kllmmmmmdk...
..klmmmmmmdddk..
..klmmmmmddddk..
..kmmmmmmdddmk..
..kmmmmdddddmk..
..kdmmddddddk...
...kddddddddk...
...gkkkkkkkkgg..
....gggggggg....
................
"""


def rock(t):
    grass(t, 5)
    t.art(picture(ROCK, 16, 16), ROCK_PAL)


def bricks(t):
    # Courses of bricks 8 wide and 3 high over a dark mortar, every other
    # course shifted by half a brick.
    for course in range(4):
        y0 = 4 * course
        t.fill(MORTAR, 0, y0 + 3, 16, 1)
        shift = 0 if course % 2 == 0 else 4
        for b in range(-1, 3):
            x0 = 8 * b + shift
            for x in range(x0, x0 + 7):
                t.set(x, y0, STONE_L)
                t.set(x, y0 + 1, STONE)
                t.set(x, y0 + 2, STONE_D)
            t.set(x0, y0 + 1, STONE_L)
            t.set(x0 + 6, y0, STONE)
            t.set(x0 + 6, y0 + 1, STONE_D)
            t.set(x0 + 7, y0, MORTAR)
            t.set(x0 + 7, y0 + 1, MORTAR)
            t.set(x0 + 7, y0 + 2, MORTAR)


TREE_PAL = {
    'k': OUTLINE, 'd': LEAF_D, 'm': LEAF, 'l': LEAF_L,
    'b': WOOD_D, 'w': WOOD, 's': GRASS_D,
}

TREE = """
.....kkkkkk.....
...kkllmmmmkk...
..kllllmmmmmdk..
.klllmmmmmmmmdk.
.kllmmmmmldmmdk.
klmmmmmmllmmmddk
klmmmdmmmmmmdddk
kmmmmmmmmmmddddk
kmmmlmmmmddmdddk
.kmmmmmdmmmdddk.
.kdmmmmddddddk..
..kkddddkdddkk..
....kkkbwkkk....
......kbwk......
....sskbwkss....
.....sskkss.....
"""


def tree(t):
    grass(t, 2)
    t.art(picture(TREE, 16, 16), TREE_PAL)


DOOR_PAL = {
    'k': OUTLINE, 'd': WOOD_D, 'm': WOOD, 'l': WOOD_L,
    'i': IRON, 'y': YELLOW, 'f': STONE_D,
}

DOOR = """
................
.....kkkkkk.....
...kkmlmdlmkk...
..kmlmdmlmdmlk..
..kmlmdmlmdmlk..
.kiiiiiiiiiiiik.
.kdmlmdmlmdmldk.
.kdmlmdmlmdmldk.
.kdmlmdmlmykldk.
.kdmlmdmlmdmldk.
.kdmlmdmlmdmldk.
.kiiiiiiiiiiiik.
.kdmlmdmlmdmldk.
.kdmlmdmlmdmldk.
.kdmlmdmlmdmldk.
fkkkkkkkkkkkkkkf
"""


def door(t):
    bricks(t)
    # The doorway's stone frame, then the door in it.
    rows = picture(DOOR, 16, 16)
    for y, row in enumerate(rows):
        first = next((i for i, ch in enumerate(row) if ch != '.'), None)
        if first is None:
            continue
        last = len(row) - 1 - next(i for i, ch in enumerate(reversed(row)) if ch != '.')
        if first > 0:
            t.set(first - 1, y, STONE_L)
        if last < 15:
            t.set(last + 1, y, STONE_D)
    t.art(rows, DOOR_PAL)


def stairs_up(t):
    # Four steps climbing away from the viewer between stone side walls. The
    # far steps are narrower and catch the light.
    t.fill(STONE_D)
    for y in range(0, 16, 4):
        t.fill(MORTAR, 0, y + 3, 16, 1)
    treads = ((WHITE, STONE_L), (STONE_L, STONE_L), (STONE_L, STONE), (STONE, STONE_D))
    for i, (edge, face) in enumerate(treads):
        y0, left = 4 * i, 4 - i
        right = 15 - left
        t.fill(edge, left, y0, right - left + 1, 1)
        t.fill(face, left, y0 + 1, right - left + 1, 2)
        t.fill(OUTLINE, left, y0 + 3, right - left + 1, 1)
        for y in range(y0, y0 + 4):
            t.set(left - 1, y, OUTLINE)
            t.set(right + 1, y, OUTLINE)


def stairs_down(t):
    # A dark opening in the floor with steps sinking into it.
    flagstones(t, STONE_D, STONE, STONE_L)
    t.fill(OUTLINE, 2, 2, 12, 13)
    steps = ((STONE_L, 3), (STONE, 6), (STONE_D, 9), (DARK_L, 12))
    for c, y in steps:
        t.fill(c, 3, y, 10, 1)
        t.fill(DARK, 3, y + 1, 10, 1)
    t.fill(STONE_D, 2, 15, 12, 1)
    t.fill(STONE_L, 2, 1, 12, 1)


def draw_tiles():
    sheet = Sheet(128, 32)
    painters = {
        1: grass,
        2: path,
        3: water,
        4: planks,
        5: sand,
        6: lambda t: flagstones(t, DARK_D, DARK, DARK_L),
        7: flowers,
        8: rock,
        9: bricks,
        10: tree,
        11: door,
        12: stairs_up,
        13: stairs_down,
    }
    cells = []
    for n, paint in painters.items():
        t = Tile(sheet, n)
        paint(t)
        cell = [t.get(x, y) for y in range(16) for x in range(16)]
        assert KEY not in cell, n
        cells.append(tuple(cell))
    assert len(set(cells)) == len(cells), "two tiles look alike"
    return sheet


def main():
    if len(sys.argv) > 2:
        sys.exit('usage: python3 tools/mksheets.py [FOLDER]   (default: res/ of the checkout)')
    if len(sys.argv) == 2:
        res = sys.argv[1]
    else:
        res = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'res')
    os.makedirs(res, exist_ok=True)
    draw_font().write(os.path.join(res, 'qbfont.bmp'))
    draw_walker().write(os.path.join(res, 'walker.bmp'))
    draw_tiles().write(os.path.join(res, 'hicontile.bmp'))


if __name__ == '__main__':
    main()
