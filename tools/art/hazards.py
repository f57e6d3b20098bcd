#!/usr/bin/python3
"""Writes the art of the rocket, mechanism and city runs (endless levels 2 to 4) and of their hazards:
rocket, smoke puff, gear wheel, turning beam, girder, chain link,
weight, the rival car's front wheel, and the backdrops, strips and ground of the three runs.

usage: tools/art/hazards.py [--out assets/images]

Shapes and gradients only, as in levels.py, whose helpers it uses. Pictures that follow a body
carry data-ox/data-oy at their centre; backdrops, strips, ground and the girder are placed by
their top-left corner. Ground pictures repeat every 1600 units so that the leapfrogging slabs
join without a seam.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, rect, circle, ellipse, poly, path, line, wave, hill, y_at, cloud, sky, sun_glow,
                    pine, house, f, pts)
import carlib

PICS = []


def register(fn):
    PICS.append(fn)
    return fn


# ---------------------------------------------------------------- hazards (centred)

@register
def rocket():
    """A homing rocket 120 x 30 flying nose first to the left (it dives at the car from ahead)."""
    p = Pic("RocketImg", 120, 30, (60, 15))
    body = p.lin(0, 0, 0, 1, [(0, "#e9edf2"), (0.45, "#b8c0ca"), (1, "#5d6672")])
    # tail fins
    p.add(poly([(92, 15), (118, 1), (119, 7), (108, 15)], "#c8302a", "#4a1410", 1.2))
    p.add(poly([(92, 15), (118, 29), (119, 23), (108, 15)], "#a82520", "#4a1410", 1.2))
    p.add(rect(20, 8, 92, 14, body, "#3a424c", 1.5, rx=3))
    p.add(path("M21,8 Q2,9 1,15 Q2,21 21,22 Z", "#c8302a", "#4a1410", 1.5))
    p.add(rect(40, 8, 8, 14, "#f0c020", "#5a4410", 1))
    p.add(rect(74, 8, 5, 14, "#3a424c"))
    p.add(poly([(60, 15), (84, 10), (88, 15), (84, 20)], "#8a929c", "#3a424c", 0.8))
    p.add(rect(110, 10, 9, 10, "#3a3a3a", "#111111", 1))
    p.add(line(24, 11, 100, 11, "#ffffff", 1.5, ' opacity="0.45"'))
    return p


@register
def smoke():
    """A soft grey puff; the level shows it at a fifth of its size and blurs it."""
    p = Pic("SmokeImg", 160, 160, (80, 80))
    g = p.rad(80, 80, 80, [(0, "#f4f4f2"), (0.55, "#c9c8c4"), (1, "#9a9994", 0)], user=True)
    p.add(circle(80, 80, 80, g))
    for dx, dy, r in [(-30, -18, 34), (26, -24, 30), (10, 22, 36), (-26, 26, 26)]:
        p.add(circle(80 + dx, 80 + dy, r, "#e6e5e1", extra=' opacity="0.55"'))
    return p


def gear(p, cx, cy, r_out, r_in, teeth, wood, dark, spokes=6):
    d = []
    for i in range(teeth * 2):
        a0 = 2 * math.pi * i / (teeth * 2)
        a1 = 2 * math.pi * (i + 1) / (teeth * 2)
        r = r_out if i % 2 == 0 else r_in
        d.append((cx + r * math.cos(a0 + 0.05), cy + r * math.sin(a0 + 0.05)))
        d.append((cx + r * math.cos(a1 - 0.05), cy + r * math.sin(a1 - 0.05)))
    p.add(poly(d, wood, dark, 2))
    p.add(circle(cx, cy, r_in - 8, "none", dark, 2))
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        p.add(line(cx + 12 * math.cos(a), cy + 12 * math.sin(a), cx + (r_in - 10) * math.cos(a),
                   cy + (r_in - 10) * math.sin(a), dark, 7))
        p.add(line(cx + 12 * math.cos(a), cy + 12 * math.sin(a), cx + (r_in - 10) * math.cos(a),
                   cy + (r_in - 10) * math.sin(a), "#d9a866", 3))
    p.add(circle(cx, cy, 13, "#6b6f76", "#2a2c30", 2))
    p.add(circle(cx, cy, 5, "#2a2c30"))


@register
def gearwheel():
    """The big wooden gear, 120 across, centred."""
    p = Pic("GearwheelImg1", 120, 120, (60, 60))
    wood = p.rad(60, 60, 60, [(0, "#e8b878"), (0.7, "#c08444"), (1, "#8a5a28")], user=True)
    gear(p, 60, 60, 59, 49, 16, wood, "#4a2c10")
    return p


@register
def beam():
    """The steel beam of both mechanisms, 300 x 40, riveted, with its hub at the centre."""
    p = Pic("Mehanizm1Img", 300, 40, (150, 20))
    steel = p.lin(0, 0, 0, 1, [(0, "#d6dce2"), (0.5, "#8c96a0"), (1, "#4c545c")])
    p.add(rect(1, 4, 298, 32, steel, "#22282e", 2, rx=6))
    p.add(rect(6, 8, 288, 4, "#ffffff", extra=' opacity="0.35"'))
    # warning stripes at both ends
    for x0 in (8, 252):
        for k in range(4):
            x = x0 + k * 10
            p.add(poly([(x, 30), (x + 6, 30), (x + 14, 10), (x + 8, 10)], "#f0c020"))
    for x in range(60, 250, 30):
        p.add(circle(x, 20, 2.6, "#3a4048", "#1a1e22", 0.8))
    p.add(circle(150, 20, 17, "#6b7480", "#22282e", 2))
    p.add(circle(150, 20, 7, "#2a2e34"))
    return p


@register
def girder():
    """The ceiling girder the pendulum hangs from: 500 wide, its top 40 above the stage's top."""
    p = Pic("Verts__Metal", 500, 68)
    steel = p.lin(0, 0, 0, 1, [(0, "#7c8690"), (0.5, "#56606a"), (1, "#3a424a")])
    p.add(rect(0, 0, 500, 14, steel, "#1c2226", 2))
    p.add(rect(0, 50, 500, 14, steel, "#1c2226", 2))
    for i in range(10):
        x = i * 50
        p.add(line(x + 4, 14, x + 46, 50, "#4a545e", 6))
        p.add(line(x + 46, 14, x + 4, 50, "#4a545e", 6))
    for x in range(10, 500, 25):
        p.add(circle(x, 7, 2.2, "#2a3036"))
        p.add(circle(x, 57, 2.2, "#2a3036"))
    # the bearing under the beam's pin
    p.add(rect(236, 0, 28, 66, "#6b7480", "#1c2226", 2, rx=4))
    return p


@register
def link():
    """One chain link, 8 x 50."""
    p = Pic("ZvenoImg", 8, 50, (4, 25))
    p.add(rect(0.75, 0.75, 6.5, 48.5, p.lin(0, 0, 1, 0, [(0, "#c8ced4"), (0.5, "#8a929a"), (1, "#4a5258")]),
               "#1c2226", 1.5, rx=3.2))
    p.add(rect(3, 6, 2, 38, "#2a3036", rx=1))
    return p


@register
def weight():
    """The pendulum's weight, 50 x 60: an iron block with a hook eye."""
    p = Pic("GruzImg", 50, 60, (25, 30))
    iron = p.lin(0, 0, 1, 1, [(0, "#6a7078"), (0.5, "#3c4248"), (1, "#1c2024")])
    p.add(circle(25, 8, 6, "none", "#1c2024", 4))
    p.add(poly([(6, 14), (44, 14), (49, 59), (1, 59)], iron, "#0e1012", 2))
    p.add(rect(10, 30, 30, 16, "#2a2e34", "#0e1012", 1.2, rx=2))
    p.add(path("M%s" % " L".join("%s,%s" % (f(x), f(y)) for x, y in [(14, 42), (18, 34), (22, 42), (26, 34),
                                                                         (30, 42), (34, 34), (36, 38)]),
               "none", "#f0c020", 2))
    p.add(line(8, 17, 42, 17, "#ffffff", 1.5, ' opacity="0.3"'))
    return p


def front_wheel():
    """The rival car's front wheel: car 3's steel wheel with a darker rim."""
    p = carlib.Picture("wheel03_0", 42, 42, 21, 21)
    carlib.wheel(p, 21, style="steel", rim="#b8b2a0")
    return p


# ---------------------------------------------------------------- the rocket run: hills under a smoky sky

def tile_wave(w, base, amps, rnd, step=10):
    """A hill line that repeats after w (whole waves only), so that strips join."""
    phases = [(a, n, rnd.uniform(0, 2 * math.pi)) for a, n in amps]
    return [(x, base + sum(a * math.sin(2 * math.pi * n * x / w + ph) for a, n, ph in phases))
            for x in range(-20, int(w) + 21, step)]


@register
def newl2_backdrop():
    p = Pic("NewL2__Background0", 800, 450)
    sky(p, "#4a6a8e", "#f2b27a", 420)
    sun_glow(p, 620, 150, 90, "#ffd08a")
    p.add(circle(620, 150, 40, "#ffcf6a", "#f09a40", 3))
    for x, y, s in [(120, 90, 1.2), (380, 60, 0.9), (760, 110, 1.1)]:
        cloud(p, x, y, s, shade="#c9c4cc", alpha=0.8)
    # far smoke columns of the shelled front
    for x in (180, 470, 700):
        for k in range(6):
            p.add(circle(x + k * 9, 300 - k * 34, 16 + k * 5, "#6e6a70", extra=' opacity="0.22"'))
    far = tile_wave(800, 320, [(16, 2), (8, 5)], random.Random(21))
    hill(p, far, "#8a8fa8", "#70748c")
    return p


def hills_strip(name, seed, w, h, base, col, edge, trees):
    """Both strips of the run meet at height `base` at their ends, so either can follow the other."""
    p = Pic(name, w, h)
    rnd = random.Random(seed)
    line_pts = [(x, base + (y - base) * math.sin(math.pi * min(max(x, 0), w) / w) ** 2)
                for x, y in tile_wave(w, base, [(22, 3), (10, 7)], rnd)]
    hill(p, line_pts, col, edge, bottom=h + 10)
    for x in range(30, w - 30, 70):
        xx = x + rnd.uniform(-20, 20)
        if trees:
            pine(p, xx, y_at(line_pts, xx) + 4, rnd.uniform(30, 46), col="#4d6b3a", dark="#2f4524")
        elif rnd.random() < 0.3:
            # a ruined wall
            gy = y_at(line_pts, xx) + 6
            p.add(poly([(xx, gy), (xx, gy - 28), (xx + 8, gy - 34), (xx + 14, gy - 22), (xx + 24, gy - 26),
                        (xx + 26, gy)], "#9a8f86", "#4a4038", 1.5))
    return p


@register
def newl2_strip1():
    return hills_strip("NewL2__Background1", 31, 2252, 210, 80, "#7c8a5a", "#5a6640", False)


@register
def newl2_strip2():
    return hills_strip("NewL2__Background2", 32, 2252, 210, 80, "#7c8a5a", "#5a6640", True)


def endless_ground(name, seed, grass, grass_dark, top, bot, edge, stones, road=None, w=1600, h=70):
    """Ground of one slab; the pattern repeats every w, and the picture is 12 wider to cover the joint."""
    W = w + 12
    p = Pic(name, W, h)
    rnd = random.Random(seed)
    p.add(rect(0, 0, W, h, p.lin(0, 0, 0, 1, [(0, top), (1, bot)])))
    dots = [(rnd.uniform(0, w), rnd.uniform(20, h - 4), rnd.uniform(2, 5), rnd.choice(stones)) for _ in range(w // 20)]
    for x, y, r, c in dots + [(x + w, y, r, c) for x, y, r, c in dots if x < 12]:
        p.add(ellipse(x, y, r * 1.4, r, c, edge, 1))
    if road:
        asphalt, mark = road
        p.add(rect(0, 0, W, 16, asphalt))
        p.add(line(0, 16, W, 16, edge, 2))
        for x in range(0, W, 80):
            p.add(rect(x + 10, 6, 40, 3, mark))
    else:
        for x in range(0, W, 8):
            p.add(poly([(x - 3, 0), (x + 1, 6 + (x * 7919 % 5)), (x + 4, 0)], grass_dark))
        p.add(rect(0, 0, W, 5, grass))
    p.add(line(0, 1, W, 1, edge, 2))
    return p


@register
def newl2_land():
    return endless_ground("NewL2__Land", 41, "#8aa050", "#5c7032", "#8a6a44", "#4e3822", "#2a1c10",
                          ["#7a7068", "#5a524a", "#a09080"])


# ---------------------------------------------------------------- the mechanism run: a factory yard

@register
def newl3_backdrop():
    p = Pic("NewL3__Background0", 800, 450)
    sky(p, "#7a9ab4", "#e8e0cc", 420)
    for x, y, s in [(150, 80, 1.0), (520, 50, 1.3)]:
        cloud(p, x, y, s, shade="#dcd8d0", alpha=0.9)
    # far chimneys and halls
    for x, h in [(60, 150), (240, 110), (420, 180), (640, 130)]:
        p.add(rect(x, 420 - h, 90, h, "#9aa0a8", "#7a8088", 2))
        p.add(rect(x + 60, 420 - h - 90, 14, 90, "#8a9098", "#6a7078", 1.5))
        for k in range(3):
            p.add(circle(x + 67 + k * 12, 420 - h - 100 - k * 22, 10 + k * 6, "#c8c4bc", extra=' opacity="0.5"'))
    return p


@register
def newl3_strip():
    """Factory halls with saw-tooth roofs; the level gives them a drop shadow."""
    w, h = 1002, 190
    p = Pic("NewL3__Background1", w, h)
    rnd = random.Random(33)
    x = 0
    while x < w - 40:
        hw = rnd.choice([160, 200, 240])
        hw = min(hw, w - x)
        top = rnd.uniform(40, 80)
        wall = rnd.choice(["#b86a4a", "#a85c40", "#c07a56"])
        p.add(rect(x, top, hw, h - top, wall, "#5a2c1c", 2))
        teeth = max(2, hw // 40)
        tw = hw / teeth
        for k in range(teeth):
            p.add(poly([(x + k * tw, top), (x + (k + 1) * tw, top - 22), (x + (k + 1) * tw, top)], "#6a6f76",
                       "#3a3e44", 1.5))
        for wy in range(int(top) + 20, h - 40, 34):
            for wx in range(int(x) + 14, int(x + hw) - 24, 30):
                p.add(rect(wx, wy, 16, 20, "#dfe8ee", "#5a2c1c", 1))
        x += hw
    p.add(rect(0, h - 10, w, 10, "#5a5048"))
    return p


@register
def newl3_land():
    return endless_ground("NewL3__Land", 43, None, None, "#8a8a86", "#50504c", "#24241f",
                          ["#6a6a66", "#9a9a94"], road=("#5a5a58", "#f0c020"))


# ---------------------------------------------------------------- the city run

@register
def newl4_backdrop():
    p = Pic("NewL4__Background0", 800, 450)
    sky(p, "#2a5ca8", "#ffd6a0", 430)
    sun_glow(p, 160, 120, 80, "#ffe0a0")
    p.add(circle(160, 120, 34, "#fff0b0", "#ffc060", 3))
    for x, y, s in [(420, 70, 1.0), (680, 110, 1.2)]:
        cloud(p, x, y, s, alpha=0.85)
    return p


def towers(p, w, h, seed, cols, win, shade_op, min_h, max_h):
    rnd = random.Random(seed)
    x = 0
    while x < w - 10:
        bw = min(rnd.choice([70, 90, 110, 130]), w - x)
        bh = rnd.uniform(min_h, max_h)
        col = rnd.choice(cols)
        p.add(rect(x, h - bh, bw, bh, col, "#1c2230", 1.5))
        for wy in range(int(h - bh) + 10, h - 14, 18):
            for wx in range(int(x) + 8, int(x + bw) - 12, 16):
                lit = rnd.random() < 0.25
                p.add(rect(wx, wy, 8, 10, "#ffe08a" if lit else win))
        if rnd.random() < 0.3:
            p.add(line(x + bw / 2, h - bh, x + bw / 2, h - bh - 24, "#1c2230", 2))
        x += bw + rnd.choice([0, 6, 12])
    if shade_op:
        p.add(rect(0, 0, w, h, "#8aa8d0", extra=' opacity="%s"' % f(shade_op)))


@register
def newl4_small():
    """The distant skyline, far behind the two near strips."""
    w, h = 2102, 200
    p = Pic("NewL4__BackgroundSmall", w, h)
    towers(p, w, h, 44, ["#5a6a8a", "#6a7896", "#4e5c7c"], "#8898b8", 0.35, 80, 190)
    return p


@register
def newl4_strip():
    """Houses and shops along the street, 1602 wide, standing on the road's far side."""
    w, h = 1602, 305
    p = Pic("NewL4__Background1", w, h)
    towers(p, w, h, 45, ["#c87a5a", "#d8b070", "#8aa0b8", "#b8a090", "#e0d0b0"], "#4a5a70", 0, 120, 290)
    # street lamps along the pavement
    for x in range(60, w, 200):
        p.add(line(x, h, x, h - 90, "#2a2e34", 4))
        p.add(path("M%s,%s q14,-8 26,0" % (f(x), f(h - 90)), "none", "#2a2e34", 3))
        p.add(circle(x + 26, h - 86, 5, "#fff0b0", "#2a2e34", 1))
    p.add(rect(0, h - 8, w, 8, "#8a8a86"))
    return p


@register
def newl4_land():
    return endless_ground("NewL4__Land", 46, None, None, "#9a9a96", "#5a5a56", "#1c1c1a",
                          ["#7a7a76", "#a8a8a2"], road=("#3c3e42", "#f4f4f0"))


def main(argv):
    out = "assets/images"
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    os.makedirs(out, exist_ok=True)
    pics = [fn() for fn in PICS] + [front_wheel()]
    for pic in pics:
        with open(os.path.join(out, pic.name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    print("wrote %d pictures to %s" % (len(pics), out))


if __name__ == "__main__":
    main(sys.argv[1:])
