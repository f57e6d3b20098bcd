#!/usr/bin/python3
"""Writes the art of endless levels 5 to 7 (minefield, winter, mountain ridge) and of their mines as
SVGs into assets/images: the mines and their blasts (centred on their reference point), fixed backdrops (800 x 450), background strips (repeated every 1998), ground
pictures (1600 wide, at y 388), the guard pick-up, the icicle, the gift chest, the plank and the
steel stones of the ridge.

usage: tools/art/endless_far.py [--out assets/images]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, circle, ellipse, f, ground_strip, hill, line, path, pine, plank, poly,  # noqa: E402
                    rect, sky, sun_glow, wave, write_pictures, y_at)

STRIP_W = 2004  # strips leap by twice their 1998 spacing; a few px of overlap hide the seam


def seam_wave(w, base, amps, rnd, step=10):
    """A hill line whose ends meet at the same height, so strips join without a step."""
    pts_ = wave(w, base, amps, rnd, step=step)
    y0, y1 = pts_[0][1], pts_[-1][1]
    x0, x1 = pts_[0][0], pts_[-1][0]
    return [(x, y - (y1 - y0) * (x - x0) / (x1 - x0)) for x, y in pts_]


# ---------------------------------------------------------------- endless level 5: minefield

def l5_back0():
    p = Pic("NewL5__Background0", 800, 450)
    sky(p, "#5d6b7a", "#c9b99a", horizon=420)
    sun_glow(p, 620, 120, 90, "#ffd9a0")
    p.add(circle(620, 120, 34, "#ffe7c2"))
    for x, y, s in ((120, 90, 1.3), (380, 60, 0.9), (700, 200, 1.1)):
        p.add(ellipse(x, y, 90 * s, 14 * s, "#8d8f96", extra=' opacity="0.55"'))
    return p


def l5_back1():
    p = Pic("NewL5__Background1", STRIP_W, 410)
    rnd = random.Random(51)
    far = seam_wave(STRIP_W, 230, [(30, 900), (14, 310)], rnd)
    hill(p, far, "#7d7a63", "#5d5a48", bottom=420, sw=2)
    near = seam_wave(STRIP_W, 320, [(22, 700), (10, 190)], rnd)
    hill(p, near, "#6f6a4b", "#4e4a33", bottom=420, sw=2)
    for i in range(10):  # smoke of old blasts and burnt stumps
        x = 80 + i * 195 + rnd.uniform(-30, 30)
        y = y_at(near, x)
        p.add(rect(x - 3, y - 34, 6, 36, "#3b3128", "#241d17", 1))
        p.add(line(x, y - 26, x + 12, y - 36, "#3b3128", 3))
        for k in range(3):
            p.add(circle(x + 6 + k * 9, y - 60 - k * 24, 14 + k * 6, "#9a968c", extra=' opacity="0.35"'))
    for i in range(6):  # warning signs
        x = 170 + i * 330 + rnd.uniform(-40, 40)
        y = y_at(near, x) + 6
        p.add(line(x, y, x, y - 44, "#5a4030", 3))
        p.add(poly([(x - 14, y - 44), (x + 14, y - 44), (x, y - 68)], "#e8c22a", "#3a2e08", 1.5))
        p.add(rect(x - 1.5, y - 62, 3, 9, "#3a2e08"))
        p.add(circle(x, y - 49, 1.8, "#3a2e08"))
    return p


def l5_land():
    return ground_strip("NewL5__Land", 1600, 64, random.Random(501), "#8a9a4a", "#5a6a2a",
                        "#8c6a44", "#5c4128", "#2d2118", ["#6e6a64", "#9a8a70", "#4e4238"])


# ---------------------------------------------------------------- endless level 6: winter

def l6_back0():
    p = Pic("NewL6__Background0", 800, 450)
    sky(p, "#8fb6e0", "#eaf3fb", horizon=400)
    sun_glow(p, 160, 110, 80, "#ffffff")
    p.add(circle(160, 110, 30, "#fffbe8"))
    rnd = random.Random(60)
    for _ in range(40):
        p.add(circle(rnd.uniform(0, 800), rnd.uniform(0, 380), rnd.uniform(1, 2.5), "#ffffff", extra=' opacity="0.8"'))
    return p


def l6_back1():
    p = Pic("NewL6__Background1", STRIP_W, 320)
    rnd = random.Random(61)
    far = seam_wave(STRIP_W, 120, [(40, 1000), (18, 330)], rnd)
    hill(p, far, "#cfe0ee", "#9db7cc", bottom=330, sw=2)
    near = seam_wave(STRIP_W, 230, [(20, 660), (8, 170)], rnd)
    hill(p, near, "#f4f8fc", "#b7cadb", bottom=330, sw=2)
    for i in range(26):
        x = 30 + i * 77 + rnd.uniform(-20, 20)
        y = y_at(near, x) + 4
        h = rnd.uniform(46, 80)
        pine(p, x, y, h, col="#2f6e58", dark="#1c4a3a")
        for k in range(3):  # snow on the branches
            top = y - h + k * h * 0.22
            ww = h * 0.42 * (0.55 + k * 0.25)
            p.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - ww * 0.3), f(top + h * 0.2), f(x), f(top + h * 0.08),
                                               f(x + ww * 0.3), f(top + h * 0.2)), "none", "#ffffff", 3))
    return p


def l6_land():
    p = ground_strip("NewL6__Land", 1600, 64, random.Random(601), "#f6fbff", "#c5d7e6",
                     "#8fa7bd", "#5b7189", "#2c3a4a", ["#c9d9e6", "#ffffff", "#7d93a8"])
    p.add(rect(0, 0, 1594, 5, "#dff2ff", extra=' opacity="0.9"'))  # a glaze of ice on the road
    return p


def guard():
    """The guard pick-up: a shield with a star; shown at 0.4."""
    p = Pic("GuardImg", 120, 140, (60, 70))
    d = "M60,4 C80,14 100,16 114,16 C114,72 96,112 60,136 C24,112 6,72 6,16 C20,16 40,14 60,4 Z"
    p.add(path(d, p.lin(0, 0, 0, 1, [(0, "#e9ff73"), (1, "#8dc21a")]), "#2f4a08", 4))
    d2 = "M60,20 C74,27 88,29 98,29 C98,70 85,100 60,118 C35,100 22,70 22,29 C32,29 46,27 60,20 Z"
    p.add(path(d2, "#ffffff", extra=' opacity="0.25"'))
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 30 if i % 2 == 0 else 13
        star.append((60 + r * math.cos(a), 68 + r * math.sin(a)))
    p.add(poly(star, "#fff7c2", "#6a5a08", 2.5))
    return p


def icicle():
    """A long ice spike, point down; shown at 0.5 and following its body."""
    p = Pic("IcicleImg1", 60, 200, (30, 100))
    d = "M6,8 C16,2 44,2 54,8 L40,60 L36,120 L31,196 L26,120 L20,60 Z"
    p.add(path(d, p.lin(0, 0, 1, 0, [(0, "#9fd2f2"), (0.45, "#f2fbff"), (1, "#7fb7df")]), "#3d6f96", 2.5))
    p.add(path("M22,12 L28,60 L30,140", "none", "#ffffff", 3, ' opacity="0.7"'))
    return p


def gift():
    """The gift chest of the winter run: a wrapped box with a bow (drawn 24 smaller by the level)."""
    p = Pic("GiftMinImg", 84, 84, (42, 42))
    p.add(rect(4, 26, 76, 54, p.lin(0, 0, 0, 1, [(0, "#e8474f"), (1, "#9e1e2a")]), "#4a0c12", 3, rx=3))
    p.add(rect(2, 18, 80, 14, p.lin(0, 0, 0, 1, [(0, "#ff6a70"), (1, "#c22a36")]), "#4a0c12", 3, rx=2))
    p.add(rect(36, 18, 12, 62, "#ffd84a", "#6a5208", 2))
    p.add(path("M42,18 C28,2 10,6 18,16 C22,20 34,20 42,18 Z", "#ffd84a", "#6a5208", 2))
    p.add(path("M42,18 C56,2 74,6 66,16 C62,20 50,20 42,18 Z", "#ffd84a", "#6a5208", 2))
    for x, y in ((16, 44), (66, 62), (22, 68), (60, 38)):
        p.add(circle(x, y, 3, "#ffffff", extra=' opacity="0.7"'))
    return p


# ---------------------------------------------------------------- endless level 7: mountain ridge

def l7_back0():
    p = Pic("NewL7__Background0", 800, 450)
    sky(p, "#4a78b8", "#f1d9b8", horizon=430)
    sun_glow(p, 560, 170, 110, "#ffe0a8")
    p.add(circle(560, 170, 38, "#fff0cf"))
    return p


def repeat_line(pts_, period, w):
    """One period of a line over 0..period, copied so it runs from before x -20 to past w + 20:
    the line at x and at x + period is one, so a strip placed a period after its twin joins it
    without a step, and the line's closing edges lie outside the picture."""
    out = sorted((x + k * period, y) for k in (-1, 0, 1) for x, y in pts_ if x < period)
    first = max(i for i, (x, _) in enumerate(out) if x <= -20)
    last = min(i for i, (x, _) in enumerate(out) if x >= w + 20)
    return out[first:last + 1]


def periodic_seam_wave(period, w, base, amps, rnd, step=10):
    """A hill line of whole periods: a sum of sines over one period, brought level at its ends."""
    phases = [(a, l, rnd.uniform(0, 2 * math.pi)) for a, l in amps]

    def y(x):
        return base + sum(a * math.sin(2 * math.pi * x / l + ph) for a, l, ph in phases)

    tilt = y(period) - y(0)
    return repeat_line([(x, y(x) - tilt * x / period) for x in range(0, period, step)], period, w)


L7_PERIOD = 1998  # endless level 7 sets its two copies of the strip this far apart


def l7_back1():
    p = Pic("NewL7__Background1", STRIP_W, 400)
    rnd = random.Random(71)
    peaks = []
    x = 0
    while x < L7_PERIOD - 300:
        peaks.append((x, rnd.uniform(40, 150) if peaks else 230))
        x += rnd.uniform(140, 260)
        peaks.append((x, rnd.uniform(200, 260)))
        x += rnd.uniform(100, 200)
    peaks.append((L7_PERIOD - 120, rnd.uniform(60, 140)))
    peaks = repeat_line(peaks, L7_PERIOD, STRIP_W)
    d = "M%s,410 " % f(peaks[0][0]) + " ".join("L%s,%s" % (f(px), f(py)) for px, py in peaks)
    d += " L%s,410 Z" % f(peaks[-1][0])
    p.add(path(d, p.lin(0, 0, 0, 1, [(0, "#8a93a8"), (1, "#5b6379")]), "#3f465a", 2))
    for (x1, y1), (x2, y2) in zip(peaks, peaks[1:]):  # snow caps on the high peaks
        if y1 < y2 and y1 < 120:
            cap = [(x1, y1), (x1 + (x2 - x1) * 0.35, y1 + (y2 - y1) * 0.35)]
            p.add(poly([(x1 - (x2 - x1) * 0.3, y1 + (y2 - y1) * 0.3)] + cap, "#f4f6fb"))
    near = periodic_seam_wave(L7_PERIOD, STRIP_W, 320, [(24, 520), (10, 150)], rnd)
    hill(p, near, "#5f7a4a", "#3e5530", bottom=410, sw=2)
    for i in range(33):  # pines of one period, each also a period on where the strip reaches
        x = 20 + i * 60 + rnd.uniform(-15, 15)
        h = rnd.uniform(40, 64)
        for xx in (x - L7_PERIOD, x, x + L7_PERIOD):
            if -40 <= xx <= STRIP_W + 40:
                pine(p, xx, y_at(near, xx) + 4, h, col="#2d5a3a", dark="#1b3a25")
    return p


def l7_land():
    return ground_strip("NewL7__Land", 1600, 64, random.Random(701), "#8c9488", "#5f665c",
                        "#767c84", "#4a4f56", "#23262b", ["#9aa0a8", "#c0c4ca", "#5e636a"], road=True)


def dsk7():
    """Plank of the ridge's track: drawn 208 x 10 over its 206 x 4 box."""
    p = plank("Dsk7", 208, 10, "#c4a06a", "#86602f", "#3a2610", 77)
    for x in (52, 104, 156):
        p.add(line(x, 1.5, x, 8.5, "#3a2610", 1))
    return p


def kam2():
    """Small steel stone of the ridge's rockfall; stretched to 10..23 px and mirrored."""
    p = Pic("Kam2Img", 24, 24, (12, 12))
    p.add(path("M3,9 L9,2 L18,3 L23,11 L20,21 L9,23 L2,17 Z",
               p.lin(0, 0, 1, 1, [(0, "#c9ced6"), (1, "#5d636d")]), "#2b2f36", 1.5))
    p.add(path("M8,6 L15,5 M6,12 L10,9", "none", "#ffffff", 1.2, ' opacity="0.6"'))
    return p


# ---------------------------------------------------------------- mines and their blasts (centred)

def big_kam1():
    """Dark rough stone ball; the game shows it at 0.3 and darkens it further."""
    r = 100
    p = Pic("BigKam1", 2 * r, 2 * r, (r, r))
    rnd = random.Random(7)
    body = p.rad(76, 64, 150, [(0, "#b9b2a6"), (0.55, "#7d766b"), (1, "#3f3a33")], user=True)
    p.add(circle(r, r, r - 1, body, "#2b2722", 2))
    for _ in range(14):  # pits and cracks
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(15, 80)
        cx, cy = r + d * math.cos(a), r + d * math.sin(a)
        p.add(ellipse(cx, cy, rnd.uniform(4, 11), rnd.uniform(3, 7), "#4a443c", extra=' opacity="0.55"'))
    p.add(path("M60,40 L78,62 L72,88 M132,118 L150,130 L158,156 M96,150 L108,170",
               "none", "#2f2b26", 3, ' opacity="0.7"'))
    p.add(path("M46,62 C58,36 92,24 118,30", "none", "#ffffff", 6, ' opacity="0.25"'))
    return p


def mine2():
    """Flat steel land-mine plate with a pressure cap; shown at 0.34 (68 x 15)."""
    p = Pic("Mine2Img", 200, 44, (100, 22))
    p.add(path("M4,34 C4,24 20,18 40,16 L160,16 C180,18 196,24 196,34 L196,38 L4,38 Z",
               p.lin(0, 0, 0, 1, [(0, "#7f8a78"), (0.5, "#56604f"), (1, "#343b30")]), "#1f241c", 2.5))
    p.add(path("M70,16 C70,6 82,2 100,2 C118,2 130,6 130,16 Z",
               p.lin(0, 0, 0, 1, [(0, "#c9ccc4"), (1, "#6d7168")]), "#2a2d28", 2.5))
    for x in (26, 58, 142, 174):
        p.add(circle(x, 27, 3.2, "#b7bcae", "#2b3027", 1))
    p.add(path("M20,22 L180,22", "none", "#ffffff", 2, ' opacity="0.25"'))
    p.add(poly([(94, 34), (100, 26), (106, 34)], "#f2c029", "#3a2e08", 1.2))
    return p


def burst(name, r, core, mid, edge, spikes, seed, smoke=None):
    p = Pic(name, 2 * r, 2 * r, (r, r))
    rnd = random.Random(seed)
    if smoke:
        for _ in range(9):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(0.35, 0.55) * r
            p.add(circle(r + d * math.cos(a), r + d * math.sin(a), rnd.uniform(0.22, 0.34) * r, smoke,
                         extra=' opacity="0.8"'))
    outer = []
    for i in range(spikes * 2):
        a = i * math.pi / spikes + rnd.uniform(-0.08, 0.08)
        d = (rnd.uniform(0.82, 0.98) if i % 2 == 0 else rnd.uniform(0.5, 0.62)) * r
        outer.append((r + d * math.cos(a), r + d * math.sin(a)))
    p.add(poly(outer, edge))
    inner = [(r + (x - r) * 0.68, r + (y - r) * 0.68) for x, y in outer]
    p.add(poly(inner, mid))
    p.add(circle(r, r, 0.3 * r, p.rad(r, r, 0.3 * r, [(0, "#ffffff"), (0.5, core), (1, mid)], user=True)))
    return p


def explosion1():
    """Fireball of the boulder mine: grows with each of its blasts."""
    return burst("ExplosionImg1", 100, "#fff3a0", "#ffa21c", "#e0461a", 11, 3, smoke="#5b5550")


def boom2():
    """Land-mine blast: a tall flash of fire and earth, drawn 64 above the mine."""
    p = Pic("Boom2Img", 200, 220, (100, 110))
    rnd = random.Random(11)
    for _ in range(10):  # thrown earth
        x = rnd.uniform(30, 170)
        y = rnd.uniform(20, 120)
        p.add(circle(x, y, rnd.uniform(5, 10), "#5e4630", extra=' opacity="0.85"'))
    p.add(path("M40,214 C30,170 50,130 66,100 C54,70 70,30 100,12 C130,30 146,70 134,100 "
               "C150,130 170,170 160,214 Z", "#e0461a"))
    p.add(path("M62,214 C56,178 70,146 82,118 C74,92 84,60 100,44 C116,60 126,92 118,118 "
               "C130,146 144,178 138,214 Z", "#ffa21c"))
    p.add(path("M82,214 C80,186 88,160 94,140 C90,120 96,100 100,90 C104,100 110,120 106,140 "
               "C112,160 120,186 118,214 Z", "#fff3a0"))
    p.add(ellipse(100, 212, 78, 8, "#5e4630", extra=' opacity="0.8"'))
    return p


PICS = [big_kam1, mine2, explosion1, boom2, l5_back0, l5_back1, l5_land, l6_back0, l6_back1, l6_land, guard, icicle, gift, l7_back0, l7_back1,
        l7_land, dsk7, kam2]


def main(argv):
    write_pictures(PICS, argv)


if __name__ == "__main__":
    main(sys.argv[1:])
