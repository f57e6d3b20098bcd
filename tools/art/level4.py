#!/usr/bin/python3
"""Writes the art of ordinary level 4 (the roadside garage run) as SVGs into assets/images: the fixed
backdrop (800 x 450), the background strip (two copies 1601 apart, at y 85), the distant strip (at
y 196, drifting with the car) and the ground picture (1600 wide at y 388, darkened by the level).

usage: tools/art/level4.py [--out assets/images]
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, circle, cloud, ellipse, f, hill, line, path, poly, rect, round_tree, sky,  # noqa: E402
                    sun_glow, wave, write_pictures, y_at)

STRIP_W = 1604  # two copies stand 1601 apart: a few px of overlap hide the seam


def seam_wave(w, base, amps, rnd, step=10):
    """A hill line whose ends meet at the same height, so copies join without a step."""
    pts_ = wave(w, base, amps, rnd, step=step)
    y0, y1 = pts_[0][1], pts_[-1][1]
    x0, x1 = pts_[0][0], pts_[-1][0]
    return [(x, y - (y1 - y0) * (x - x0) / (x1 - x0)) for x, y in pts_]


def back0():
    p = Pic("Level4_2__Background0", 800, 450)
    sky(p, "#4f9fe0", "#dff1fb", horizon=330)
    sun_glow(p, 120, 80, 80, "#fff4c0")
    p.add(circle(120, 80, 30, "#fff6cf"))
    for x, y, s in ((330, 70, 0.9), (560, 50, 0.7), (720, 110, 0.8)):
        cloud(p, x, y, s, alpha=0.9)
    return p


def back_small():
    """Far hills and a town: the car crosses about 550 px of it over the whole course."""
    p = Pic("Level4_2__BackgroundSmall", 1500, 200)
    rnd = random.Random(42)
    far = wave(1500, 40, [(14, 520), (6, 150)], rnd)
    hill(p, far, "#a9c6dc", "#8eaac0", bottom=210, sw=1.5)
    for i in range(26):  # a town on the far hills
        x = 40 + i * 56 + rnd.uniform(-10, 10)
        w, h = rnd.uniform(22, 40), rnd.uniform(26, 70)
        y = y_at(far, x) + 14
        p.add(rect(x, y - h, w, h, "#8ea7bd", "#7a93a9", 1))
        for wy in range(int(y - h + 6), int(y - 6), 10):
            for wx in range(int(x + 4), int(x + w - 4), 8):
                if rnd.random() < 0.5:
                    p.add(rect(wx, wy, 3, 4, "#c7d9e8"))
    near = wave(1500, 110, [(12, 400), (5, 120)], rnd)
    hill(p, near, "#95bd83", "#7aa36a", bottom=210, sw=1.5)
    return p


def workshop(p, x, ground, w, h, rnd):
    wall = rnd.choice(["#e8d9b8", "#d6dde6", "#f0c9a0"])
    p.add(rect(x, ground - h, w, h, wall, "#4a3a2a", 1.5))
    p.add(poly([(x - 6, ground - h), (x + w / 2, ground - h - h * 0.35), (x + w + 6, ground - h)], "#6d7a86",
               "#3a4350", 1.5))
    # a roller door with its slats and a sign board
    dw = w * 0.5
    p.add(rect(x + w * 0.12, ground - h * 0.62, dw, h * 0.62, "#9aa4ae", "#4a5560", 1.2))
    for k in range(1, 6):
        yy = ground - h * 0.62 + k * h * 0.62 / 6
        p.add(line(x + w * 0.12, yy, x + w * 0.12 + dw, yy, "#6f7983", 1))
    p.add(rect(x + w * 0.7, ground - h * 0.6, w * 0.2, h * 0.24, "#8fd0f0", "#4a3a2a", 1))
    p.add(rect(x + w * 0.1, ground - h * 0.95, w * 0.8, h * 0.18, "#e2493b", "#7a1f16", 1.2))
    p.add(ellipse(x + w * 0.5, ground - h * 0.86, w * 0.3, h * 0.03, "#ffffff", extra=' opacity="0.7"'))


def tyres(p, x, ground, n):
    for k in range(n):
        y = ground - 7 - k * 11
        p.add(ellipse(x, y, 15, 6, "#2b2b2b", "#111111", 1.5))
        p.add(ellipse(x, y - 1, 7, 2.5, "#555555"))


def back1():
    p = Pic("Level4_2__Background1", STRIP_W, 310)
    rnd = random.Random(43)
    near = seam_wave(STRIP_W, 205, [(14, 802), (6, 200.5)], rnd)
    hill(p, near, "#7cc35a", "#4f9a36", bottom=320, sw=2)
    ground = lambda x: y_at(near, x) + 8  # noqa: E731
    for i in range(4):
        x = 120 + i * 400 + rnd.uniform(-30, 30)
        workshop(p, x, ground(x + 60), rnd.uniform(110, 150), rnd.uniform(70, 95), rnd)
        tyres(p, x - 30, ground(x - 30), rnd.randint(2, 4))
    for i in range(9):
        x = 60 + i * 180 + rnd.uniform(-20, 20)
        round_tree(p, x, ground(x) + 2, rnd.uniform(50, 80))
    # a fence along the road side, low at the strip's bottom
    p.add(rect(0, 282, STRIP_W, 28, "#5aa63c"))
    for x in range(6, STRIP_W, 30):
        p.add(rect(x, 272, 4, 22, "#f4e2c0", "#a07a48", 1))
    p.add(rect(0, 277, STRIP_W, 3, "#f4e2c0"))
    p.add(rect(0, 286, STRIP_W, 3, "#f4e2c0"))
    return p


def land():
    """Asphalt on a bank of earth; the level darkens it to 0.6 of its brightness."""
    w, h = 1600, 64
    p = Pic("Level4_2__Land", w, h)
    rnd = random.Random(44)
    p.add(rect(0, 0, w, h, p.lin(0, 0, 0, 1, [(0, "#c4894e"), (1, "#8a5a30")])))
    for _ in range(80):
        x, y, r = rnd.uniform(4, w - 8), rnd.uniform(22, h - 4), rnd.uniform(2, 5)
        p.add(ellipse(x, y, r * 1.4, r, rnd.choice(["#a9adb3", "#d9b58c", "#7a5334"]), "#4a3020", 0.8))
    p.add(rect(0, 0, w, 16, p.lin(0, 0, 0, 1, [(0, "#9da3ab"), (1, "#7d838c")])))
    p.add(line(0, 1, w, 1, "#f0f0f0", 2))
    for x in range(20, w, 80):
        p.add(rect(x, 7, 40, 3, "#ffe27a", rx=1.5))
    p.add(line(0, 16, w, 16, "#3b2412", 2))
    for x in range(0, w, 45):
        xx = x + rnd.uniform(0, 30)
        p.add(path("M%s,16 l3,6 l3,-6" % f(xx), "#6fbf4a", "#3f8a2a", 1))
    return p


PICS = [back0, back_small, back1, land]


def main(argv):
    write_pictures(PICS, argv)


if __name__ == "__main__":
    main(sys.argv[1:])
