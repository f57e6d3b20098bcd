#!/usr/bin/python3
"""Writes the art of the endless levels (backdrop, strips, ground, cloud, obstacles, pick-ups,
bursts and the run HUD's bar) as SVGs into assets/images.

usage: tools/art/endless.py [--out assets/images]

Strips and ground pictures tile: a strip repeats every 2251 px (its spacing) and a ground
picture every 1600 px, so their edges are drawn to meet.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, circle, cloud, ellipse, f, hill, line, path, pine, poly, rect,  # noqa: E402
                    round_tree, sky, sun_glow, y_at)

PICS = []


def register(fn):
    PICS.append(fn)
    return fn


def periodic_wave(w, period, base, amps, step=10):
    """A hill line over 0..w that repeats every `period` px: whole sine cycles per period."""
    out = []
    x = -10
    while x <= w + 10:
        y = base + sum(a * math.sin(2 * math.pi * k * x / period + ph) for a, k, ph in amps)
        out.append((x, y))
        x += step
    return out


# ---------------------------------------------------------------- endless level 1

STRIP_PERIOD = 2251
STRIP_W = 2256   # a few px past the period, so neighbouring strips overlap instead of leaving a seam
STRIP_H = 300    # from y 100 down to under the road


@register
def newl1_backdrop():
    """Fixed sky behind endless level 1: late afternoon over far blue ridges."""
    p = Pic("NewL1__Background0", 800, 450)
    rnd = random.Random(71)
    sky(p, "#2f8fe0", "#ffe2b0", 330)
    sun_glow(p, 620, 120, 90, "#fff2b8")
    p.add(circle(620, 120, 40, "#ffe070", "#f2a93a", 4))
    for x, y, s in [(110, 70, 0.9), (330, 40, 0.6), (760, 60, 0.7)]:
        cloud(p, x, y, s, alpha=0.9)
    far = [(x, 250 + 22 * math.sin(x / 97.0) + 12 * math.sin(x / 41.0 + 1.3)) for x in range(-20, 830, 10)]
    hill(p, far, "#9cb8d8", "#86a3c6", bottom=460, sw=2)
    snow = [(x, y) for x, y in far]
    for (x1, y1), (x2, y2) in zip(snow, snow[1:]):
        if y1 < 238:
            p.add(poly([(x1, y1), (x2, y2), (x2, y2 + 6), (x1, y1 + 6)], "#eef4fb"))
    for _ in range(6):
        x = rnd.uniform(0, 800)
        p.add(path("M%s,%s q6,-5 12,0 q6,-5 12,0" % (f(x), f(rnd.uniform(90, 180))), "none", "#34485c", 1.6))
    return p


def strip(name, seed, near_col, far_col, edge, decorate):
    p = Pic(name, STRIP_W, STRIP_H)
    rnd = random.Random(seed)
    far = periodic_wave(STRIP_W, STRIP_PERIOD, 120, [(26, 3, 0.0), (12, 7, 0.0), (6, 13, 0.0)])
    hill(p, far, far_col, edge, bottom=STRIP_H + 10, sw=2)
    near = periodic_wave(STRIP_W, STRIP_PERIOD, 190, [(20, 4, 0.0), (9, 11, 0.0)])
    decorate(p, rnd, far, near)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, near_col), (1, "#3d7d2a")]), "#2f6a20", bottom=STRIP_H + 10, sw=2.5)
    # flowers and bushes on the near slope, clear of the tiling edges
    for _ in range(70):
        xx = rnd.uniform(30, STRIP_PERIOD - 30)
        yy = y_at(near, xx) + rnd.uniform(10, 60)
        p.add(circle(xx, yy, 2.4, rnd.choice(["#ffffff", "#ffe24a", "#ff8fb1"]), "#2f6a20", 0.7))
    for x in range(90, STRIP_PERIOD - 90, 260):
        xx = x + rnd.uniform(-40, 40)
        gy = y_at(near, xx)
        for dx, r in [(-14, 12), (0, 16), (14, 11)]:
            p.add(circle(xx + dx, gy + 6, r, "#3d8f2a", "#2a661c", 1.4))
            p.add(circle(xx + dx - 3, gy + 3, r * 0.5, "#5fb43e"))
    return p


def trees_and_farms(p, rnd, far, near):
    x = 60
    while x < STRIP_PERIOD - 60:
        gy = y_at(far, x) + 8
        if rnd.random() < 0.25:
            w, h = rnd.uniform(34, 48), rnd.uniform(22, 30)
            p.add(rect(x, gy - h, w, h, rnd.choice(["#f4ead2", "#fde3b8", "#e8efe9"]), "#5a4030", 1.3))
            p.add(poly([(x - 5, gy - h), (x + w / 2, gy - h * 1.7), (x + w + 5, gy - h)],
                       rnd.choice(["#c8553d", "#7a5c9a", "#3f7fb5"]), "#5a2a1a", 1.3))
            p.add(rect(x + w * 0.4, gy - h * 0.45, w * 0.2, h * 0.45, "#9a6234", "#5a4030", 0.8))
            x += w + 20
        else:
            round_tree(p, x, gy + 4, rnd.uniform(30, 46), sw=1.3)
            x += rnd.uniform(30, 70)


def pines_and_windmills(p, rnd, far, near):
    x = 50
    while x < STRIP_PERIOD - 50:
        gy = y_at(far, x) + 10
        pine(p, x, gy, rnd.uniform(34, 52), "#2e7d4f", "#1d5a37")
        x += rnd.uniform(22, 48)
    for x in range(300, STRIP_PERIOD - 200, 560):
        xx = x + rnd.uniform(-60, 60)
        gy = y_at(near, xx) + 4
        p.add(poly([(xx - 9, gy), (xx - 4, gy - 80), (xx + 4, gy - 80), (xx + 9, gy)], "#f0f0f2", "#6b6b78", 1.4))
        hub = (xx, gy - 82)
        for k in range(3):
            a = rnd.uniform(0, 2 * math.pi) + k * 2 * math.pi / 3
            ex, ey = hub[0] + 46 * math.cos(a), hub[1] + 46 * math.sin(a)
            nx, ny = -math.sin(a) * 3.5, math.cos(a) * 3.5
            p.add(poly([(hub[0] + nx, hub[1] + ny), (ex + nx * 0.4, ey + ny * 0.4), (ex - nx * 0.4, ey - ny * 0.4),
                        (hub[0] - nx, hub[1] - ny)], "#ffffff", "#6b6b78", 1.2))
        p.add(circle(hub[0], hub[1], 4, "#c9c9d2", "#6b6b78", 1.2))


@register
def newl1_strip1():
    """First background strip of endless level 1 (at y 100): farms and round trees."""
    return strip("NewL1__Background1", 711, "#73bf4c", "#a6d39a", "#7fb08a", trees_and_farms)


@register
def newl1_strip2():
    """Second background strip: pine woods and wind turbines. Its hills are coloured as the first
    strip's, so where the two meet no edge shows."""
    return strip("NewL1__Background2", 712, "#73bf4c", "#a6d39a", "#7fb08a", pines_and_windmills)


@register
def newl1_land():
    """Ground of one slab: 1600 wide from y 388, tiling with its neighbour."""
    w, h = 1600, 64
    p = Pic("NewL1__Land", w, h)
    rnd = random.Random(713)
    p.add(rect(0, 0, w, h, p.lin(0, 0, 0, 1, [(0, "#a8703a"), (1, "#6e421d")])))
    for k in range(3):
        yy = 26 + k * 13
        pl = periodic_wave(w, w, yy, [(3, 4, 0.0), (1.5, 19, 0.0)], step=40)
        p.add('<polyline points="%s" fill="none" stroke="#000000" stroke-width="2" opacity="0.07"/>' %
              " ".join(f(x) + "," + f(y) for x, y in pl))
    for _ in range(90):
        x, y, r = rnd.uniform(8, w - 8), rnd.uniform(20, h - 4), rnd.uniform(2, 5)
        p.add(ellipse(x, y, r * 1.4, r, rnd.choice(["#8a8f96", "#c49a6c", "#7a5334", "#b0b4ba"]), "#3b2412", 1))
    # a packed road on top with its grass verge
    p.add(rect(0, 2, w, 12, p.lin(0, 0, 0, 1, [(0, "#d9b478"), (1, "#b98c4f")])))
    p.add(line(-2, 14, w + 2, 14, "#3b2412", 1.5))
    for x in range(20, w - 40, 70):
        xx = x + rnd.uniform(0, 25)
        p.add(line(xx, 8, xx + rnd.uniform(18, 36), 8, "#8e6535", 1.5, ' opacity="0.6"'))
    for x in range(0, w, 8):
        p.add(poly([(x, 14), (x + 4, 21), (x + 8, 14)], "#4f9a30"))
    p.add(rect(0, 0, w, 3, "#7ed957"))
    p.add(line(-2, 2, w + 2, 2, "#3b2412", 2))
    return p


@register
def newl1_cloud():
    """The cloud drifting over endless level 1 (shown at scale 0.6)."""
    p = Pic("NewL1__Cloud", 320, 200)
    cloud(p, 160, 140, 2.4, shade="#e4f0fa")
    return p


@register
def metal_bar():
    """The metal ball: a riveted steel sphere, 48 x 48 about its centre."""
    p = Pic("MetalBarImg", 48, 48, (24, 24))
    p.add(circle(24, 24, 22.5, p.rad(0.35, 0.3, 0.75, [(0, "#f4f6fa"), (0.45, "#9aa3b0"), (1, "#3a4048")]),
                 "#1e2228", 2))
    p.add(path("M4,24 Q24,32 44,24", "none", "#2b3038", 2))
    p.add(path("M24,2.5 Q16,24 24,45.5", "none", "#2b3038", 1.6, ' opacity="0.7"'))
    for a in range(0, 360, 45):
        x = 24 + 15 * math.cos(math.radians(a))
        y = 24 + 15 * math.sin(math.radians(a)) * 0.55 + 3
        p.add(circle(x, y, 1.6, "#d8dde5", "#2b3038", 0.8))
    p.add(ellipse(16, 14, 6, 3.5, "#ffffff", extra=' opacity="0.7" transform="rotate(-35 16 14)"'))
    return p


@register
def spd_up():
    """The speed pad: glowing arrows over the road, 100 x 60 about its centre (shown at 0.8)."""
    p = Pic("spdUpImg", 100, 60, (50, 30))
    p.add(ellipse(50, 54, 46, 5, "#000000", extra=' opacity="0.25"'))
    p.add(rect(3, 8, 94, 40, p.lin(0, 0, 0, 1, [(0, "#38e0ff"), (1, "#0a6fd0")]), "#05305e", 2.5, rx=12))
    p.add(rect(8, 11, 84, 10, "#ffffff", extra=' opacity="0.3"', rx=5))
    for k, x in enumerate((18, 42, 66)):
        col = ["#fff4a0", "#ffd23a", "#ff8a1e"][k]
        p.add(poly([(x, 16), (x + 14, 28), (x, 40), (x + 7, 40), (x + 21, 28), (x + 7, 16)], col, "#7a3a00", 1.5))
    return p


@register
def health_bar():
    """The run HUD's health bar, 500 x 20 from its top-left corner."""
    p = Pic("polosaZdImg", 500, 20)
    p.add(rect(0.5, 0.5, 499, 19, p.lin(0, 0, 1, 0, [(0, "#2ec43a"), (0.6, "#9fe03a"), (1, "#e8e23a")]),
               "#1d5a1e", 1, rx=4))
    p.add(rect(3, 2.5, 494, 5, "#ffffff", extra=' opacity="0.35"', rx=2.5))
    for x in range(50, 500, 50):
        p.add(line(x, 4, x, 16, "#1d5a1e", 1, ' opacity="0.35"'))
    return p


def splinters(p, c, n, r0, r1, rnd, cols, edge):
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.2, 0.2)
        r = rnd.uniform(r0, r1)
        w = rnd.uniform(2.5, 4.5)
        ca, sa = math.cos(a), math.sin(a)
        x0, y0 = c + ca * r * 0.35, c + sa * r * 0.35
        x1, y1 = c + ca * r, c + sa * r
        p.add(poly([(x0 - sa * w, y0 + ca * w), (x1, y1), (x0 + sa * w, y0 - ca * w)], rnd.choice(cols), edge, 1))


@register
def box_burst():
    """Burst of a breaking box: splinters flying out, 50 x 50 about its centre."""
    p = Pic("BoxDesImg", 50, 50, (25, 25))
    rnd = random.Random(721)
    p.add(circle(25, 25, 12, "#fff0b0", extra=' opacity="0.6"'))
    splinters(p, 25, 11, 14, 24, rnd, ["#e8b36e", "#c98e52", "#b87a3d"], "#3b2412")
    p.add(circle(25, 25, 6, "#ffffff", extra=' opacity="0.8"'))
    return p


@register
def box_remains():
    """What is left of a box: a few boards lying on the road, 14 x 14 about its centre."""
    p = Pic("BoxDesImg2", 14, 14, (7, 7))
    p.add(poly([(0.5, 7), (13.5, 6), (13.5, 9), (0.5, 9.5)], "#c98e52", "#3b2412", 0.8))
    p.add(poly([(2, 4), (11, 6.2), (10.5, 7.5), (1.5, 5.6)], "#e8b36e", "#3b2412", 0.8))
    p.add(poly([(6, 1.5), (8, 1.2), (8.4, 6.5), (6.4, 6.6)], "#b87a3d", "#3b2412", 0.8))
    return p


@register
def throw_burst():
    """Dust thrown up where a box was struck away; stretched to the box's size, centred."""
    p = Pic("StoneDes2Img", 60, 60, (30, 30))
    rnd = random.Random(722)
    for _ in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(8, 18)
        p.add(circle(30 + math.cos(a) * r, 30 + math.sin(a) * r, rnd.uniform(8, 12),
                     rnd.choice(["#d9c2a0", "#c8ad86", "#e8d8bc"]), "#8a7050", 1, ' opacity="0.85"'))
    p.add(circle(30, 30, 10, "#f2e6d0", extra=' opacity="0.9"'))
    return p


@register
def metal_burst():
    """Sparks and shards of the smashed metal ball, 200 x 200 about its centre (shown at 0.4)."""
    p = Pic("MetalDesImg", 200, 200, (100, 100))
    rnd = random.Random(723)
    p.add(circle(100, 100, 60, "#ffd24a", extra=' opacity="0.35"'))
    star = []
    for k in range(24):
        a = math.pi * k / 12
        r = 90 if k % 2 == 0 else 40
        star.append((100 + math.cos(a) * r * rnd.uniform(0.8, 1.05), 100 + math.sin(a) * r * rnd.uniform(0.8, 1.05)))
    p.add(poly(star, "#ffe680", "#e07a10", 3))
    splinters(p, 100, 9, 50, 96, rnd, ["#9aa3b0", "#c9d0da", "#5a626e"], "#1e2228")
    p.add(circle(100, 100, 26, "#ffffff", extra=' opacity="0.9"'))
    return p


def build():
    return {pic.name: pic for pic in (fn() for fn in PICS)}


def main(argv):
    out = "assets/images"
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    pics = build()
    os.makedirs(out, exist_ok=True)
    for name, pic in pics.items():
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    print("wrote %d pictures to %s" % (len(pics), out))


if __name__ == "__main__":
    main(sys.argv[1:])
