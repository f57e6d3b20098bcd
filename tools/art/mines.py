#!/usr/bin/python3
"""Writes the mines' art (boulder mine, land mine and their blasts) as SVGs into assets/images.

usage: tools/art/mines.py [--out assets/images]

Every picture is centred on its reference point (data-ox/data-oy): mines follow their bodies and
the blasts are placed at the mine.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import Pic, circle, ellipse, f, path, poly  # noqa: E402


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


PICS = [big_kam1, mine2, explosion1, boom2]


def main(argv):
    out = argv[argv.index("--out") + 1] if "--out" in argv else "assets/images"
    os.makedirs(out, exist_ok=True)
    for fn in PICS:
        pic = fn()
        with open(os.path.join(out, pic.name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    print("wrote %d pictures to %s" % (len(PICS), out))


if __name__ == "__main__":
    main(sys.argv[1:])
