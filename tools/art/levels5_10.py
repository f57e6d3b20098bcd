#!/usr/bin/python3
"""Writes the art of the plank hills, winter hills, high mountains, race track, obstacle course and
truck levels (backdrops, ground strips, snowy planks, house and tree, truck, box and chest remains)
as SVGs into assets/images.

usage: tools/art/levels5_10.py [--out assets/images]

Reuses the drawing helpers of levels.py. Backdrops and strips are placed by their top-left corner;
pictures that follow a body carry data-ox/data-oy at their centre.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, circle, cloud, ellipse, f, hill, house, line, path, pine, plank, poly, pts, rect,  # noqa: E402
                    round_tree, sky, sun_glow, wave, y_at, ground_strip)

PICS = []


def register(fn):
    PICS.append(fn)
    return fn


def snowy_peaks(p, rnd, w, base, top_lo, top_hi, col, dark, cap="#f7fbff", step=0.62, x0=-60):
    x = x0
    while x < w + 60:
        ww = rnd.uniform(220, 360)
        top = rnd.uniform(top_lo, top_hi)
        peak = x + ww / 2 + rnd.uniform(-30, 30)
        p.add(poly([(x, base), (peak, top), (x + ww, base)], col, dark, 2.5))
        p.add(poly([(peak, top), (x + ww, base), (peak + 10, base)], dark, extra=' opacity="0.35"'))
        t = 0.3
        sy = top + (base - top) * t
        lx = peak + (x - peak) * t
        rx = peak + (x + ww - peak) * t
        p.add(poly([(peak, top), (rx, sy), (rx - 14, sy + 9), (peak + 5, sy - 1), (peak - 12, sy + 11), (lx, sy)],
                   cap, "#b9c9dd", 1.5))
        x += ww * step


def snowy_pine(p, x, ground, h):
    pine(p, x, ground, h, "#2f6f55", "#1a4634")
    w = h * 0.42
    for i in range(3):
        top = ground - h + i * h * 0.22
        ww = w * (0.55 + i * 0.25)
        p.add(poly([(x, top), (x + ww * 0.22, top + h * 0.12), (x - ww * 0.25, top + h * 0.13)], "#ffffff",
                   extra=' opacity="0.9"'))


def flakes(p, rnd, n, w, h):
    for _ in range(n):
        p.add(circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(1, 2.4), "#ffffff", extra=' opacity="0.7"'))


# ---------------------------------------------------------------- backdrops

@register
def level5_background():
    """Rolling green hills; on screen at x -40 - 0.04 * carcase x over a 20000 course (1700 wide)."""
    p = Pic("Level5__Background1", 1700, 450)
    rnd = random.Random(55)
    sky(p, "#3d9ff0", "#d4f3ff", 330)
    sun_glow(p, 300, 90, 72, "#fff7b0")
    p.add(circle(300, 90, 36, "#ffe14d", "#f5b82e", 4))
    for x in range(80, 1700, 260):
        cloud(p, x + rnd.uniform(-60, 60), rnd.uniform(60, 150), rnd.uniform(0.7, 1.3))
    far = wave(1700, 260, [(30, 520), (12, 190)], rnd)
    hill(p, far, "#a4d8b8", "#86bd9c")
    mid = wave(1700, 300, [(26, 420), (10, 150)], rnd)
    hill(p, mid, "#86c95e", "#5f9f40")
    for x in range(30, 1700, 70):
        xx = x + rnd.uniform(-20, 20)
        round_tree(p, xx, y_at(mid, xx) + 8, rnd.uniform(30, 46), sw=1.4)
    near = wave(1700, 350, [(22, 360), (8, 120)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#70bd45"), (1, "#4a9a2c")]), "#3f7f26", sw=3)
    for x in range(100, 1700, 300):
        xx = x + rnd.uniform(-50, 50)
        house(p, xx, y_at(near, xx) + 10, 44, 30, rnd.choice(["#f4ead2", "#fde3b8"]), rnd.choice(["#c8553d", "#3f7fb5"]))
    for _ in range(60):
        xx = rnd.uniform(0, 1700)
        p.add(circle(xx, y_at(near, xx) + rnd.uniform(10, 60), 2.4, rnd.choice(["#ffffff", "#ffe24a", "#ff8fb1"]),
                     "#3f7f26", 0.8))
    return p


@register
def level6_background():
    """Winter hills under a pale sky; on screen at -45 - 0.02 * carcase x over 21000 (1300 wide)."""
    p = Pic("Level6__Background1", 1300, 450)
    rnd = random.Random(66)
    sky(p, "#7fa9d6", "#e8f1fa", 340)
    for x in range(60, 1300, 280):
        cloud(p, x + rnd.uniform(-50, 50), rnd.uniform(50, 130), rnd.uniform(0.8, 1.4), "#c5d3e2", 0.9)
    snowy_peaks(p, rnd, 1300, 300, 110, 170, "#8fa5c2", "#6f86a6")
    mid = wave(1300, 300, [(22, 500), (9, 160)], rnd)
    hill(p, mid, "#e9f1f8", "#b9cbdd")
    for x in range(10, 1300, 34):
        xx = x + rnd.uniform(-10, 10)
        snowy_pine(p, xx, y_at(mid, xx) + 12, rnd.uniform(28, 44))
    near = wave(1300, 350, [(16, 420), (6, 120)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#ffffff"), (1, "#cfdeec")]), "#9fb6cc", sw=3)
    for x in range(120, 1300, 330):
        xx = x + rnd.uniform(-40, 40)
        gy = y_at(near, xx) + 12
        house(p, xx, gy, 46, 30, "#e7d6b8", "#8a4a3a")
        p.add(path("M%s,%s L%s,%s L%s,%s Z" % (f(xx - 6), f(gy - 30), f(xx + 23), f(gy - 53), f(xx + 52), f(gy - 30)),
                   "#ffffff", "#b9cbdd", 1.2))
    flakes(p, rnd, 120, 1300, 450)
    return p


@register
def level8_background():
    """High mountains; on screen at (-42.5 - 0.03 cx, -72.5 - 0.05 cy): 1700 x 600."""
    p = Pic("Level8__Background1", 1700, 600)
    rnd = random.Random(88)
    sky(p, "#3c78c8", "#dbeaf8", 420)
    sun_glow(p, 1300, 110, 60, "#fffbe0")
    p.add(circle(1300, 110, 28, "#fff6c8", "#f0d890", 3))
    snowy_peaks(p, rnd, 1700, 400, 60, 140, "#7f92b3", "#5d6f92", step=0.55)
    snowy_peaks(p, rnd, 1700, 450, 190, 260, "#94a8c6", "#70849f", step=0.6, x0=-120)
    mid = wave(1700, 420, [(30, 560), (10, 170)], rnd)
    hill(p, mid, "#edf3f9", "#b4c6d8", bottom=610)
    for x in range(0, 1700, 30):
        xx = x + rnd.uniform(-10, 10)
        snowy_pine(p, xx, y_at(mid, xx) + 14, rnd.uniform(30, 48))
    near = wave(1700, 480, [(20, 420), (8, 130)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#ffffff"), (1, "#c7d7e8")]), "#93abc3", bottom=610, sw=3)
    for x in range(40, 1700, 120):
        xx = x + rnd.uniform(-30, 30)
        snowy_pine(p, xx, y_at(near, xx) + 20, rnd.uniform(50, 70))
    flakes(p, rnd, 140, 1700, 600)
    return p


@register
def level7_background():
    """The race track's stands and sky; on screen at -47.5 - 0.01 * carcase x over 50000 (1400 wide)."""
    p = Pic("Level7__Background1", 1400, 480)
    rnd = random.Random(77)
    sky(p, "#2f8fe8", "#cdeeff", 300)
    for x in range(100, 1400, 300):
        cloud(p, x + rnd.uniform(-60, 60), rnd.uniform(50, 120), rnd.uniform(0.7, 1.2))
    far = wave(1400, 250, [(16, 600), (6, 200)], rnd)
    hill(p, far, "#9fd0b2", "#80b496", bottom=480)
    # grandstands with a crowd
    for x0 in range(20, 1400, 460):
        w = 380
        p.add(poly([(x0, 330), (x0 + 20, 220), (x0 + w - 20, 220), (x0 + w, 330)], "#8b939e", "#3d434b", 2))
        for r in range(5):
            y = 232 + r * 20
            p.add(line(x0 + 18 - r * 4, y, x0 + w - 18 + r * 4, y, "#5a616b", 2))
            for k in range(34):
                xx = x0 + 26 + k * 10.3 - r * 3 + rnd.uniform(-2, 2)
                p.add(circle(xx, y - 6, 3.6, rnd.choice(["#e84a3a", "#ffd23a", "#3a7fe8", "#ffffff", "#4ab84a", "#f08ab0"])))
        p.add(rect(x0 + 10, 196, w - 20, 24, "#d62a2a", "#6a1010", 2))
        for k in range(6):
            p.add(rect(x0 + 24 + k * 58, 202, 40, 12, "#ffffff", extra=' opacity="0.85"'))
        for px in (x0 + 14, x0 + w - 18):
            p.add(rect(px, 150, 4, 46, "#5a616b"))
            p.add(poly([(px + 4, 150), (px + 34, 160), (px + 4, 170)], rnd.choice(["#ffd23a", "#3a7fe8", "#4ab84a"])))
    near = wave(1400, 336, [(3, 300)], rnd)
    hill(p, near, "#5fb040", "#3f7f26", bottom=480)
    return p


@register
def level7_land():
    """Asphalt of the race track at the ground line, 1600 wide (placed every 1600)."""
    p = Pic("Level7__Land", 1610, 80)
    p.add(rect(0, 0, 1610, 80, p.lin(0, 0, 0, 1, [(0, "#5a5e66"), (1, "#34373d")])))
    rnd = random.Random(707)
    for _ in range(300):
        p.add(circle(rnd.uniform(0, 1610), rnd.uniform(4, 80), rnd.uniform(0.8, 1.8), rnd.choice(["#6f737b", "#2a2c31"])))
    for x in range(0, 1610, 40):
        p.add(rect(x, 0, 20, 8, "#d62a2a"))
        p.add(rect(x + 20, 0, 20, 8, "#ffffff"))
    p.add(line(0, 8.5, 1610, 8.5, "#22242a", 1.5))
    for x in range(40, 1610, 200):
        p.add(rect(x, 40, 100, 5, "#f2f2f2", extra=' opacity="0.85"'))
    return p


@register
def level7_road():
    """The roadside behind the track: guard rail and advert boards, 540 wide, 54 high above the ground."""
    p = Pic("Level7__road", 544, 56)
    rnd = random.Random(717)
    p.add(rect(0, 30, 544, 26, p.lin(0, 0, 0, 1, [(0, "#6fbf4a"), (1, "#4a9a2c")])))
    cols = [("#1e5fb4", "#ffd23a"), ("#d62a2a", "#ffffff"), ("#222222", "#4ae06a"), ("#f08a1a", "#1c1c1c")]
    for i in range(3):
        bg, fg = cols[rnd.randrange(len(cols))]
        x = 14 + i * 178
        p.add(rect(x, 4, 160, 30, bg, "#1c1c1c", 2, rx=2))
        p.add(rect(x + 12, 12, 60 + rnd.uniform(0, 60), 6, fg))
        p.add(rect(x + 12, 22, 40 + rnd.uniform(0, 70), 5, fg, extra=' opacity="0.8"'))
        p.add(rect(x + 20, 34, 4, 10, "#5a616b"))
        p.add(rect(x + 136, 34, 4, 10, "#5a616b"))
    p.add(rect(0, 40, 544, 8, p.lin(0, 0, 0, 1, [(0, "#e4e8ee"), (1, "#9aa2ad")]), "#4a5058", 1.2))
    for x in range(10, 544, 54):
        p.add(rect(x, 44, 5, 12, "#6a707a", "#3a3e44", 1))
    return p


@register
def level9_background():
    """Village sky and far fields; on screen at -180 - 0.05 * carcase x over 16000 (2000 wide)."""
    p = Pic("Level9__Background1", 2000, 450)
    rnd = random.Random(99)
    sky(p, "#55b4f2", "#eaf8ff", 320)
    sun_glow(p, 700, 80, 64, "#fff7b0")
    p.add(circle(700, 80, 32, "#ffe14d", "#f5b82e", 4))
    for x in range(90, 2000, 270):
        cloud(p, x + rnd.uniform(-60, 60), rnd.uniform(60, 140), rnd.uniform(0.7, 1.2))
    far = wave(2000, 280, [(18, 700), (7, 220)], rnd)
    hill(p, far, "#a9d9bd", "#8cbfa2")
    fl = wave(2000, 310, [(8, 900)], rnd, step=20)
    hill(p, fl, "#b7d65a", "#93b443")
    x = 0
    while x < 2000:
        gy = y_at(fl, x) + 8
        if rnd.random() < 0.5:
            house(p, x, gy, rnd.uniform(30, 42), rnd.uniform(18, 26), rnd.choice(["#f4ead2", "#fde3b8", "#e8efe9"]),
                  rnd.choice(["#c8553d", "#7a5c9a", "#3f7fb5"]))
        else:
            round_tree(p, x + 10, gy + 2, rnd.uniform(30, 44), sw=1.3)
        x += rnd.uniform(60, 120)
    near = wave(2000, 356, [(8, 500)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#74c04a"), (1, "#4f9a30")]), "#3f7f26", sw=3)
    return p


@register
def level9_house():
    """A cottage passing at half speed; top-left at y 14, its foot at the ground line."""
    p = Pic("Level9__House", 420, 380)
    g = 378
    p.add(rect(40, 170, 340, g - 170, p.lin(0, 0, 0, 1, [(0, "#f6e6c4"), (1, "#dcc498")]), "#5a4030", 3))
    for y in range(190, g, 22):
        p.add(line(42, y, 378, y, "#b89c6c", 1.2, ' opacity="0.6"'))
    p.add(poly([(10, 176), (210, 30), (410, 176)], p.lin(0, 0, 0, 1, [(0, "#d0573f"), (1, "#9a3826")]), "#5a2a1a", 3))
    for k in range(1, 7):
        y = 30 + k * 21
        dx = (y - 30) * 200 / 146
        p.add(line(210 - dx, y, 210 + dx, y, "#7a2a1a", 1.5, ' opacity="0.6"'))
    p.add(rect(290, 40, 30, 70, "#8a5a44", "#4a2a1a", 2))
    p.add(rect(284, 34, 42, 10, "#6a4030", "#4a2a1a", 2))
    for wx in (80, 270):
        p.add(rect(wx, 210, 70, 64, "#9fd8f4", "#5a4030", 3))
        p.add(line(wx + 35, 210, wx + 35, 274, "#5a4030", 2.5))
        p.add(line(wx, 242, wx + 70, 242, "#5a4030", 2.5))
        p.add(rect(wx - 6, 274, 82, 8, "#8a5a2c", "#5a4030", 1.5))
        for k in range(5):
            p.add(circle(wx + 6 + k * 15, 270, 5, "#e8423a" if k % 2 else "#ffd23a"))
    p.add(rect(180, 270, 60, g - 270, "#9a6234", "#5a4030", 3))
    p.add(circle(228, 326, 4, "#ffd23a", "#8a6410", 1))
    p.add(circle(210, 110, 20, "#9fd8f4", "#5a4030", 3))
    return p


@register
def tree4():
    """A small bush-tree of the obstacle course's tree layer at y 320, its foot at the ground line."""
    p = Pic("Tree4Img", 90, 72)
    p.add(path("M40,72 L42,46 L48,46 L50,72 Z", "#7a4a22", "#2f1b0c", 1.5))
    blobs = [(24, 40, 18), (45, 26, 22), (66, 40, 18), (45, 46, 18)]
    for x, y, r in blobs:
        p.add(circle(x, y, r + 1.5, "#1f4d17"))
    for x, y, r in blobs:
        p.add(circle(x, y, r, "#4aa834"))
    for x, y, r in blobs:
        p.add(circle(x - r * 0.2, y - r * 0.25, r * 0.6, "#74cf4e"))
    return p


@register
def level9_land():
    """Ground strip of the obstacle course, 1600 wide (placed every 1600)."""
    return ground_strip("Level9__Land", 1610, 80, random.Random(909), "#7ed957", "#3f9a2a",
                        "#a8703a", "#6e421d", "#3b2412", ["#8a8f96", "#c49a6c", "#7a5334"])


@register
def level10_background():
    """Open country for the long truck chase; on screen at (-40 - 0.04 cx, -69 - 0.06 cy): 2800 x 560."""
    p = Pic("Level10__Background1", 2800, 560)
    rnd = random.Random(1010)
    sky(p, "#f0a060", "#ffe7b8", 360)
    sky_top = p.lin(0, 0, 0, 360, [(0, "#3f88d8"), (0.6, "#9cc8ee"), (1, "#ffe2b0")], user=True)
    p.add(rect(0, 0, 2800, 560, sky_top))
    sun_glow(p, 1900, 230, 90, "#fff0a0")
    p.add(circle(1900, 230, 44, "#ffd85a", "#f2a02e", 4))
    for x in range(100, 2800, 320):
        cloud(p, x + rnd.uniform(-80, 80), rnd.uniform(70, 190), rnd.uniform(0.8, 1.4), "#ffe9d6")
    far = wave(2800, 320, [(40, 800), (14, 260)], rnd)
    hill(p, far, "#b8a6c8", "#9a88ac", bottom=570)
    mid = wave(2800, 370, [(26, 600), (10, 190)], rnd)
    hill(p, mid, "#c9c25a", "#a39a3c", bottom=570)
    for x in range(40, 2800, 150):
        xx = x + rnd.uniform(-40, 40)
        round_tree(p, xx, y_at(mid, xx) + 8, rnd.uniform(30, 48), "#7aa83a", "#4f7a22", "#a8d060", sw=1.4)
    near = wave(2800, 430, [(18, 420), (7, 140)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#9cc04a"), (1, "#6a9a2c")]), "#4f7a22", bottom=570, sw=3)
    for x in range(200, 2800, 420):
        xx = x + rnd.uniform(-60, 60)
        gy = y_at(near, xx) + 14
        p.add(rect(xx, gy - 34, 60, 34, "#c8553d", "#5a2a1a", 2))
        p.add(poly([(xx - 6, gy - 34), (xx + 30, gy - 56), (xx + 66, gy - 34)], "#8a3a26", "#5a2a1a", 2))
        p.add(rect(xx + 22, gy - 22, 16, 22, "#f4ead2", "#5a2a1a", 1.2))
    return p


# ---------------------------------------------------------------- planks, truck, remains (centred)

@register
def dsk_snow():
    """Snow-covered plank: stretched to 308 x 10 (winter hills) and 216 x 10 (icy mountain planks)."""
    p = plank("DskSnowImg", 300, 10, "#c9a277", "#8a6540", "#3f2a14", 8)
    rnd = random.Random(81)
    d = "M0.5,5 L0.5,2 "
    x = 0
    while x < 300:
        x += rnd.uniform(12, 26)
        d += "Q%s,%s %s,%s " % (f(min(x, 300) - 6), f(-1.5 + rnd.uniform(-0.8, 0.8)), f(min(x, 300)), f(1.5))
    d += "L299.5,5 Q150,7 0.5,5 Z"
    p.add(path(d, p.lin(0, 0, 0, 1, [(0, "#ffffff"), (1, "#d8e8f6")]), "#8fb0cc", 1))
    for _ in range(10):
        p.add(ellipse(rnd.uniform(10, 290), 6.8, rnd.uniform(3, 8), 1.2, "#bfe0f8", extra=' opacity="0.8"'))
    return p


@register
def truck_carcase():
    """The self-driving truck: body box (width - 10) x (height / 6), drawn 14 px above its body's
    centre; wheels at (126, 40) and (-55, 48) from the body's centre, the chest on the flatbed at
    (-165, -48)."""
    w, h = 380, 132
    ox, oy = w / 2, h / 2  # picture centre; the body's centre is 14 lower
    p = Pic("TruckCarcase", w, h, (ox, oy))
    by = oy + 14  # body centre in picture coordinates
    top = by - h / 12  # flatbed top: the body's top face
    # chassis rails down to the axles, with the wheel arches cut out
    p.add(rect(8, top + 12, 364, 26, p.lin(0, 0, 0, 1, [(0, "#4a4e56"), (1, "#26282d")]), "#14161a", 2, rx=3))
    # flatbed
    p.add(rect(2, top, 250, 13, p.lin(0, 0, 0, 1, [(0, "#9a7650"), (1, "#5e432a")]), "#2a1c10", 2, rx=2))
    for x in range(14, 250, 28):
        p.add(line(x, top + 2, x, top + 11, "#3a2a18", 1, ' opacity="0.6"'))
    p.add(rect(2, top - 20, 7, 20, "#6a707a", "#22252a", 1.5))
    p.add(rect(2, top + 16, 12, 10, "#d62a2a", "#5a0a0a", 1.2))
    # cab
    cx0 = 246
    p.add(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Z" % (
        cx0, top + 30, cx0, 8, cx0 + 2, 2, cx0 + 8, 2, cx0 + 70, 2, cx0 + 80, 2, cx0 + 88, 32, w - 3, 52, w - 3, top + 30),
        p.lin(0, 0, 0, 1, [(0, "#ee5230"), (1, "#a82a14")]), "#4a1208", 2.5))
    p.add(path("M%s,10 L%s,10 L%s,44 L%s,44 Z" % (cx0 + 14, cx0 + 72, cx0 + 82, cx0 + 14),
               p.lin(0, 0, 1, 1, [(0, "#d8f2ff"), (1, "#7ab8e0")]), "#2a3a48", 2))
    p.add(line(cx0 + 8, 52, cx0 + 8, top + 26, "#4a1208", 1.5))
    p.add(rect(cx0 + 14, 58, 16, 4, "#2a2d33"))
    p.add(rect(w - 13, 58, 10, 12, "#ffe27a", "#8a6410", 1.5, rx=2))
    p.add(rect(w - 32, top + 18, 29, 10, "#c9ccd2", "#3a3d44", 1.5))
    p.add(rect(cx0 - 14, 16, 8, top - 16, "#8d9096", "#2a2d33", 1.5))
    p.add(rect(cx0 - 16, 10, 12, 7, "#5a5e66", "#2a2d33", 1))
    # wheel arches over the axles
    for axle, dy, r in ((126, 40, 34), (-55, 48, 42)):
        x, y = ox + axle, by + dy
        p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(x - r - 7), f(y), r + 7, r + 7, f(x + r + 7), f(y)),
                   "#14161a", "#0c0d10", 2))
    return p


def truck_wheel(name, r):
    p = Pic(name, 2 * r, 2 * r, (r, r))
    p.add(circle(r, r, r - 1, "#26282d", "#0c0d10", 2))
    p.add(circle(r, r, r * 0.78, "#3a3d44"))
    p.add(circle(r, r, r * 0.5, p.rad(0.4, 0.35, 0.7, [(0, "#e4e6ea"), (1, "#8d9096")]), "#3a3d44", 1.5))
    for k in range(6):
        a = k * math.pi / 3
        p.add(circle(r + math.cos(a) * r * 0.32, r + math.sin(a) * r * 0.32, r * 0.06, "#3a3d44"))
    p.add(circle(r, r, r * 0.14, "#5a5e66", "#26282d", 1))
    for k in range(16):
        a = k * math.pi / 8
        p.add(line(r + math.cos(a) * (r - 5), r + math.sin(a) * (r - 5), r + math.cos(a) * (r - 1.5),
                   r + math.sin(a) * (r - 1.5), "#4a4d54", 2))
    return p


@register
def truck_whl1():
    """Front truck wheel: radius = picture width / 2 (34)."""
    return truck_wheel("TruckWhl1", 34)


@register
def truck_whl2():
    """Rear truck wheel: radius 42."""
    return truck_wheel("TruckWhl2", 42)


@register
def chest3_des():
    """Remains of the smashed heavy chest, at the chest's place with its rotation, alpha 0.9."""
    p = Pic("Chest3DesImg", 110, 60, (55, 30))
    p.add(poly([(10, 58), (12, 30), (96, 28), (100, 58)], p.lin(0, 0, 0, 1, [(0, "#7a4a8a"), (1, "#4a2658")]), "#1e1226", 2))
    p.add(poly([(12, 30), (30, 38), (44, 28), (62, 39), (78, 29), (96, 28)], "#8a5a9a", "#1e1226", 1.5))
    p.add(poly([(0, 36), (40, 12), (44, 18), (4, 42)], "#7a4a8a", "#1e1226", 1.8))
    p.add(poly([(70, 4), (106, 20), (103, 26), (66, 10)], "#6a3a7a", "#1e1226", 1.8))
    for x in (26, 80):
        p.add(rect(x, 32, 6, 24, "#b8bcc6", "#3a3d44", 1.2))
    for x, y in [(46, 40), (54, 44), (40, 47), (60, 37), (66, 46)]:
        p.add(ellipse(x, y, 6, 3.6, "#ffd23a", "#9a6a00", 1.2))
    return p


def main(argv):
    out = "assets/images"
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    os.makedirs(out, exist_ok=True)
    n = 0
    for fn in PICS:
        pic = fn()
        with open(os.path.join(out, pic.name + ".svg"), "w") as fh:
            fh.write(pic.svg())
        n += 1
    print("wrote %d pictures to %s" % (n, out))


if __name__ == "__main__":
    main(sys.argv[1:])
