#!/usr/bin/python3
"""Writes the art of levels 11, 15, 17, 19 and 20: their backdrops and land strips, the tuning
garages, brick bumps, plank jumps with their logs, the roadside house, the
speed sign, the police car and its light, the runway, the plane with its wheel and flame, the
cannon and its ball, the monster truck and its wheel.

usage: tools/art/levels11_20.py [--out assets/images]

Shapes and gradients only, as in levels.py, whose helpers it uses. Pictures that follow a body
carry data-ox/data-oy at their centre; backdrops, strips and roadside pictures are placed by their
top-left corner. Backdrops are as wide as their parallax needs over the level's length.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import (Pic, rect, circle, ellipse, poly, path, line, wave, hill, y_at, cloud, sky, sun_glow,
                    pine, round_tree, house, ground_strip, plank, text_path, f, pts)

PICS = []
STONES = ["#8a8f96", "#b0a090", "#6f6a64"]


def register(fn):
    PICS.append(fn)
    return fn


def shine(p, x, y, w, h, alpha=0.3):
    p.add(rect(x, y, w, h, "#ffffff", extra=' opacity="%s"' % f(alpha)))


# ---------------------------------------------------------------- props (centred)

@register
def kirp():
    """Brick bump across the road, 60 x 12; its static box is as large."""
    p = Pic("KirpImg", 60, 12, (30, 6))
    p.add(rect(0.75, 0.75, 58.5, 10.5, p.lin(0, 0, 0, 1, [(0, "#d2603f"), (1, "#8e3420")]), "#3d140a", 1.5, rx=1.5))
    for x in (15, 30, 45):
        p.add(line(x, 1, x, 6, "#3d140a", 1))
    for x in (8, 22, 38, 52):
        p.add(line(x, 6, x, 11, "#3d140a", 1))
    p.add(line(1, 6, 59, 6, "#e8c9a8", 1))
    shine(p, 2, 1.5, 56, 1.5)
    return p


@register
def doska3():
    """Plank of the jumps: the kicker at 300 x 15, the landing at 400 x 18."""
    p = plank("Doska3Img", 400, 18, "#d8a060", "#9a5f2a", "#3f230e", 15)
    for x in range(50, 400, 50):
        p.add(line(x, 2, x, 16, "#3f230e", 1, ' opacity="0.6"'))
    return p


@register
def brevna():
    """Logs stacked under a kicker's lip, drawn at scale 0.8 centred at the lip's foot."""
    p = Pic("BrevnaImg", 70, 80, (35, 40))
    for i, (x, y) in enumerate([(35, 66), (14, 66), (56, 66), (24, 44), (46, 44), (35, 22)]):
        p.add(circle(x, y, 12, p.rad(0.4, 0.4, 0.7, [(0, "#e8c08a"), (1, "#b07a42")]), "#4a2a12", 2))
        p.add(circle(x, y, 7, "none", "#8a5a30", 1))
        p.add(circle(x, y, 2.5, "#8a5a30"))
    return p


@register
def yadro():
    """The cannon ball, 30 x 30."""
    p = Pic("YadroImg", 30, 30, (15, 15))
    p.add(circle(15, 15, 14, p.rad(0.35, 0.3, 0.75, [(0, "#8a8f98"), (0.5, "#3a3d44"), (1, "#111216")]), "#050505", 1.5))
    p.add(ellipse(10, 9, 4, 2.5, "#ffffff", extra=' opacity="0.45"'))
    return p


# ---------------------------------------------------------------- roadside (top-left)

def sign_pole(p, x, top, bottom):
    p.add(rect(x - 4, top, 8, bottom - top, p.lin(0, 0, 1, 0, [(0, "#e4e6ea"), (1, "#8a909a")]), "#2a2d33", 1.5))


def tuning_garage(name, w, h, sign_h):
    """A roadside tuning workshop: open bay, lit sign with a spanner, oil drums."""
    p = Pic(name, w, h)
    top = h - 100
    p.add(rect(10, top + 10, w - 20, 90, p.lin(0, 0, 0, 1, [(0, "#d6d0c4"), (1, "#a49c8c")]), "#3a3428", 2))
    p.add(rect(40, top + 28, w - 140, 72, p.lin(0, 0, 0, 1, [(0, "#2d3036"), (1, "#50545c")]), "#1a1c20", 2))
    for y in range(int(top) + 34, int(h), 10):
        p.add(line(42, y, w - 102, y, "#6a6e76", 1, ' opacity="0.6"'))
    p.add(rect(w - 90, top + 38, 50, 36, "#9fd3f0", "#3a3428", 2))
    p.add(line(w - 65, top + 38, w - 65, top + 74, "#3a3428", 1.5))
    p.add(poly([(0, top + 14), (20, top), (w - 20, top), (w, top + 14)], "#c8553d", "#4a140a", 2))
    sy = top - sign_h
    if sign_h > 0:
        sign_pole(p, 60, sy + 10, top)
        sign_pole(p, w - 60, sy + 10, top)
    board_y = max(2, sy - 0)
    p.add(rect(30, board_y, w - 60, 40, p.lin(0, 0, 0, 1, [(0, "#2f7fd8"), (1, "#1a4f9a")]), "#0f2f58", 2.5, rx=6))
    p.add(path(text_path("ТЮНИНГ", 26, w / 2 + 12, board_y + 30), "#ffffff", "#0f2f58", 1))
    p.add(path("M44,%s L62,%s M58,%s A7,7 0 1 0 69,%s" % (f(board_y + 30), f(board_y + 14), f(board_y + 10), f(board_y + 18)),
               "none", "#ffd23a", 4))
    for x in (w - 36, w - 22):
        p.add(rect(x - 6, h - 26, 12, 26, p.lin(0, 0, 1, 0, [(0, "#c63a2a"), (1, "#7a1a10")]), "#2a0a06", 1.5, rx=2))
    return p


@register
def tun2():
    """Level 11's tuning workshop for trucks, placed at y 290 (its foot on the road)."""
    return tuning_garage("Tun2Img", 300, 100, 0)


@register
def tun3():
    """Level 17's tuning workshop with a tall sign, placed at (1200, 238)."""
    return tuning_garage("Tun3Img", 300, 152, 52)


@register
def house3():
    """A farmhouse beside the jumps, placed at (280, 226); its foot at y 390."""
    p = Pic("House3Img", 220, 164)
    p.add(rect(20, 70, 180, 94, p.lin(0, 0, 0, 1, [(0, "#f4ead2"), (1, "#d6c6a0")]), "#4a3a22", 2))
    p.add(poly([(6, 74), (110, 8), (214, 74)], p.lin(0, 0, 0, 1, [(0, "#d8653f"), (1, "#9a3a20")]), "#4a140a", 2.5))
    for x in range(30, 200, 18):
        p.add(line(x, 74 - (x < 110 and (x - 6) * 0.63 or (214 - x) * 0.63) + 4, x, 72, "#7a2a14", 1, ' opacity="0.4"'))
    p.add(rect(150, 20, 18, 34, "#8a5a40", "#3a1a0a", 1.5))
    for x in (38, 130):
        p.add(rect(x, 92, 34, 30, "#9fd3f0", "#4a3a22", 2))
        p.add(line(x + 17, 92, x + 17, 122, "#4a3a22", 1.5))
        p.add(line(x, 107, x + 34, 107, "#4a3a22", 1.5))
    p.add(rect(88, 108, 30, 56, "#8a5a30", "#3a1a0a", 2))
    p.add(circle(112, 138, 2, "#e8c060"))
    return p


@register
def spd80():
    """Speed-limit sign "80" at (900, 260): the pole reaches the road at y 390."""
    p = Pic("Spd80Img", 64, 130)
    sign_pole(p, 32, 56, 130)
    p.add(circle(32, 31, 29, "#ffffff", "#3a0a0a", 2))
    p.add(circle(32, 31, 25, "#e02a2a"))
    p.add(circle(32, 31, 18, "#ffffff"))
    p.add(path(text_path("80", 20, 32, 38.5), "#1c1c1c"))
    return p


@register
def level17_house():
    """Police station past the finish of level 17, placed at (WIDTH - 1400, 8)."""
    p = Pic("Level17__House", 420, 382)
    p.add(rect(10, 80, 400, 302, p.lin(0, 0, 0, 1, [(0, "#d9dee6"), (1, "#a9b0bc")]), "#2a2f38", 3))
    p.add(rect(0, 60, 420, 26, "#3a4a6a", "#1a2030", 2))
    p.add(rect(130, 14, 160, 50, p.lin(0, 0, 0, 1, [(0, "#2f5fae"), (1, "#1a3a72")]), "#0f1f3a", 2.5, rx=4))
    p.add(path(text_path("ПОЛИЦИЯ", 26, 210, 49), "#ffffff"))
    for row in range(3):
        for col in range(5):
            x, y = 30 + col * 78, 104 + row * 70
            if row == 2 and col == 2:
                continue
            p.add(rect(x, y, 50, 44, p.lin(0, 0, 0, 1, [(0, "#bfe4fa"), (1, "#6fa8d0")]), "#2a2f38", 2))
            p.add(line(x + 25, y, x + 25, y + 44, "#2a2f38", 1.5))
    p.add(rect(176, 270, 68, 112, "#3a4a6a", "#1a2030", 2.5))
    p.add(line(210, 272, 210, 382, "#1a2030", 2))
    p.add(circle(210, 258, 9, "#e02a2a", "#5a0a0a", 1.5))
    return p


# ---------------------------------------------------------------- vehicles (centred)

def wheel_art(p, cx, cy, r, tyre="#1c1c20", rim="#b8bcc4", hub="#5a5e66", spokes=5):
    p.add(circle(cx, cy, r - 1, tyre, "#050506", 2))
    for k in range(16):
        a = k * 2 * math.pi / 16
        p.add(line(cx + (r - 5) * math.cos(a), cy + (r - 5) * math.sin(a), cx + (r - 1.5) * math.cos(a),
                   cy + (r - 1.5) * math.sin(a), "#3a3a40", max(1.0, r / 18)))
    p.add(circle(cx, cy, r * 0.58, p.rad(0.4, 0.35, 0.7, [(0, "#eef0f4"), (1, rim)]), "#2a2d33", 1.5))
    for k in range(spokes):
        a = k * 2 * math.pi / spokes
        p.add(line(cx, cy, cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a), hub, max(1.5, r / 12)))
    p.add(circle(cx, cy, r * 0.16, hub, "#1a1c20", 1))


@register
def police_carcase():
    """Police car seen from the side, facing left (it drives at the car), 200 x 60; body box
    190 x 60; wheels at (58, 36) and (-85, 32) from the centre."""
    p = Pic("PoliceCarcase", 200, 60, (100, 30))
    body = [(4, 48), (2, 34), (14, 26), (52, 22), (76, 4), (140, 4), (164, 22), (194, 26), (198, 40), (196, 52), (4, 54)]
    p.add(poly(body, p.lin(0, 0, 0, 1, [(0, "#ffffff"), (0.6, "#dfe4ea"), (1, "#9aa2ae")]), "#1a1d24", 2.5))
    p.add(poly([(4, 34), (196, 34), (197, 44), (3, 44)], "#1f4fae"))
    p.add(path(text_path("ПОЛИЦИЯ", 11, 100, 43), "#ffffff"))
    p.add(poly([(60, 22), (80, 8), (104, 8), (104, 22)], "#6fa8d0", "#1a1d24", 1.5))
    p.add(poly([(110, 22), (110, 8), (136, 8), (154, 22)], "#6fa8d0", "#1a1d24", 1.5))
    p.add(rect(2, 30, 8, 6, "#ffe070", "#3a2a00", 1))
    p.add(rect(192, 30, 6, 6, "#e02a2a", "#3a0a00", 1))
    for cx in (42, 158):
        p.add(circle(cx, 60, 24, "#1a1d24"))
    shine(p, 80, 6, 56, 2, 0.5)
    return p


@register
def police_mig():
    """The police car's roof light, 24 x 12, centred 37 px above the car's centre."""
    p = Pic("PoliceMig", 24, 12, (12, 6))
    p.add(rect(1, 2, 22, 9, "#2a2d33", "#0a0a0c", 1, rx=2))
    p.add(rect(2.5, 1, 9, 8, p.lin(0, 0, 0, 1, [(0, "#ff8a7a"), (1, "#e01a10")]), "#5a0a0a", 1, rx=2))
    p.add(rect(12.5, 1, 9, 8, p.lin(0, 0, 0, 1, [(0, "#8ab8ff"), (1, "#1a4fe0")]), "#0a1a5a", 1, rx=2))
    return p


@register
def plane():
    """Jet airliner facing right, drawn at scale 0.7 (448 x 210); hull box 358 x 105 at the
    centre; front wheel 197 px right and 104 down, middle wheel under the centre."""
    p = Pic("PlaneImg", 640, 300, (320, 150))
    hull = "M40,150 C40,118 90,104 150,102 L520,102 C580,102 628,122 636,146 C630,170 590,182 530,184 L120,184 C70,182 40,172 40,150 Z"
    p.add(path("M70,112 L20,16 L70,16 L150,104 Z", p.lin(0, 0, 1, 0, [(0, "#c8d2de"), (1, "#eef2f6")]), "#2a2f38", 2.5))
    p.add(path("M34,26 L70,26 L110,72 L60,72 Z", "#d62a2a"))
    p.add(path(hull, p.lin(0, 0, 0, 1, [(0, "#ffffff"), (0.55, "#e6ebf1"), (1, "#a8b2c0")]), "#2a2f38", 2.5))
    p.add(path("M120,160 L600,160 L606,166 L118,168 Z", "#1f4fae"))
    for x in range(170, 520, 24):
        p.add(rect(x, 122, 12, 14, "#5f8ab0", "#1a2a3a", 1, rx=3))
    p.add(path("M560,112 C586,114 606,124 616,136 L574,136 Z", "#3a5f86", "#1a2a3a", 1.5))
    p.add(path("M250,150 L400,150 L330,236 L290,236 Z", p.lin(0, 0, 0, 1, [(0, "#c0c9d4"), (1, "#8a94a2")]), "#2a2f38", 2.5))
    p.add(rect(262, 196, 90, 30, p.lin(0, 0, 0, 1, [(0, "#e4e8ee"), (1, "#9aa2ae")]), "#2a2f38", 2, rx=14))
    p.add(ellipse(350, 211, 6, 13, "#3a3d44"))
    # gear struts down to the wheels (scaled: front 197 right and 104 down, middle 98 down)
    p.add(rect(596, 182, 8, 108, "#5a5e66", "#1a1c20", 1.5))
    p.add(rect(315, 220, 10, 62, "#5a5e66", "#1a1c20", 1.5))
    shine(p, 160, 105, 360, 3, 0.6)
    return p


@register
def plane_whl():
    """The plane's wheel, drawn at scale 0.7."""
    p = Pic("PlaneWhlImg", 40, 40, (20, 20))
    wheel_art(p, 20, 20, 20)
    return p


@register
def plane_fly():
    """The jet's exhaust flame, drawn at scale 0.7 150 px behind the plane's centre."""
    p = Pic("PlaneFlyImg", 200, 40, (100, 20))
    p.add(path("M200,20 C160,2 60,6 0,20 C60,34 160,38 200,20 Z",
               p.lin(1, 0, 0, 0, [(0, "#fff6c0"), (0.35, "#ffb030"), (1, "#ff4010", 0)]), extra=' opacity="0.9"'))
    p.add(path("M200,20 C170,12 120,14 80,20 C120,26 170,28 200,20 Z", "#ffffff", extra=' opacity="0.8"'))
    return p


@register
def canon():
    """The cannon on its platform, drawn at scale 0.7 centred at (1200, 80): barrel to the right,
    raised toward the road ahead."""
    p = Pic("CanonImg", 170, 100, (85, 50))
    p.add(path("M40,64 L150,24 L160,44 L52,86 Z", p.lin(0, 0, 0, 1, [(0, "#6a707a"), (0.5, "#2a2d33"), (1, "#111216")]), "#050506", 2.5))
    p.add(ellipse(155, 34, 7, 11, "#111216", "#050506", 2, ' transform="rotate(-20 155 34)"'))
    for x in (80, 120):
        p.add(line(x, 58 - (x - 40) * 0.36, x + 6, 74 - (x - 40) * 0.36, "#8a909a", 3))
    p.add(poly([(20, 100), (40, 60), (96, 60), (120, 100)], p.lin(0, 0, 0, 1, [(0, "#a8683a"), (1, "#6a3a1a")]), "#2a1408", 2.5))
    wheel_art(p, 60, 80, 18, tyre="#5a3a1a", rim="#c89a5a", hub="#3a2410", spokes=8)
    return p


@register
def monster():
    """Long-bed monster truck facing left, 640 x 170; body box 630 x 113; picture 14 px above the
    body; wheels at (138, 68) and (-145, 68) from the body's centre, on lifted struts under the two
    arches. Its long bed, reaching 315 px behind the centre, is what the cannon ball comes down on:
    the ball is slammed down at the first tick that finds it past the truck's centre, up to 420 px on."""
    p = Pic("MonsterImg", 640, 170, (320, 85))
    p.add(rect(80, 112, 480, 16, "#2a2d33", "#0a0a0c", 2))
    # lift struts down to the hubs (the wheels are drawn over them)
    for x in (175, 458):
        p.add(path("M%s,167 L%s,120 M%s,167 L%s,120" % (x - 4, x - 26, x + 4, x + 26), "none", "#c8ccd4", 5))
    body = [(8, 104), (10, 70), (100, 62), (140, 20), (260, 16), (286, 60), (628, 64), (634, 110), (8, 112)]
    p.add(poly(body, p.lin(0, 0, 0, 1, [(0, "#7fe04a"), (0.6, "#3aa020"), (1, "#1f6010")]), "#0e2a06", 3))
    # wheel arches over the wheels' tops
    for x in (175, 458):
        p.add(path("M%s,112 A40,40 0 0 1 %s,112" % (x - 46, x + 46), "#1f6010", "#0e2a06", 3))
    p.add(poly([(148, 60), (168, 28), (206, 28), (206, 60)], "#9fd3f0", "#0e2a06", 2))
    p.add(poly([(216, 60), (216, 28), (252, 28), (272, 60)], "#9fd3f0", "#0e2a06", 2))
    # the bed: planks and a roll bar
    for x in range(302, 628, 36):
        p.add(line(x, 66, x, 100, "#1f6010", 2, ' opacity="0.7"'))
    p.add(path("M302,64 L320,34 L600,34 L620,64", "none", "#c8ccd4", 6))
    # flames on the flank
    p.add(path("M330,96 C360,70 400,92 430,72 C445,90 480,78 510,86 C495,100 400,104 330,96 Z", "#ff8a1a", "#7a2a00", 1.5))
    p.add(path("M346,94 C370,82 400,96 426,84 C434,94 460,90 480,92 C460,98 400,100 346,94 Z", "#ffe040"))
    p.add(rect(2, 74, 12, 10, "#ffe070", "#3a2a00", 1.5))
    for x in (160, 190, 220):
        p.add(rect(x, 6, 16, 12, "#ffd23a", "#3a2a00", 1.5, rx=2))
    shine(p, 150, 20, 100, 3, 0.5)
    return p


@register
def monster_whl():
    """Monster truck wheel, 70 x 70 (its circle body is 5 px smaller in radius: 30 px, which at the
    chase's 30 rad/s rolls at the 900 px/s the truck is drawn toward)."""
    p = Pic("MonsterWhlImg", 70, 70, (35, 35))
    p.add(circle(35, 35, 34, "#141416", "#050506", 2))
    for k in range(16):
        a = k * 2 * math.pi / 16
        x, y = 35 + 31 * math.cos(a), 35 + 31 * math.sin(a)
        p.add(rect(x - 4, y - 4, 8, 8, "#2a2a30", "#050506", 1, extra=' transform="rotate(%s %s %s)"' % (
            f(math.degrees(a)), f(x), f(y))))
    p.add(circle(35, 35, 18, p.rad(0.4, 0.35, 0.7, [(0, "#f4f6fa"), (1, "#9aa2ae")]), "#2a2d33", 2))
    for k in range(6):
        a = k * math.pi / 3
        p.add(line(35, 35, 35 + 16 * math.cos(a), 35 + 16 * math.sin(a), "#5a5e66", 3))
    p.add(circle(35, 35, 5, "#3a3d44", "#111216", 1.5))
    return p


# ---------------------------------------------------------------- runway (top-left)

@register
def airport():
    """Runway strip behind the road, 640 x 94 at y 344, passing at half the road's speed."""
    p = Pic("AirPortImg", 640, 94)
    p.add(rect(0, 0, 640, 94, p.lin(0, 0, 0, 1, [(0, "#7a7e86"), (1, "#4a4e56")])))
    p.add(rect(0, 0, 640, 4, "#e8e8e8"))
    for x in range(20, 640, 160):
        p.add(rect(x, 18, 90, 6, "#f4f4f4"))
    for x in range(0, 640, 80):
        p.add(circle(x + 40, 3, 3, "#ffd23a", "#6a5a00", 1))
    p.add(rect(0, 36, 640, 2, "#2a2d33", extra=' opacity="0.4"'))
    return p


# ---------------------------------------------------------------- backdrops (top-left)

def fields(p, rnd, w, base, cols):
    for k, (col, dark) in enumerate(cols):
        ln = wave(w, base + k * 26, [(12 - k * 3, 500 - k * 90), (5, 140)], rnd)
        hill(p, ln, col, dark)


@register
def level11_background():
    """Truck country: rolling fields, a far town and pylons; (carcase x - 250) * 0.95 over 18000 px."""
    p = Pic("Level11__Background1", 1800, 450)
    rnd = random.Random(1110)
    sky(p, "#7fb8ea", "#e6f3fb", 330)
    sun_glow(p, 300, 80, 60, "#fff6d0")
    p.add(circle(300, 80, 28, "#fff2b0", "#f2c26a", 2))
    for x in (160, 620, 1100, 1520):
        cloud(p, x, rnd.uniform(60, 130), rnd.uniform(0.8, 1.3))
    far = wave(1800, 240, [(26, 600), (10, 160)], rnd)
    hill(p, far, "#9fc4a8", "#7aa088")
    for x in range(80, 1800, 170):
        gy = y_at(far, x)
        h = rnd.uniform(30, 60)
        p.add(rect(x, gy - h, rnd.uniform(26, 44), h + 20, "#c8c4bc", "#7a766e", 1.5))
    for x in range(0, 1800, 300):
        p.add(path("M%s,330 L%s,200 L%s,330 M%s,220 L%s,220" % (x + 40, x + 60, x + 80, x + 44, x + 76), "none", "#6a6e76", 2.5))
    fields(p, rnd, 1800, 300, [("#b6d86a", "#7ea040"), ("#8ccf4a", "#5a9a2a"), ("#6fbf3a", "#3f8a20")])
    for x in range(40, 1800, 130):
        round_tree(p, x + rnd.uniform(-20, 20), 372, rnd.uniform(40, 70))
    return p


@register
def level15_background():
    """Countryside with a river valley; (carcase x - 200) * 0.98 over 64000 px."""
    p = Pic("Level15__Background1", 2120, 450)
    rnd = random.Random(1510)
    sky(p, "#8cc4f0", "#f0f8fc", 340)
    for x in range(100, 2120, 360):
        cloud(p, x, rnd.uniform(50, 140), rnd.uniform(0.7, 1.2))
    far = wave(2120, 220, [(40, 700), (14, 200)], rnd)
    hill(p, far, "#a8c8d8", "#88a8b8")
    mid = wave(2120, 280, [(28, 520), (10, 150)], rnd)
    hill(p, mid, "#88c070", "#5f9a4a")
    for x in range(30, 2120, 90):
        pine(p, x + rnd.uniform(-20, 20), y_at(mid, x) + 20, rnd.uniform(40, 70))
    near = wave(2120, 340, [(10, 300), (4, 90)], rnd)
    hill(p, near, "#9ad860", "#5fa03a")
    return p


@register
def level17_background():
    """Town outskirts: blocks of flats, a water tower, a bridge; (carcase x - 200) * 0.96 over 29200 px."""
    p = Pic("Level17__Background1", 2000, 450)
    rnd = random.Random(1710)
    sky(p, "#f5c08a", "#fdf0dc", 330)
    sun_glow(p, 1500, 120, 80, "#fff2d0")
    p.add(circle(1500, 120, 36, "#fff0c0", "#f2b26a", 2))
    for x in range(0, 2000, 60):
        h = rnd.uniform(60, 170)
        w = rnd.uniform(40, 70)
        p.add(rect(x, 330 - h, w, h + 20, rnd.choice(["#b8aca0", "#a89c94", "#c8bcb0"]), "#5a5048", 1.5))
        for wy in range(int(330 - h) + 10, 320, 18):
            for wx in range(int(x) + 6, int(x + w) - 8, 14):
                if rnd.random() < 0.7:
                    p.add(rect(wx, wy, 7, 9, rnd.choice(["#ffe6a0", "#6a7a8a"]), extra=' opacity="0.9"'))
    p.add(rect(700, 150, 12, 180, "#7a6a5a"))
    p.add(ellipse(706, 140, 40, 24, "#c8553d", "#4a140a", 2))
    near = wave(2000, 345, [(6, 300), (3, 80)], rnd)
    hill(p, near, "#8ab85a", "#5a8a3a")
    for x in range(20, 2000, 110):
        round_tree(p, x + rnd.uniform(-20, 20), 375, rnd.uniform(36, 60))
    return p


@register
def level19_background():
    """An airfield: control tower, hangars and a wind sock under a wide sky; y -40,
    (carcase x - 200) * 0.99 over 85000 px."""
    p = Pic("Level19__Background1", 1700, 490)
    rnd = random.Random(1910)
    sky(p, "#5f9ee0", "#e8f2fb", 380)
    for x in range(60, 1700, 240):
        cloud(p, x, rnd.uniform(60, 200), rnd.uniform(0.8, 1.5), alpha=0.95)
    far = wave(1700, 320, [(18, 600), (6, 160)], rnd)
    hill(p, far, "#a8c0b0", "#8aa090")
    for x0 in (120, 900):
        p.add(path("M%s,392 L%s,330 Q%s,300 %s,330 L%s,392 Z" % (x0, x0, x0 + 110, x0 + 220, x0 + 220),
                   p.lin(0, 0, 0, 1, [(0, "#c8ccd4"), (1, "#8a909a")]), "#3a3d44", 2))
        p.add(rect(x0 + 40, 350, 140, 42, "#3a3d44"))
    p.add(rect(560, 220, 30, 172, "#d8d4cc", "#5a5650", 2))
    p.add(poly([(540, 222), (610, 222), (600, 190), (550, 190)], "#6fa8d0", "#2a3a4a", 2))
    p.add(rect(545, 180, 60, 10, "#5a5650"))
    p.add(line(1400, 392, 1400, 300, "#6a6e76", 3))
    p.add(poly([(1400, 300), (1450, 306), (1450, 318), (1400, 322)], "#ff7a1a", "#7a2a00", 1.5))
    near = wave(1700, 385, [(3, 300)], rnd)
    hill(p, near, "#8ac060", "#5a9040", bottom=500)
    return p


@register
def level20_background():
    """A fortress valley: the cannon's castle walls on far hills, storm light;
    (carcase x - 420) * 0.95 over 27000 px."""
    p = Pic("Level20__Background1", 2380, 450)
    rnd = random.Random(2010)
    sky(p, "#6a7aa0", "#f0d8b8", 330)
    for x in range(80, 2380, 300):
        cloud(p, x, rnd.uniform(50, 120), rnd.uniform(0.9, 1.4), shade="#c8c8d8", alpha=0.9)
    far = wave(2380, 230, [(40, 640), (14, 180)], rnd)
    hill(p, far, "#8a90a8", "#6a7088")
    for x0 in range(150, 2380, 700):
        gy = y_at(far, x0 + 80)
        p.add(rect(x0, gy - 70, 160, 90, "#9a948a", "#4a463e", 2))
        for k in range(8):
            p.add(rect(x0 + k * 20, gy - 82, 12, 14, "#9a948a", "#4a463e", 1.5))
        p.add(rect(x0 + 60, gy - 120, 40, 60, "#8a847a", "#4a463e", 2))
        p.add(poly([(x0 + 56, gy - 120), (x0 + 80, gy - 150), (x0 + 104, gy - 120)], "#a8453a", "#3a140a", 2))
    mid = wave(2380, 300, [(22, 480), (8, 140)], rnd)
    hill(p, mid, "#8aa860", "#5a7a40")
    near = wave(2380, 350, [(8, 300), (3, 80)], rnd)
    hill(p, near, "#a8b868", "#6a8040")
    for x in range(40, 2380, 150):
        pine(p, x + rnd.uniform(-30, 30), 380, rnd.uniform(40, 66))
    return p


@register
def level11_land():
    return ground_strip("Level11__Land", 1612, 64, random.Random(1111), "#8ed957", "#4f9a2a",
                        "#9c6534", "#6a3d1b", "#3b2412", STONES, road=True)


@register
def level15_land():
    return ground_strip("Level15__Land", 1612, 64, random.Random(1511), "#9ad860", "#5fa03a",
                        "#a87444", "#6e4324", "#3b2412", STONES, road=True)


@register
def level17_land():
    return ground_strip("Level17__Land", 1612, 64, random.Random(1711), "#8ab85a", "#5a8a3a",
                        "#8a8a8a", "#5a5a5e", "#2a2a2e", STONES, road=True)


@register
def level19_land():
    return ground_strip("Level19__Land", 1612, 64, random.Random(1911), "#8ac060", "#5a9040",
                        "#7a7e86", "#4a4e56", "#22242a", STONES, road=True)


@register
def level20_land():
    return ground_strip("Level20__Land", 1612, 64, random.Random(2011), "#a8b868", "#6a8040",
                        "#8a6a4a", "#5a3e24", "#2e1e10", STONES, road=True)


def main(argv):
    out = "assets/images"
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    os.makedirs(out, exist_ok=True)
    for fn in PICS:
        pic = fn()
        with open(os.path.join(out, pic.name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    print("wrote %d pictures to %s" % (len(PICS), out))


if __name__ == "__main__":
    main(sys.argv[1:])
