#!/usr/bin/python3
"""Writes the art of levels 12, 13, 14, 16 and 18: their backdrops and land strips, the rockfall
stones and their shatter, the small broken stone, the bouncy stone of the climb, the icy plank
and the climb's slab.

usage: tools/art/levels12_18.py [--out assets/images]

Shapes and gradients only, as in levels.py, whose helpers it uses. Pictures that follow a body
carry data-ox/data-oy at their centre; backdrops and strips are placed by their top-left corner.
Backdrops are as wide as their parallax needs over the level's length (and level 18's as tall).
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, rect, circle, ellipse, poly, path, line, wave, hill, y_at, cloud, sky, sun_glow,
                    pine, ground_strip, plank, f, pts, write_pictures)

PICS = []


def register(fn):
    PICS.append(fn)
    return fn


# ---------------------------------------------------------------- stones (centred)

def rock(p, cx, cy, r, rnd, light, mid, dark, edge, corners=9, sw=1.6):
    """An angular rock of about radius r: a jagged polygon with a lit face and cracks."""
    ang = sorted(rnd.uniform(0, 2 * math.pi) for _ in range(corners))
    outline = [(cx + r * rnd.uniform(0.78, 1.0) * math.cos(a), cy + r * rnd.uniform(0.78, 1.0) * math.sin(a)) for a in ang]
    p.add(poly(outline, p.lin(0, 0, 1, 1, [(0, light), (0.55, mid), (1, dark)]), edge, sw))
    face = [(cx + (x - cx) * 0.55 - r * 0.18, cy + (y - cy) * 0.55 - r * 0.2) for x, y in outline[::2]]
    p.add(poly(face, light, extra=' opacity="0.45"'))
    for _ in range(2):
        a = rnd.uniform(0, 2 * math.pi)
        x1, y1 = cx + r * 0.15 * math.cos(a), cy + r * 0.15 * math.sin(a)
        x2, y2 = cx + r * 0.7 * math.cos(a + 0.4), cy + r * 0.7 * math.sin(a + 0.4)
        p.add(line(x1, y1, x2, y2, edge, sw * 0.6, ' opacity="0.55"'))


@register
def kam3():
    """Stone of level 13's rockfall, sized 16 to 35 square: a dark reddish boulder chip."""
    p = Pic("Kam3Img", 40, 40, (20, 20))
    rock(p, 20, 20, 19, random.Random(1303), "#c99a7a", "#8a5a44", "#4a2c22", "#2a1812", 10)
    return p


@register
def stone2():
    """A rockfall stone after its break, 14 x 14."""
    p = Pic("Stone2Img", 14, 14, (7, 7))
    rock(p, 7, 7, 6.6, random.Random(1202), "#d0cbc2", "#8f8a82", "#55504a", "#2f2b27", 7, 1)
    return p


@register
def stone_des():
    """Shatter of a large stone landing: a fan of chips and dust, sized to the stone's width."""
    p = Pic("StoneDesImg", 60, 60, (30, 30))
    rnd = random.Random(1210)
    p.add(ellipse(30, 40, 28, 12, "#b7a996", extra=' opacity="0.45"'))
    p.add(ellipse(30, 36, 18, 9, "#d8ccba", extra=' opacity="0.5"'))
    for i in range(11):
        a = math.pi + (i + 0.5) * math.pi / 11
        d = rnd.uniform(10, 26)
        x, y = 30 + d * math.cos(a), 40 + d * math.sin(a) * 0.9
        s = rnd.uniform(2.5, 5.5)
        rock(p, x, y, s, rnd, "#d0c8bc", "#8d857a", "#4f4a44", "#2b2724", 5, 0.8)
    return p


@register
def stone4():
    """The climb's bouncy stone, a round pebble drawn at its diameter (21 to 44)."""
    p = Pic("Stone4Img", 44, 44, (22, 22))
    p.add(circle(22, 22, 21, p.rad(16, 14, 26, [(0, "#f0efe8"), (0.5, "#a9a8a0"), (1, "#5a5954")], user=True),
                 "#33322e", 1.8))
    p.add(path("M9,26 Q16,31 24,28 Q31,25 36,29", "none", "#6d6b64", 1.4))
    p.add(path("M14,12 Q20,16 29,13", "none", "#7a7870", 1.2))
    p.add(ellipse(15, 14, 6, 3.5, "#ffffff", extra=' opacity="0.45" transform="rotate(-30 15 14)"'))
    return p


# ---------------------------------------------------------------- planks (centred)

@register
def dsk2():
    """The icy shelf and the loose planks: pale frosted boards, stretched to 600 x 10, 400 x 12, 120 x 12."""
    p = plank("Dsk2Img", 400, 12, "#e8f4fb", "#9ec3d8", "#3c5f78", 1302)
    rnd = random.Random(1312)
    for _ in range(26):
        x = rnd.uniform(6, 390)
        p.add(line(x, 1.5, x + rnd.uniform(4, 12), 1.5, "#ffffff", 1.2, ' opacity="0.8"'))
    return p


@register
def dsk4():
    """The climb's first flight: a stone slab, stretched to 550 x 12."""
    p = Pic("Dsk4Img", 550, 12, (275, 6))
    rnd = random.Random(1804)
    p.add(rect(0.75, 0.75, 548.5, 10.5, p.lin(0, 0, 0, 1, [(0, "#c9c2b4"), (1, "#7f786c")]), "#3a352f", 1.5, rx=2))
    x = 0
    while x < 540:
        x += rnd.uniform(60, 120)
        if x < 545:
            p.add(line(x, 1.5, x + rnd.uniform(-3, 3), 10.5, "#3a352f", 1.1, ' opacity="0.7"'))
    p.add(rect(2, 1.5, 546, 1.5, "#ffffff", extra=' opacity="0.3"'))
    return p


# ---------------------------------------------------------------- backdrops (top-left)

def ridge(w, base, amps, rnd, step=14):
    return wave(w, base, amps, rnd, step=step)


def snowcaps(p, line_pts, below, col="#ffffff"):
    """Snow on the peaks of a mountain line, above `below` px, ending in a ragged edge."""
    rnd = random.Random(int(below))
    lower = []
    for x, y in line_pts:
        edge = min(below + rnd.uniform(-6, 6), y + 10 + (below - y) * 0.6 + rnd.uniform(-5, 5))
        lower.append((x, max(y, edge)))
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in line_pts)
    d += " L" + " L".join("%s,%s" % (f(x), f(y)) for x, y in reversed(lower)) + " Z"
    p.add(path(d, col, extra=' opacity="0.92"'))


@register
def level12_background():
    """A canyon under a dusty sky: (carcase x - 210) * 0.97 over 25000 px (about 750 px of drift)."""
    p = Pic("Level12__Background1", 1700, 450)
    rnd = random.Random(1200)
    sky(p, "#f3b778", "#fde8c6", 320)
    sun_glow(p, 1250, 95, 70, "#fff2c8")
    p.add(circle(1250, 95, 34, "#fff0b0", "#f2c26a", 3))
    far = ridge(1700, 190, [(40, 520), (18, 170), (6, 60)], rnd)
    hill(p, far, "#c99772", "#a87452")
    mid = ridge(1700, 250, [(34, 380), (14, 120)], rnd)
    hill(p, mid, "#a86a45", "#7c4a2c")
    # cliff faces with ledges, from which the stones come
    for x0 in range(-40, 1700, 260):
        top = 150 + rnd.uniform(-30, 30)
        w = rnd.uniform(120, 200)
        p.add(poly([(x0, 460), (x0 + 10, top + 30), (x0 + w * 0.3, top), (x0 + w * 0.7, top + 12),
                    (x0 + w, top + 40), (x0 + w + 12, 460)], "#8e5236", "#5a321f", 2.5))
        for k in range(3):
            y = top + 60 + k * 70
            p.add(line(x0 + 14, y, x0 + w - 8, y + rnd.uniform(-8, 8), "#5a321f", 2, ' opacity="0.55"'))
    near = ridge(1700, 330, [(14, 300), (5, 80)], rnd)
    hill(p, near, "#c08a5a", "#7c4a2c")
    for _ in range(24):
        x = rnd.uniform(0, 1700)
        y = y_at(near, x) + rnd.uniform(8, 40)
        p.add(ellipse(x, y, rnd.uniform(6, 14), rnd.uniform(4, 8), "#9a6a46", "#5a321f", 1))
    return p


@register
def level13_background():
    """A high pass with icy peaks: (carcase x - 210) * 0.95 over 24000 px."""
    p = Pic("Level13__Background1", 2100, 450)
    rnd = random.Random(1300)
    sky(p, "#6f9fd8", "#e4f0fb", 330)
    for x, y, s in [(200, 70, 0.9), (700, 50, 0.7), (1300, 90, 1.1), (1850, 60, 0.8)]:
        cloud(p, x, y, s, alpha=0.85)
    far = ridge(2100, 170, [(60, 460), (25, 150)], rnd)
    hill(p, far, "#8c9bb4", "#65748d")
    snowcaps(p, far, 150)
    mid = ridge(2100, 240, [(45, 360), (16, 110)], rnd)
    hill(p, mid, "#6b7a88", "#47535f")
    snowcaps(p, mid, 215, "#eef6ff")
    near = ridge(2100, 320, [(18, 280), (6, 70)], rnd)
    hill(p, near, "#7d8a72", "#56624c")
    for _ in range(40):
        x = rnd.uniform(0, 2100)
        pine(p, x, y_at(near, x) + 6, rnd.uniform(30, 60), "#3d6a55", "#23453a")
    return p


@register
def level14_background():
    """Open farmland with hay stacks and a warehouse: (carcase x - 210) * 0.96 over 32000 px."""
    p = Pic("Level14__Background1", 2200, 450)
    rnd = random.Random(1400)
    sky(p, "#58b2ec", "#e6f6ff", 300)
    sun_glow(p, 300, 80, 60, "#fff7b0")
    p.add(circle(300, 80, 30, "#ffe14d", "#f5b82e", 3))
    for x, y, s in [(600, 70, 0.9), (1100, 110, 1.2), (1600, 60, 0.8), (2050, 100, 1.0)]:
        cloud(p, x, y, s)
    far = ridge(2200, 260, [(12, 700), (5, 200)], rnd, step=20)
    hill(p, far, "#a9d6a0", "#86b67c")
    mid = ridge(2200, 300, [(8, 500)], rnd, step=20)
    hill(p, mid, "#d8c673", "#b5a150")
    for x in range(40, 2200, 70):
        p.add(line(x, y_at(mid, x) + 6, x - 30, 460, "#b5a150", 2, ' opacity="0.5"'))
    for x0 in (350, 1250, 1900):
        g = y_at(mid, x0 + 90)
        p.add(rect(x0, g - 90, 180, 90, "#b7bcc4", "#4d535c", 2))
        p.add(poly([(x0 - 10, g - 90), (x0 + 90, g - 130), (x0 + 190, g - 90)], "#8e5a3a", "#4d2e1c", 2))
        p.add(rect(x0 + 65, g - 60, 50, 60, "#6c4a30", "#3a2616", 1.5))
        for k in range(4):
            p.add(rect(x0 + 12 + 42 * k, g - 82, 28, 12, "#9ad0f0", "#4d535c", 1))
    for _ in range(14):
        x = rnd.uniform(0, 2200)
        g = y_at(mid, x) + 14
        p.add(ellipse(x, g - 14, 22, 16, "#e4c45a", "#9a7d26", 1.5))
        p.add(path("M%s,%s q22,-10 44,0" % (f(x - 22), f(g - 14)), "none", "#9a7d26", 1))
    return p


@register
def level16_background():
    """A quarry in the hills: placed at x -30, (carcase x - 420) * 0.95 over 20000 px."""
    p = Pic("Level16__Background1", 1900, 450)
    rnd = random.Random(1600)
    sky(p, "#7cc0ea", "#f1f8fc", 320)
    for x, y, s in [(250, 80, 1.0), (900, 60, 0.8), (1500, 100, 1.1)]:
        cloud(p, x, y, s)
    far = ridge(1900, 220, [(30, 600), (12, 170)], rnd)
    hill(p, far, "#b2a794", "#8e8371")
    # terraces of a quarry cut into the hill
    for k in range(5):
        y = 230 + k * 26
        x0 = 500 + k * 30
        p.add(poly([(x0, y), (x0 + 700 - k * 60, y), (x0 + 690 - k * 60, y + 26), (x0 - 10, y + 26)],
                   "#c9bda6" if k % 2 else "#b4a78f", "#7a6e5c", 1.5))
    near = ridge(1900, 325, [(12, 320), (5, 90)], rnd)
    hill(p, near, "#a7b77a", "#7a8a52")
    for _ in range(16):
        x = rnd.uniform(0, 1900)
        rr = rnd.uniform(10, 26)
        p.add(circle(x, y_at(near, x) + rr * 0.5, rr, "#9b9588", "#5e5a52", 1.5))
    return p


@register
def level18_background():
    """A mountain face for the climb: x (carcase x - 250) * 0.96 over 45500 px, y (carcase y - 900) * 0.95
    from the road (about -607 on screen) to the top (about -20): 2700 x 1100."""
    p = Pic("Level18__Background1", 2700, 1100)
    rnd = random.Random(1800)
    p.add(rect(0, 0, 2700, 1100, p.lin(0, 0, 0, 1100, [(0, "#2f5f9e"), (0.55, "#8fbbe6"), (1, "#e8f2fa")], user=True)))
    for x, y, s in [(200, 160, 1.1), (700, 300, 0.8), (1200, 120, 1.0), (1800, 260, 1.2), (2400, 180, 0.9)]:
        cloud(p, x, y, s, alpha=0.8)
    far = ridge(2700, 560, [(160, 900), (60, 300), (20, 90)], rnd)
    hill(p, far, "#7f8ea6", "#5a6780", bottom=1110)
    snowcaps(p, far, 520)
    mid = ridge(2700, 760, [(110, 700), (40, 210)], rnd)
    hill(p, mid, "#6a7460", "#4a5242", bottom=1110)
    snowcaps(p, mid, 690, "#f4f8fb")
    near = ridge(2700, 950, [(40, 420), (14, 120)], rnd)
    hill(p, near, "#7d8c5a", "#56623c", bottom=1110)
    for _ in range(60):
        x = rnd.uniform(0, 2700)
        pine(p, x, y_at(near, x) + 8, rnd.uniform(36, 70), "#355f45", "#20402f")
    return p


# ---------------------------------------------------------------- land strips (top-left, 1600 apart)

STONES = ["#8a8f96", "#b0a090", "#6f6a64"]


@register
def level12_land():
    return ground_strip("Level12__Land", 1612, 64, random.Random(1201), "#c8a060", "#8e6a34",
                        "#b07848", "#6e4324", "#3b2412", STONES, road=True)


@register
def level13_land():
    return ground_strip("Level13__Land", 1612, 64, random.Random(1301), "#dfeef6", "#9cb9cc",
                        "#7d7466", "#4f483f", "#2a2520", STONES)


@register
def level14_land():
    return ground_strip("Level14__Land", 1612, 64, random.Random(1401), "#7ed957", "#3f9a2a",
                        "#9c6534", "#6a3d1b", "#3b2412", STONES, road=True)


@register
def level16_land():
    return ground_strip("Level16__Land", 1612, 64, random.Random(1601), "#b9c27a", "#7f8a48",
                        "#a99577", "#6e5e47", "#3a3024", STONES)


@register
def level18_land():
    return ground_strip("Level18__Land", 1612, 64, random.Random(1801), "#8fcf5a", "#4f8a2c",
                        "#8a7a62", "#5a4c3a", "#2e261c", STONES)


def main(argv):
    write_pictures(PICS, argv)


if __name__ == "__main__":
    main(sys.argv[1:])
