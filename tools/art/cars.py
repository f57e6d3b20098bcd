#!/usr/bin/env python3
"""Writes the car pictures: carcases, wheels, driver figures, the car option buttons and the car shop's
car buttons, into assets/images/. Run from anywhere: python3 tools/art/cars.py [--check OUTDIR]

--check also writes an assembly sheet (every car and tuning look on its wheels, placed at its anchors
as the levels place them, over a ground line) to OUTDIR/cars_sheet.svg for looking at.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from carlib import (Picture, body, glass, headlight, taillight, bumper, handle, shine, wheel, driver,
                    path, circle, ellipse, rect, poly, line, group, shade, f, well)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "images")

# ---------------------------------------------------------------- the catalogue's looks
# (label, carcase, wheel 1, wheel 2, anchor 1, anchor 2, scale 1, scale 2, driver, driver anchor, driver scale)
LOOKS = {
    1: [("base", "carcase01_3", "wheel2_1", "wheel2_2", (64, 24), (-72, 24), 1, 1, "DriverCar1", (-11, -41), 1)],
    2: [("base", "carcase02", "wheel02_1", "wheel02_2", (116, 46), (-106, 44), 1, 1, None, None, 1)],
    3: [("base", "carcase03", "wheel03_00", "wheel03_00", (74, 30), (-56, 30), 1, 1, None, None, 1),
        ("stage 2", "carcase03_1", "wheel03_1", "wheel03_2", (74, 30), (-56, 30), 1, 1, None, None, 1)],
    4: [("base", "carcase4", "wheel4_1", "wheel4_2", (55, 16), (-60, 16), 1, 1, "Driver", (-22, -16), 1)],
    5: [("base", "carcase2", "koleso", "koleso2", (30, 30), (-24, 30), 1, 1, None, None, 1),
        ("stage 3", "carcase2", "koleso", "koleso2", (34, 30), (-28, 30), 1.1, 1.1, None, None, 1)],
    6: [("base", "carcase6_1", "wheel6_1", "wheel6_1", (85, 34), (-59, 36), 1, 1, None, None, 1),
        ("stage 4", "carcase6_2", "wheel6_2", "wheel6_2", (85, 34), (-59, 36), 1, 1, None, None, 1)],
    7: [("base", "carcase7_1", "wheel7_1", "wheel7_2", (128, 92), (-139, 90), 1, 1, None, None, 1),
        ("stage 1", "carcase7_1", "wheel7_1", "wheel7_2", (128, 92), (-139, 90), 0.9, 1, None, None, 1),
        ("stage 2", "carcase7_2", "wheel7_1", "wheel7_2", (116, 88), (-148, 88), 1.02, 1, None, None, 1)],
    8: [("base", "carcase8", "wheel8", "wheel8", (65, 18), (-63, 18), 1, 1, None, None, 1),
        ("stage 2", "carcase8", "wheel8", "wheel8", (65, 18), (-63, 18), 1.02, 1, None, None, 1)],
    9: [("base", "carcase9", "wheel9_1", "wheel9_1", (50, 18), (-32, 18), 0.7, 0.7, "driver9", (-5, -35), 0.7)],
    10: [("base", "carcase10_2", "wheel10_1", "wheel10_2", (65, 26), (-70, 20), 0.7, 0.7, None, None, 1)],
    11: [("base", "carcase11", "wheel11_1", "wheel11_1", (110, 52), (-100, 58), 1, 1, "driver3", (24, -50), 1)],
    12: [("base", "carcase12", "wheel12_1", "wheel12_1", (55, 11), (-76, 11), 1.05, 1.05, "DriverCar12", (4, -6), 1)],
    13: [("base", "carcase13_1", "wheel13_1", "wheel13_1", (104, 60), (-100, 60), 1, 1, "DriverCar13_1", (0, -10), 1),
         ("stage 5", "carcase13_1", "wheel13_1", "wheel13_1", (104, 60), (-100, 60), 1.1, 1.1, "DriverCar13_1", (0, -10), 1)],
    14: [("base", "carcase14_1", "wheel14_1", "wheel14_2", (114, 60), (-114, 62), 1, 1, None, None, 1)],
    15: [("base", "carcase15", "wheel15_1", "wheel15_1", (87, 25), (-60, 25), 1, 1, "DriverCar15", (22, -13), 1)],
    16: [("base", "carcase16", "wheel16_1", "wheel16_1", (116, 42), (-85, 42), 1, 1, None, None, 1)],
    17: [("base", "carcase17_2", "wheel17_1", "wheel17_1", (88, 52), (-53, 56), 1.1, 1.1, "driver17_1", (4, -32), 1),
         ("stage 5", "carcase17_2", "wheel17_1", "wheel17_1", (90, 48), (-55, 40), 1.2, 1.8, "driver17_1", (4, -32), 1)],
    18: [("base", "carcase18", "wheel18_1", "wheel18_1", (65, 26), (-68, 26), 1, 1, None, None, 1)],
    19: [("base", "carcase19", "wheel19_1", "wheel19_1", (54, 8), (-76, 8), 1, 1, None, None, 1)],
}

# the car shop's button picture of each car
BUTTONS = {n: "Car%dBtn" % n for n in range(1, 20)}
BUTTONS[2], BUTTONS[5] = "Car02Btn", "Car2Btn"

# cars whose carcase is drawn over their wheels
CARCASE_OVER_WHEELS = {9, 10}

PICS = {}


def pic(name, w, h, centred=True):
    p = Picture(name, w, h, w / 2 if centred else None, h / 2 if centred else None)
    PICS[name] = p
    return p


# ---------------------------------------------------------------- wheels

def wheels():
    def mk(name, d, **k):
        p = pic(name, d, d)
        wheel(p, d / 2, **k)
    mk("wheel2_1", 44, style="wood", rim="#c89050", tyre="#2a2522", spokes=10)
    mk("wheel2_2", 50, style="wood", rim="#c89050", tyre="#2a2522", spokes=12)
    mk("wheel02_1", 56, style="steel", rim="#6b88a6")
    mk("wheel02_2", 60, style="steel", rim="#6b88a6")
    mk("wheel03_00", 42, style="steel", rim="#ece4cc")
    mk("wheel03_1", 42, style="alloy", rim="#d8262b", spokes=5)
    mk("wheel03_2", 42, style="alloy", rim="#d8262b", spokes=6)
    mk("wheel4_1", 36, style="wire", rim="#d0d4da")
    mk("wheel4_2", 40, style="wire", rim="#d0d4da", spokes=18)
    mk("koleso", 32, style="alloy", rim="#ff8a1c", spokes=4)
    mk("koleso2", 32, style="alloy", rim="#ff8a1c", spokes=3)
    mk("wheel6_1", 40, style="steel", rim="#d6d9dc")
    mk("wheel6_2", 40, style="alloy", rim="#e0b030", spokes=8)
    mk("wheel7_1", 76, style="steel", rim="#c42a22")
    mk("wheel7_2", 80, style="steel", rim="#9aa0a8")
    mk("wheel8", 38, style="alloy", rim="#d8dde2", spokes=7)
    mk("wheel9_1", 56, style="moto", rim="#c0c6cc", spokes=20)
    mk("wheel10_1", 50, style="future", extra="#30e8ff")
    mk("wheel10_2", 67, style="future", extra="#30e8ff")
    mk("wheel11_1", 112, style="monster", rim="#9a5ad8", spokes=6)
    mk("wheel12_1", 40, style="slick", rim="#2a2f36", spokes=10, extra="#ffe000")
    mk("wheel13_1", 80, style="offroad", rim="#7bc52b", spokes=6)
    mk("wheel14_1", 52, style="steel", rim="#e8e8e4")
    mk("wheel14_2", 48, style="steel", rim="#d0d0cc")
    mk("wheel15_1", 44, style="alloy", rim="#e8ecf0", spokes=9, tyre="#202020")
    mk("wheel16_1", 64, style="offroad", rim="#4e5c28", spokes=8)
    mk("wheel17_1", 40, style="offroad", rim="#e0b030", spokes=5)
    mk("wheel18_1", 44, style="alloy", rim="#b9c2cc", spokes=5)
    mk("wheel19_1", 76, style="offroad", rim="#39d414", spokes=5)


# ---------------------------------------------------------------- drivers

def drivers():
    def mk(name, w, h, **k):
        p = pic(name, w, h)
        driver(p, w, h, **k)
    mk("DriverCar1", 28, 46, shirt="#6b4a2a", hat="cap", hatc="#4a3020")
    mk("Driver", 26, 40, shirt="#e8e4d8", hat="cap", hatc="#7a4a24")
    mk("driver9", 40, 64, shirt="#222226", hat="helmet", hatc="#ff7a00", lean=4)
    mk("driver3", 30, 40, shirt="#1d1d1d", hat="helmet", hatc="#d02020")
    mk("DriverCar12", 24, 30, shirt="#0f9d8a", hat="helmet", hatc="#f0f0f0")
    mk("DriverCar13_1", 28, 44, shirt="#2f3a44", hat="helmet", hatc="#ff9a1a")
    mk("DriverCar15", 28, 42, shirt="#f5f0e0", hat="cap", hatc="#202020")
    mk("driver17_1", 30, 44, shirt="#c8102e", hat="santa", skin="#f6cfb0", beard=True)


# ---------------------------------------------------------------- carcases

def car1():
    p = pic("carcase01_3", 190, 60)
    c = "#7a1f2b"
    brass = "#d4a640"
    # mudguards over the wheels and the running board between them
    for cx, r in ((64, 25), (-72, 28)):
        p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r * 0.97), f(24 - r * 0.25), f(r), f(r),
                                                  f(cx + r * 0.97), f(24 - r * 0.25)), stroke="#1a1a1a", sw=4))
    p.add(rect(-46, 22, 88, 8, 2, fill=p.lin([(0, "#4a3a30"), (1, "#1a1410")]), stroke="#111111", sw=1))
    top = ("M-94,16 L-94,-10 Q-94,-29 -78,-29 L-42,-29 Q-32,-29 -32,-16 L-30,-4 L18,-4 L22,-12 L78,-12 "
           "L78,16")
    body(p, top, 78, -94, 16, [(64, 24, 24), (-72, 24, 27)], c)
    # seat cushion, dash and the brass radiator
    p.add(rect(-90, -24, 52, 6, 3, fill="#3a1a10", stroke="#1a0a05", sw=1))
    p.add(path("M18,-4 L22,-12 L30,-12 L30,-4 Z", fill="#2a1a12"))
    p.add(rect(78, -24, 17, 44, 2, fill=p.lin([(0, "#fff0b0"), (0.5, brass), (1, "#7a5a10")], 0, 0, 1, 0),
               stroke="#5a4010", sw=1))
    for y in range(-20, 18, 4):
        p.add(line(81, y, 92, y, stroke="#6a4a10", sw=1))
    # steering wheel
    p.add(line(14, -6, 4, -22, stroke="#222222", sw=2))
    p.add(ellipse(4, -22, 2.5, 6, fill="none", stroke="#222222", sw=2))
    # brass lamp and body lines
    p.add(line(70, -12, 70, -18, stroke="#5a4010", sw=1.5))
    headlight(p, 72, -20, 5, 4)
    p.add(line(-30, -4, -30, 14, stroke=shade(c, 0.45), sw=1))
    p.add(rect(-24, 0, 36, 10, 2, fill="none", stroke=shade(c, 0.45), sw=1))
    shine(p, "M-90,-8 L-36,-8", op=0.3)
    shine(p, "M24,-8 L74,-8", op=0.3)
    taillight(p, -94, -6, 4, 6)


def car2():
    p = pic("carcase02", 300, 112)
    c = "#6b88a6"
    top = "M-149,44 L-149,-36 Q-149,-55 -128,-55 L104,-55 Q132,-55 142,-28 L149,-4 L149,44"
    body(p, top, 149, -149, 55, [(116, 46, 32), (-106, 44, 34)], c)
    # white roof band
    p.add(path("M-146,-40 Q-146,-52 -128,-52 L104,-52 Q124,-52 132,-40 Z", fill="#eef2f4", op=0.85))
    glass(p, "M106,-46 L126,-46 Q134,-40 138,-18 L106,-18 Z")
    for x0 in (-136, -80, -24, 32):
        glass(p, "M%d,-44 L%d,-44 L%d,-18 L%d,-18 Z" % (x0, x0 + 46, x0 + 46, x0))
    p.add(line(100, -50, 100, 40, stroke=shade(c, 0.4), sw=1.5))
    p.add(line(86, -50, 86, 40, stroke=shade(c, 0.4), sw=1.5))
    p.add(line(-60, -50, -60, 40, stroke=shade(c, 0.4), sw=1.5))
    p.add(line(-146, -10, 146, -10, stroke=shade(c, 0.5), sw=1))
    handle(p, 88, -6)
    handle(p, -56, -6)
    headlight(p, 142, 0, 5, 7)
    taillight(p, -149, -6, 5, 14)
    bumper(p, 134, 34, 15, 9, chrome=False)
    bumper(p, -149, 34, 15, 9, chrome=False)
    p.add(rect(110, 8, 30, 14, 2, fill="#2a2a2a", stroke="#111111", sw=1))
    for y in (11, 15, 19):
        p.add(line(113, y, 137, y, stroke="#777777", sw=1))
    shine(p, "M-140,-24 L90,-24", op=0.2, sw=4)


def car3(tuned):
    p = pic("carcase03_1" if tuned else "carcase03", 200, 84)
    c = "#d8262b" if tuned else "#6fa8dc"
    top = ("M-99,28 Q-99,6 -84,-6 Q-60,-34 -10,-41 Q28,-42 48,-24 Q58,-12 74,-10 Q96,-6 99,12 L99,28")
    arches = [(74, 30, 25), (-56, 30, 25)]
    body(p, top, 99, -99, 41, arches, c)
    # fender bulges
    for cx in (74, -56):
        p.add(path("M%d,14 Q%d,-12 %d,14" % (cx - 30, cx, cx + 30), stroke=shade(c, 0.6), sw=1.2))
    glass(p, "M-6,-35 Q20,-36 36,-20 L40,-12 L-6,-12 Z")
    glass(p, "M-14,-35 L-14,-12 L-58,-12 Q-50,-28 -14,-35 Z")
    p.add(line(-10, -36, -10, 22, stroke=shade(c, 0.4), sw=1.2))
    p.add(line(42, -12, 44, 22, stroke=shade(c, 0.4), sw=1.2))
    handle(p, 28, -6)
    headlight(p, 88, -2, 4, 6)
    taillight(p, -96, 4, 4, 10)
    bumper(p, 86, 24, 13, 6)
    bumper(p, -99, 24, 13, 6)
    p.add(rect(-40, 34, 78, 6, 3, fill="#2a2a2a"))
    if tuned:
        # flames and a rear wing
        p.add(path("M-30,4 L8,-2 L-2,6 L30,0 L14,10 L60,6 L70,12 L12,20 L-30,18 Z",
                   fill=p.lin([(0, "#ffe040"), (1, "#ff7a00")], 0, 0, 1, 0), stroke="#a03000", sw=0.8))
        p.add(poly([(-98, -22), (-72, -24), (-72, -20), (-80, -18), (-84, -8), (-88, -8), (-88, -18), (-98, -18)],
                   fill="#1a1a1a", stroke="#000000", sw=1))
        p.add(rect(-60, 30, 98, 4, 2, fill="#ffe040", op=0.8))
    else:
        p.add(rect(-80, 8, 160, 3, 1.5, fill="#ffffff", op=0.6))
    shine(p, "M-60,-24 Q-30,-36 10,-38", op=0.4)


def car4():
    p = pic("carcase4", 170, 50)
    c = "#aeb6bf"
    top = ("M-84,14 Q-84,-2 -70,-8 L-46,-11 Q-38,-24 -24,-20 L-12,-12 L-2,-12 L56,-14 Q78,-15 84,-4 L84,14")
    body(p, top, 84, -84, 24, [(55, 16, 21), (-60, 16, 23)], c)
    # windscreen, cockpit rim, grille, exhaust and the racing number disc
    glass(p, "M-6,-12 L-1,-24.5 L3,-24.5 L0,-12 Z", see_through=True)
    p.add(path("M-44,-11 L-4,-12", stroke="#3a2a1a", sw=2.5))
    p.add(path("M84,-4 Q86,4 84,14", stroke="#222222", sw=3))
    for x in range(6, 40, 6):
        p.add(line(x, -10, x + 2, 6, stroke=shade(c, 0.55), sw=1))
    p.add(path("M-20,8 Q0,14 36,10", stroke="#888888", sw=3))
    p.add(path("M-20,8 Q0,14 36,10", stroke="#eeeeee", sw=1))
    p.add(circle(-28, 0, 7, fill="#ffffff", stroke="#c01818", sw=2))
    p.add(rect(-30, -4, 4, 8, 0, fill="#c01818"))
    headlight(p, 80, -6, 3, 3)
    shine(p, "M-64,-5 L-44,-7 M0,-10 L60,-10", op=0.45)


def car5():
    p = pic("carcase2", 96, 62)
    c = "#f2c230"
    top = "M-47,16 Q-47,-2 -34,-6 Q-24,-30 4,-30 Q30,-30 36,-8 Q47,-4 47,10 L47,16"
    # small wing behind the cabin
    p.add(poly([(-40, -4), (-46, -16), (-38, -16), (-24, -6)], fill="#e05a10", stroke="#6a2000", sw=1))
    body(p, top, 47, -47, 30, [(32, 30, 21), (-26, 30, 21)], c)
    glass(p, "M-22,-8 Q-14,-26 4,-26 Q24,-26 30,-8 Z")
    p.add(line(2, -26, 2, -8, stroke="#333333", sw=1.2))
    p.add(poly([(-12, -2), (-2, 4), (-26, 10)], fill="#e05a10", stroke="#6a2000", sw=1))  # side wing
    p.add(rect(-47, -2, 6, 10, 2, fill=p.lin([(0, "#dddddd"), (1, "#555555")]), stroke="#222222", sw=1))  # jet nozzle
    p.add(circle(-46, 3, 2.2, fill="#ff9a30"))
    headlight(p, 43, 0, 3, 4)
    p.add(rect(-10, 6, 24, 3, 1.5, fill="#ffffff", op=0.7))
    shine(p, "M-14,-20 Q-4,-25 10,-24", op=0.7, sw=2)


def car6(tuned):
    p = pic("carcase6_2" if tuned else "carcase6_1", 236, 80)
    c = "#f07a1a" if tuned else "#e6d8a8"
    top = ("M-117,10 L-117,-8 L-96,-12 L-60,-13 L-42,-39 L30,-39 L52,-13 L110,-10 Q117,-8 117,0 L117,10")
    body(p, top, 117, -117, 39, [(85, 34, 24), (-59, 36, 24)], c)
    glass(p, "M-38,-34 L-6,-34 L-6,-14 L-54,-14 Z")
    glass(p, "M-2,-34 L28,-34 L46,-14 L-2,-14 Z")
    p.add(line(-4, -36, -4, 28, stroke=shade(c, 0.45), sw=1.2))
    p.add(line(48, -13, 50, 28, stroke=shade(c, 0.45), sw=1.2))
    p.add(line(-56, -13, -58, 26, stroke=shade(c, 0.45), sw=1.2))
    handle(p, 34, -8)
    handle(p, -18, -8)
    p.add(line(-115, 4, 115, 4, stroke=shade(c, 0.55), sw=1))
    headlight(p, 112, -3, 4, 5)
    taillight(p, -117, -9, 5, 9)
    bumper(p, 100, 8, 17, 6)
    bumper(p, -117, 8, 17, 6)
    if tuned:
        p.add(rect(-115, 14, 230, 7, 0, fill="#111111", op=0.85))
        p.add(poly([(-116, -24), (-92, -24), (-92, -20), (-100, -20), (-104, -12), (-108, -12), (-108, -20), (-116, -20)],
                   fill="#111111", stroke="#000000", sw=1))
        p.add(rect(60, -16, 22, 4, 1, fill="#111111"))
    else:
        p.add(line(-110, -6, 105, -6, stroke="#c8a060", sw=1))
    shine(p, "M-110,-10 L108,-7", op=0.35)


def truck_cab(p, x0, c, yb):
    """Cab-over truck cab from x0 to the front edge (179)."""
    top = "M%d,%d L%d,-50 Q%d,-56 %d,-56 L160,-56 Q172,-56 175,-40 L179,10 L179,%d" % (x0, yb, x0, x0, x0 + 8, yb)
    return top


def car7(tuned):
    wf = 380 if tuned else 360
    X = wf // 2 - 1
    p = pic("carcase7_2" if tuned else "carcase7_1", wf, 224)
    a1, a2 = ((116, 88), (-148, 88)) if tuned else ((128, 92), (-139, 90))
    cab_c = "#3f5a2a" if tuned else "#c42a22"
    box_c = "#55603a" if tuned else "#9aa5b0"
    # chassis rail and the side guard, the fuel tank, then the cargo box and the cab
    p.add(rect(-X, 62, 2 * X, 16, 2, fill=p.lin([(0, "#4a4a4a"), (1, "#151515")]), stroke="#000000", sw=1))
    p.add(rect(-60, 74, 110, 38, 4, fill=p.lin([(0, "#e0e4e8"), (0.5, "#9aa0a6"), (1, "#60666c")]),
               stroke="#222222", sw=1))
    p.add(line(-55, 92, 45, 92, stroke="#555555", sw=1))
    box = "M-%d,60 L-%d,-104 Q-%d,-111 -%d,-111 L%d,-111 Q%d,-111 %d,-104 L%d,60 Z" % (
        X, X, X, X - 7, 86 - 7 if not tuned else 74 - 7, 86 if not tuned else 74, 86 if not tuned else 74,
        86 if not tuned else 74)
    bx = 86 if not tuned else 74
    p.add(path(box, fill=p.lin([(0, shade(box_c, 1.3)), (1, shade(box_c, 0.7))]), stroke=shade(box_c, 0.35), sw=2))
    for x in range(-X + 20, bx - 5, 24):
        p.add(line(x, -104, x, 54, stroke=shade(box_c, 0.6), sw=1.2))
    cx0 = bx + 6
    top = ("M%d,66 L%d,-44 Q%d,-54 %d,-54 L%d,-54 Q%d,-54 %d,-40 L%d,6 L%d,66" % (
        cx0, cx0, cx0, cx0 + 10, X - 22, X - 6, X - 4, X, X))
    body(p, top, X, cx0, 90 if not tuned else 86, [(a1[0], a1[1], 44 if not tuned else 43)], cab_c)
    glass(p, "M%d,-46 L%d,-46 Q%d,-46 %d,-34 L%d,-8 L%d,-8 Z" % (cx0 + 42, X - 24, X - 12, X - 10, X - 6, cx0 + 42))
    glass(p, "M%d,-46 L%d,-46 L%d,-14 L%d,-14 Z" % (cx0 + 8, cx0 + 36, cx0 + 36, cx0 + 8))
    p.add(line(cx0 + 40, -50, cx0 + 40, 62, stroke=shade(cab_c, 0.4), sw=1.5))
    handle(p, cx0 + 24, -2)
    headlight(p, X - 6, 36, 5, 8)
    p.add(rect(X - 14, 4, 12, 22, 2, fill="#222222", stroke="#111111", sw=1))
    for y in range(8, 26, 4):
        p.add(line(X - 12, y, X - 4, y, stroke="#888888", sw=1))
    taillight(p, -X, 40, 6, 14)
    # bumper to the bottom edge at the front
    bumper(p, X - 30, 100, 30, 12, chrome=False, colour="#333333")
    p.add(rect(X - 24, 78, 8, 22, 2, fill="#2a2a2a"))
    # rear under-run bar
    p.add(rect(-X, 96, 26, 10, 3, fill=p.lin([(0, "#ffdd33"), (1, "#aa8800")]), stroke="#333322", sw=1))
    p.add(rect(-X + 10, 78, 6, 20, 1, fill="#2a2a2a"))
    # wheel wells on the chassis behind the rear wheel
    w = well(a2[0], a2[1], 46, 78)
    if w:
        p.add(path(w, fill="#151515"))
    if tuned:
        # bull bar, armour rivets and hazard stripes
        p.add(path("M%d,0 L%d,0 L%d,100 L%d,100" % (X - 2, X - 2, X - 2, X - 20), stroke="#cfd4d8", sw=4))
        p.add(line(X - 2, 30, X - 26, 30, stroke="#cfd4d8", sw=3))
        p.add(line(X - 2, 60, X - 26, 60, stroke="#cfd4d8", sw=3))
        for x in range(-X + 12, bx - 8, 24):
            for y in (-96, -20, 46):
                p.add(circle(x, y, 2.2, fill="#ccd2a0", stroke="#222222", sw=0.6))
        for i in range(8):
            x = -X + 20 + i * 30
            p.add(poly([(x, 8), (x + 14, 8), (x + 4, 28), (x - 10, 28)], fill="#f2c400", op=0.9))
        p.add(rect(-X + 6, 6, bx + X - 12, 24, 0, fill="none", stroke="#111111", sw=1.5))
    else:
        p.add(rect(-X + 30, -60, 170, 36, 4, fill="#ffffff", op=0.25))
    shine(p, "M-%d,-100 L%d,-100" % (X - 8, bx - 8), op=0.3, sw=3)


def car8():
    p = pic("carcase8", 200, 58)
    c = "#d4141c"
    top = ("M-99,10 L-97,-8 L-82,-12 L-40,-14 Q-18,-28 12,-28 Q32,-27 46,-13 L88,-6 Q99,-3 99,6 L99,10")
    body(p, top, 99, -99, 28, [(65, 18, 22), (-63, 18, 22)], c)
    glass(p, "M-32,-14 Q-14,-24 10,-24 Q28,-23 40,-13 Z")
    p.add(line(4, -24, 0, -14, stroke="#222222", sw=1.5))
    p.add(poly([(-98, -20), (-76, -22), (-76, -18), (-82, -16), (-84, -10), (-88, -10), (-90, -16), (-98, -16)],
               fill="#1a1a1a", stroke="#000000", sw=1))
    p.add(path("M-20,-2 L8,-2 L18,6 L-14,6 Z", fill="#1a1a1a"))          # side intake
    p.add(path("M-99,20 L-80,20 L-80,27 L-99,27 Z", fill="#1a1a1a"))      # diffuser
    p.add(path("M82,24 L99,22 L99,27 L82,27 Z", fill="#1a1a1a"))          # splitter
    headlight(p, 90, -2, 6, 2.5)
    taillight(p, -98, -6, 4, 6)
    p.add(line(-76, 4, 40, 4, stroke="#ffffff", sw=2, op=0.8))
    shine(p, "M-80,-10 L-40,-12 M48,-10 L86,-4", op=0.45)


def car9():
    p = pic("carcase9", 140, 62)
    orange, black = "#ff7a00", "#1c1c1e"
    fx, fy = 50, 18
    rx, ry = -32, 18
    # rear mudguard and the swingarm
    p.add(path("M%s,%s A23,23 0 0 1 %s,%s" % (f(rx - 22), f(ry - 6), f(rx + 12), f(ry - 20)), stroke=black, sw=4))
    p.add(poly([(rx, ry - 2), (-2, 10), (-2, 16), (rx, ry + 2)], fill="#555555", stroke="#111111", sw=1))
    # exhaust
    p.add(path("M6,22 Q-10,26 -40,22 L-58,18", stroke="#707070", sw=5))
    p.add(path("M6,22 Q-10,26 -40,22 L-58,18", stroke="#e8e8e8", sw=2))
    # frame
    p.add(line(-2, 12, 30, -18, stroke="#333333", sw=4))
    p.add(line(-30, -12, 30, -20, stroke="#333333", sw=4))
    # engine with its bash plate reaching the bottom edge
    p.add(rect(-12, -4, 30, 24, 4, fill=p.lin([(0, "#d8dce0"), (1, "#5a6068")]), stroke="#222222", sw=1))
    for y in (0, 5, 10):
        p.add(line(-9, y, 15, y, stroke="#444444", sw=1))
    p.add(path("M-10,22 L20,22 L16,30.6 L-6,30.6 Z", fill="#2a2a2a", stroke="#111111", sw=1))
    # tank, seat, tail
    p.add(path("M-2,-12 Q0,-26 16,-26 Q30,-26 32,-16 L28,-10 Z",
               fill=p.lin([(0, shade(orange, 1.4)), (1, shade(orange, 0.7))]), stroke="#5a2a00", sw=1))
    shine(p, "M4,-22 Q12,-25 22,-24", op=0.6, sw=2)
    p.add(path("M-44,-18 Q-22,-22 -2,-14 L-4,-10 L-40,-10 Z", fill=black, stroke="#000000", sw=1))
    p.add(path("M-69.6,-14 L-44,-18 L-40,-10 L-64,-8 Z", fill=orange, stroke="#5a2a00", sw=1))
    taillight(p, -69.6, -15, 5, 5)
    # front fork, mudguard, headlight, handlebar
    p.add(line(34, -22, fx, fy, stroke="#9aa0a6", sw=4))
    p.add(line(34, -22, fx, fy, stroke="#f0f0f0", sw=1.5))
    p.add(path("M%s,%s A23,23 0 0 1 %s,%s" % (f(fx - 14), f(fy - 18), f(fx + 18), f(fy - 8)), stroke=orange, sw=4))
    p.add(circle(fx, fy, 4, fill="#888888", stroke="#222222", sw=1))
    p.add(circle(rx, ry, 4, fill="#888888", stroke="#222222", sw=1))
    headlight(p, 44, -14, 5, 6)
    p.add(line(28, -28, 36, -24, stroke="#222222", sw=3))
    p.add(line(26, -30, 31, -29, stroke="#222222", sw=3))


def car10():
    p = pic("carcase10_2", 216, 66)
    c = "#eef2f6"
    top = ("M-107,12 Q-107,-6 -92,-10 L-44,-16 Q-14,-32 28,-32 Q60,-28 82,-12 L102,-6 Q107,-3 107,6 L107,12")
    # skirts half cover the wheels: the arches sit lower than the wheels
    body(p, top, 107, -107, 32, [(65, 31, 17.5), (-70, 25, 23.5)], c, outline="#3a4a5a", wells=False)
    glass(p, "M-40,-15 Q-12,-29 26,-29 Q52,-26 70,-13 Z", tint="#4a6a8a")
    p.add(path("M-104,4 L-80,2 L40,2 L104,0", stroke="#30e8ff", sw=2.5))
    p.add(path("M-104,4 L-80,2 L40,2 L104,0", stroke="#ffffff", sw=0.8))
    p.add(path("M-107,-6 L-96,-22 L-84,-22 L-86,-12 Z", fill="#3a4a5a", stroke="#1a2a3a", sw=1))
    p.add(path("M86,-8 L104,-4 L104,-1 L88,-4 Z", fill="#30e8ff"))
    p.add(rect(-107, -4, 4, 8, 1, fill="#ff2a4a"))
    shine(p, "M-80,-10 L-44,-14 M72,-10 L98,-5", op=0.7)


def car11():
    p = pic("carcase11", 300, 150)
    c = "#6a2ca0"
    # frame, axles and differential under the body
    p.add(rect(-128, 18, 250, 12, 3, fill=p.lin([(0, "#505050"), (1, "#141414")]), stroke="#000000", sw=1))
    p.add(rect(-100, 50, 210, 9, 4, fill=p.lin([(0, "#9a9a9a"), (1, "#3a3a3a")]), stroke="#111111", sw=1))
    for x0, x1, y1 in ((-40, -100, 58), (40, 110, 52)):
        p.add(line(x0, 26, x1, y1, stroke="#d0c020", sw=4))
    for x, y in ((-80, 56), (-118, 56), (90, 50), (128, 50)):
        p.add(line(x, 26, x, y, stroke="#ffcc00", sw=5))
        p.add(line(x, 26, x, y, stroke="#c0c0c0", sw=2))
    p.add(circle(5, 60.6, 14, fill=p.rad([(0, "#c0c0c0"), (1, "#3a3a3a")]), stroke="#111111", sw=1))
    top = ("M-149,-6 L-149,-34 L-16,-34 L-8,-70 Q-6,-74 2,-74 L62,-74 Q68,-74 72,-68 L92,-36 L140,-30 "
           "Q149,-28 149,-18 L149,-6")
    win = "M-2,-66 L60,-66 L78,-38 L-6,-38 Z"
    body(p, top, 149, -149, 22, [(110, 52, 62), (-100, 58, 62)], c, holes=[win])
    glass(p, win, see_through=True)
    p.add(line(-12, -36, -12, 18, stroke=shade(c, 0.4), sw=1.5))
    handle(p, 60, -30)
    # flames
    p.add(path("M96,-26 L50,-22 L66,-16 L20,-14 L40,-6 L-10,-6 L30,4 L90,0 L140,-8 L146,-22 Z",
               fill=p.lin([(0, "#ffe040"), (0.6, "#ff6a00"), (1, "#d02000")], 1, 0, 0, 0), stroke="#801000", sw=0.8))
    p.add(rect(-140, -40, 110, 4, 2, fill="#2a2a2a"))       # bed rail
    for x in (-136, -100, -64):
        p.add(line(x, -36, x, -32, stroke="#2a2a2a", sw=3))
    headlight(p, 144, -22, 4, 5)
    taillight(p, -149, -30, 5, 10)
    shine(p, "M-144,-30 L-20,-30 M94,-32 L140,-27", op=0.4)


def car12():
    p = pic("carcase12", 220, 46)
    c = "#0f9d8a"
    # rear wing and diffuser
    p.add(rect(-110, -23, 19, 5, 1, fill="#1a1a1a"))
    p.add(rect(-104, -18, 5, 22, 1, fill="#2a2a2a"))
    p.add(path("M-110,12 L-86,10 L-86,23 L-110,23 Z", fill="#1a1a1a"))
    top = ("M-100,14 L-100,-4 L-64,-8 L-40,-18 L-18,-18 L-12,-5 L16,-5 L60,-2 L100,4 L109,8 L109,12 "
           "L60,14")
    p.add(path(top + " L-100,14 Z", fill=p.lin([(0, shade(c, 1.5)), (0.4, c), (1, shade(c, 0.55))]),
               stroke=shade(c, 0.3), sw=1.5))
    # airbox behind the driver, cockpit rim, white livery stripe
    p.add(path("M-40,-18 L-30,-22 L-18,-22 L-18,-18 Z", fill="#1a1a1a"))
    p.add(path("M-12,-10 L16,-10", stroke="#111111", sw=2.5))
    p.add(path("M-90,4 L-20,4 L60,2 L104,8", stroke="#ffffff", sw=3))
    # front wing reaching the bottom edge
    p.add(path("M78,16 L110,14 L110,23 L74,23 Z", fill="#1a1a1a"))
    p.add(rect(100, 8, 6, 14, 1, fill="#ffffff", stroke="#111111", sw=0.6))
    p.add(circle(-48, -2, 5, fill="#ffffff", stroke="#111111", sw=1))
    shine(p, "M-60,-6 L-40,-14 M20,-8 L90,4", op=0.45, sw=2)


def car13():
    p = pic("carcase13_1", 250, 120)
    c = "#7bc52b"
    # suspension links down to the axles
    for x0, x1 in ((-30, -100), (30, 104)):
        p.add(line(x0, 30, x1, 58, stroke="#222222", sw=4))
        p.add(line(x0, 22, x1, 50, stroke="#444444", sw=3))
    top = "M-124,8 L-124,-14 L-76,-16 L-44,-20 L-36,-4 L36,-4 L50,-20 L84,-14 L124,-12 L124,8"
    body(p, top, 124, -124, 32, [(104, 60, 48), (-100, 60, 48)], c)
    # skid plate, roll cage, seat
    p.add(rect(-44, 28, 88, 8, 2, fill="#333333", stroke="#111111", sw=1))
    cage = "M-44,-18 L-30,-57 L30,-57 L50,-18 M-30,-57 L-14,-4"
    p.add(path(cage, stroke="#111111", sw=4))
    p.add(path(cage, stroke="#666666", sw=1.5))
    p.add(path("M-22,-20 L-28,-44 L-18,-44 L-12,-20 Z", fill="#222222"))
    # winch bumper, light bar, spare-part details
    p.add(rect(112, -8, 12, 14, 2, fill="#333333", stroke="#111111", sw=1))
    p.add(rect(-18, -62, 36, 6, 2, fill="#222222"))
    for x in (-12, 0, 12):
        p.add(circle(x, -59, 2.4, fill="#fff8a0", stroke="#444433", sw=0.5))
    headlight(p, 118, -12, 3, 3)
    taillight(p, -124, -12, 4, 7)
    p.add(path("M-100,-4 L90,-4", stroke="#111111", sw=1.5, op=0.5))
    for x in range(-70, 80, 30):
        p.add(circle(x, 4, 1.8, fill="#2a3a10"))
    shine(p, "M-118,-10 L-48,-16 M54,-16 L118,-10", op=0.4)


def car14():
    p = pic("carcase14_1", 310, 150)
    c = "#f2f2ee"
    top = ("M-154,52 L-154,-64 Q-154,-74 -144,-74 L94,-74 Q110,-74 116,-60 L126,-22 L146,-12 Q154,-8 154,4 "
           "L154,52")
    body(p, top, 154, -154, 74, [(114, 60, 31), (-114, 62, 29)], c, outline="#555555")
    p.add(rect(-152, -20, 304, 10, 0, fill="#f4c400"))
    p.add(rect(-152, 14, 304, 4, 0, fill="#f4c400"))
    glass(p, "M98,-64 Q108,-64 112,-54 L120,-24 L98,-24 Z")
    glass(p, "M66,-64 L92,-64 L92,-28 L66,-28 Z")
    for x0 in (-144, -104, -64, -24, 16):
        glass(p, "M%d,-64 L%d,-64 L%d,-30 L%d,-30 Z" % (x0, x0 + 34, x0 + 34, x0))
    # sliding passenger door
    p.add(rect(20, -68, 40, 128, 2, fill="none", stroke="#777777", sw=1.5))
    glass(p, "M24,-64 L56,-64 L56,-30 L24,-30 Z")
    handle(p, 24, 0)
    p.add(line(94, -70, 94, 56, stroke="#777777", sw=1.5))
    handle(p, 78, -6)
    # route board in the windscreen
    p.add(rect(100, -36, 16, 8, 1, fill="#111111"))
    p.add(rect(102, -34, 5, 4, 0, fill="#ffcc00"))
    p.add(rect(109, -34, 5, 4, 0, fill="#ffcc00"))
    headlight(p, 148, -2, 4, 6)
    p.add(rect(-154, -40, 6, 16, 2, fill=p.lin([(0, "#ff8080"), (1, "#a00000")]), stroke="#440000", sw=1))
    bumper(p, 136, 40, 18, 10, chrome=False)
    bumper(p, -154, 40, 18, 10, chrome=False)
    p.add(rect(-60, -76 + 2, 60, 4, 1, fill="#c8c8c8", stroke="#666666", sw=0.5))
    shine(p, "M-148,-68 L96,-68", op=0.5)


def car15():
    p = pic("carcase15", 236, 70)
    c = "#c2187a"
    top = ("M-117,12 L-117,-12 L-104,-34 L-96,-34 L-86,-14 L-20,-12 L28,-12 L110,-8 Q117,-6 117,4 L117,12")
    body(p, top, 117, -117, 34, [(87, 25, 26), (-60, 25, 26)], c)
    # windscreen, supercharger through the bonnet, side pipes
    glass(p, "M34,-12 L28,-34 L32,-34 L42,-12 Z", see_through=True)
    p.add(rect(60, -26, 22, 14, 2, fill=p.lin([(0, "#ffffff"), (0.5, "#a0a8b0"), (1, "#505860")], 0, 0, 1, 0),
               stroke="#222222", sw=1))
    p.add(rect(64, -33, 14, 7, 2, fill="#1a1a1a", stroke="#000000", sw=1))
    for x in (64, 69, 74):
        p.add(line(x + 2, -24, x + 2, -14, stroke="#333333", sw=1))
    p.add(path("M-30,16 L56,16", stroke="#6a6a6a", sw=6))
    p.add(path("M-30,16 L56,16", stroke="#f0f0f0", sw=2.5))
    for x in (-20, 0, 20, 40):
        p.add(line(x, 10, x, 16, stroke="#aaaaaa", sw=1.5))
    p.add(path("M-8,-12 Q2,-20 14,-12", stroke="#111111", sw=2.5))   # cockpit rim
    headlight(p, 112, -2, 4, 5)
    taillight(p, -106, -30, 5, 10)
    bumper(p, 100, 6, 17, 6)
    bumper(p, -117, 6, 17, 6)
    shine(p, "M-84,-10 L-20,-9 M46,-9 L108,-6", op=0.45)


def car16():
    p = pic("carcase16", 300, 124)
    c = "#5b6b2f"
    # turret with its hatch and gun
    p.add(rect(10, -44, 96, 6, 2, fill=p.lin([(0, "#7a8a4a"), (1, "#2a3210")]), stroke="#141a08", sw=1))
    p.add(rect(100, -46, 10, 10, 2, fill="#2a3210", stroke="#141a08", sw=1))
    p.add(path("M-40,-61.6 L-10,-61.6 L-8,-52 L-42,-52 Z", fill=shade(c, 0.8), stroke="#141a08", sw=1.5))
    p.add(path("M-62,-28 L-52,-52 L12,-52 L24,-28 Z", fill=p.lin([(0, shade(c, 1.3)), (1, shade(c, 0.7))]),
               stroke="#141a08", sw=2))
    top = "M-149,30 L-149,-8 L-128,-28 L80,-28 L112,-10 L149,-4 L149,30"
    body(p, top, 149, -149, 61, [(116, 42, 36), (-85, 42, 36)], c, outline="#141a08")
    # camouflage
    for x, y, rx, ry, k in ((-110, -6, 16, 7, 0.7), (-60, 10, 20, 8, 1.3), (-20, -14, 14, 6, 0.7),
                            (20, 14, 18, 7, 0.72), (60, -8, 14, 6, 1.3), (-30, -42, 10, 5, 0.7), (-128, 20, 10, 6, 1.3)):
        p.add(ellipse(x, y, rx, ry, fill=shade(c, k), op=0.8))
    # vision slits, door, rivets
    glass(p, "M86,-22 L106,-12 L100,-10 L82,-18 Z", tint="#6a9ab0")
    p.add(rect(-20, -24, 6, 2, 1, fill="#111111"))
    p.add(rect(10, -24, 6, 2, 1, fill="#111111"))
    p.add(rect(20, -22, 40, 48, 2, fill="none", stroke="#141a08", sw=1.5))
    handle(p, 48, 0)
    for x in range(-140, 146, 16):
        p.add(circle(x, 26, 1.5, fill="#2a3210"))
    headlight(p, 144, 4, 3, 4)
    taillight(p, -149, -2, 4, 8)
    bumper(p, 132, 22, 17, 9, chrome=False, colour="#2a3210")
    p.add(circle(-148, 10, 0.1, fill=c))
    shine(p, "M-124,-24 L78,-24", op=0.25)


def car17():
    p = pic("carcase17_2", 220, 110)
    c = "#c8102e"
    gold = "#e0b030"
    # gifts on the back, behind the driver
    for x, y, w, h, col in ((-104, -38, 30, 22, "#1a7a3a"), (-96, -54, 20, 16, "#2a5ad8"), (-72, -30, 18, 14, "#f0c000")):
        p.add(rect(x, y, w, h, 1, fill=col, stroke=shade(col, 0.4), sw=1))
        p.add(line(x + w / 2, y, x + w / 2, y + h, stroke="#ffffff", sw=2))
        p.add(line(x, y + h / 2, x + w, y + h / 2, stroke="#ffffff", sw=2))
    top = ("M-109,38 L-109,-18 Q-109,-24 -102,-24 L-70,-16 L44,-14 Q70,-14 80,-30 Q88,-50 100,-54 Q109,-54 "
           "108,-44 Q106,-36 98,-38 Q94,-30 94,-10 L100,10 L100,38")
    body(p, top, 100, -109, 40, [(89, 50, 28), (-54, 48, 46)], c, outline="#5a0010")
    # runner along the bottom edge, curling up at the front
    runner = "M-104,52.6 L84,52.6 Q105,52.6 106,34 Q107,26 100,26"
    p.add(path(runner, stroke="#8a6010", sw=5))
    p.add(path(runner, stroke=gold, sw=2.5))
    for x in (-80, 20):
        p.add(line(x, 38, x, 52.6, stroke="#8a6010", sw=3))
    # gold trim and snowflakes
    p.add(path("M-104,-18 L-70,-10 L46,-8 Q74,-8 86,-28", stroke=gold, sw=3))
    p.add(path("M-100,30 L96,30", stroke=gold, sw=2))
    for x, y in ((-20, 10), (20, 4), (60, 12), (-60, 8)):
        for a in range(3):
            ang = a * math.pi / 3
            p.add(line(x - 5 * math.cos(ang), y - 5 * math.sin(ang), x + 5 * math.cos(ang), y + 5 * math.sin(ang),
                       stroke="#ffffff", sw=1.2))
    headlight(p, 96, 0, 3, 4)
    p.add(circle(100, -44, 3, fill=gold, stroke="#8a6010", sw=1))
    shine(p, "M-66,-12 L40,-10", op=0.35)


def car18():
    p = pic("carcase18", 210, 76)
    c = "#1f3f9c"
    top = ("M-104,12 L-104,-12 L-100,-24 L-88,-24 L-86,-14 L-60,-16 L-26,-37 L24,-37 L54,-16 L98,-10 "
           "Q104,-8 104,2 L104,12")
    body(p, top, 104, -104, 37, [(65, 26, 25), (-68, 26, 25)], c)
    glass(p, "M-54,-16 L-24,-32 L-4,-32 L-4,-16 Z")
    glass(p, "M0,-32 L22,-32 L46,-16 L0,-16 Z")
    p.add(line(-2, -34, -2, 26, stroke=shade(c, 0.45), sw=1.2))
    p.add(line(48, -15, 50, 26, stroke=shade(c, 0.45), sw=1.2))
    handle(p, 30, -10)
    p.add(path("M-100,-2 L98,2 M-100,4 L98,8", stroke="#ffffff", sw=3))
    p.add(path("M62,-14 L82,-12 L80,-18 L66,-18 Z", fill="#111111"))          # bonnet scoop
    p.add(rect(-100, 18, 12, 4, 2, fill="#c0c0c0", stroke="#333333", sw=0.6))  # exhaust
    headlight(p, 100, -4, 4, 4)
    taillight(p, -104, -10, 4, 8)
    bumper(p, 88, 10, 16, 5)
    bumper(p, -104, 10, 16, 5)
    shine(p, "M-98,-12 L-62,-14 M56,-14 L98,-8", op=0.45)


def car19():
    p = pic("carcase19", 220, 60)
    c = "#202428"
    neon = "#39d414"
    d = "M-109,-2 L-90,-20 L-40,-29 L30,-29 L80,-18 L109,-4 L109,4 L80,18 L30,29 L-40,29 L-90,20 Z"
    p.add(path(d, fill=p.lin([(0, "#50585e"), (0.5, c), (1, "#50585e")]), stroke="#000000", sw=2))
    # wheel wells kept inside the body's outline
    for x in (54, -76):
        p.add(ellipse(x, 0, 30, 20, fill="#0a0a0a", op=0.8))
    # windows on both sides, so it looks the same either way up
    glass(p, "M-30,-26 L26,-26 L52,-16 L-26,-16 Z", tint="#5a8a60")
    glass(p, "M-30,26 L26,26 L52,16 L-26,16 Z", tint="#5a8a60")
    p.add(path("M-104,0 L104,0", stroke=neon, sw=3))
    p.add(path("M-86,-14 L-40,-22 L30,-22 M-86,14 L-40,22 L30,22", stroke=neon, sw=1.5, op=0.8))
    for y in (-7, 7):
        headlight(p, 104, y, 3, 2.5)
        p.add(rect(-108, y - 2.5, 4, 5, 1, fill="#ff2020"))
    shine(p, "M-84,-16 L-40,-25 L28,-25", op=0.3)


def carcases():
    car1(); car2(); car3(False); car3(True); car4(); car5(); car6(False); car6(True)
    car7(False); car7(True); car8(); car9(); car10(); car11(); car12(); car13(); car14()
    car15(); car16(); car17(); car18(); car19()


# ---------------------------------------------------------------- option buttons

def round_button(name, c):
    p = pic(name, 80, 80)
    p.add(circle(0, 0, 39, fill=p.rad([(0, shade(c, 1.5)), (0.7, c), (1, shade(c, 0.5))], 0.45, 0.35, 0.65),
                 stroke=shade(c, 0.3), sw=2))
    p.add(circle(0, 0, 33, stroke="#ffffff", sw=1.5, op=0.5))
    return p


def gloss(p):
    p.add(path("M-26,-14 Q-24,-30 0,-32 Q22,-32 28,-18 Q2,-26 -26,-14 Z", fill="#ffffff", op=0.35))


def option_buttons():
    p = round_button("JumpImg", "#2ea043")
    p.add(path("M-14,22 L14,22 M-12,22 L12,16 L-12,10 L12,4", stroke="#ffffff", sw=3.5))
    p.add(poly([(0, -28), (18, -8), (7, -8), (7, 0), (-7, 0), (-7, -8), (-18, -8)], fill="#ffffff",
               stroke="#145020", sw=1.5))
    gloss(p)
    p = round_button("FlyImg", "#2a8ad8")
    for s in (-1, 1):
        p.add(path("M%d,-2 Q%d,-26 %d,-24 Q%d,-14 %d,-10 Q%d,-4 %d,2 Q%d,6 %d,8 Z" % (
            s * 4, s * 18, s * 30, s * 30, s * 24, s * 28, s * 18, s * 20, s * 6), fill="#ffffff", stroke="#0a3a6a", sw=1.5))
    p.add(ellipse(0, 4, 6, 14, fill="#ffe060", stroke="#6a4a00", sw=1.5))
    p.add(path("M-4,18 L0,30 L4,18 Z", fill="#ff7a00"))
    gloss(p)
    p = round_button("NitrousImg", "#d83a1a")
    p.add(path("M-18,20 Q-30,20 -26,6 Q-22,12 -18,8 Z", fill="#ffe040"))
    p.add(rect(-18, -8, 34, 18, 8, fill=p.lin([(0, "#8ad0ff"), (0.5, "#2a6ad8"), (1, "#0a2a7a")]),
               stroke="#0a1a4a", sw=1.5))
    p.add(rect(14, -4, 8, 10, 2, fill="#c0c0c0", stroke="#333333", sw=1))
    p.add(rect(22, -2, 6, 6, 1, fill="#888888", stroke="#333333", sw=1))
    p.add(path("M-18,-2 Q-30,0 -34,10 Q-26,6 -18,6 Z", fill="#ffcc00"))
    p.add(path("M-18,4 Q-28,14 -24,24 Q-20,14 -10,10 Z", fill="#ffe060", op=0.8))
    p.add(rect(-10, -3, 20, 3, 1.5, fill="#ffffff", op=0.6))
    gloss(p)
    p = round_button("TuningImg", "#e0a010")
    # gear behind a wrench
    teeth = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = 22 if i % 2 == 0 else 17
        teeth.append((r * math.cos(a), r * math.sin(a)))
    p.add(poly(teeth, fill="#5a5a5a", stroke="#222222", sw=1.5))
    p.add(circle(0, 0, 7, fill=shade("#e0a010", 0.8), stroke="#222222", sw=1.5))
    p.add(group([
        rect(-4, -20, 8, 36, 3, fill="#e8ecf0", stroke="#222222", sw=1.5),
        path("M-10,-28 A10,10 0 1 0 10,-28 L5,-24 L5,-30 L-5,-30 L-5,-24 Z", fill="#e8ecf0", stroke="#222222", sw=1.5)],
        transform="rotate(45)"))
    gloss(p)


# ---------------------------------------------------------------- assemblies

def place(name, x, y, s=1.0):
    """Picture `name` with its reference point at (x, y), scaled by s (parts are drawn relative to it)."""
    q = PICS[name]
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(s), "".join(q.parts))


def assembly(n, look, x, y, s=1.0):
    """The car drawn as the levels draw it: driver beneath, carcase and wheels in the level's order."""
    label, cc, w1, w2, a1, a2, s1, s2, drv, da, dsc = look
    out = []
    if drv:
        out.append(place(drv, x + da[0] * s, y + da[1] * s, dsc * s))
    wl = [place(w1, x + a1[0] * s, y + a1[1] * s, s1 * s), place(w2, x + a2[0] * s, y + a2[1] * s, s2 * s)]
    car = place(cc, x, y, s)
    out += (wl + [car]) if n in CARCASE_OVER_WHEELS else ([car] + wl)
    return "".join(out)


def ground(look):
    """y of the lowest wheel point below the carcase centre (where the car rests)."""
    _, _, w1, w2, a1, a2, s1, s2, *_ = look
    return max(a1[1] + PICS[w1].w * s1 / 2, a2[1] + PICS[w2].w * s2 / 2)


def car_buttons():
    for n, name in BUTTONS.items():
        p = pic(name, 120, 70, centred=False)
        p.add(rect(1, 1, 118, 68, 10, fill=p.lin([(0, "#fdfdfd"), (0.6, "#d8e4ee"), (1, "#9fb4c6")]),
                   stroke="#3a5068", sw=2))
        p.add(rect(6, 52, 108, 12, 6, fill="#6a8094", op=0.35))
        look = LOOKS[n][0]
        cc = PICS[look[1]]
        lo = min(-cc.w / 2, look[4][0] - 60, look[5][0] - 60)
        hi = max(cc.w / 2, look[4][0] + 60, look[5][0] + 60)
        top = -cc.h / 2
        if look[8]:
            top = min(top, look[9][1] - PICS[look[8]].h * look[10] / 2)
        bot = ground(look)
        k = min(104 / (hi - lo), 54 / (bot - top))
        cx = 60 - (lo + hi) / 2 * k
        cy = 58 - bot * k
        p.parts.append(assembly(n, look, cx, cy, k))


def sheet(outdir):
    rows = []
    y = 10
    defs = []
    for q in PICS.values():
        defs += q.defs
    body_ = []
    col_w = 400
    x = 0
    row_h = 0
    for n in range(1, 20):
        for look in LOOKS[n]:
            cc = PICS[look[1]]
            h = max(cc.h, 2 * ground(look)) + 40
            if x + col_w > 1600:
                x = 0
                y += row_h
                row_h = 0
            cxp, cyp = x + col_w / 2, y + cc.h / 2 + 30 + max(0, (look[9][1] if look[8] else 0) * -1 - cc.h / 2)
            g = cyp + ground(look)
            body_.append(rect(x + 2, y + 2, col_w - 4, h + 30, 6, fill="#eef3f7", stroke="#9999aa", sw=1))
            body_.append(line(x + 10, g, x + col_w - 10, g, stroke="#6a4a2a", sw=2))
            body_.append(rect(x + 10, g, col_w - 20, 6, 0, fill="#b08050", op=0.5))
            body_.append(assembly(n, look, cxp, cyp))
            # small tag: the car number as dots, so the sheet needs no text
            for i in range(n):
                body_.append(circle(x + 12 + (i % 10) * 7, y + 12 + (i // 10) * 7, 2.5, fill="#333355"))
            x += col_w
            row_h = max(row_h, h + 40)
    y += row_h
    # buttons row
    x = 0
    for n in range(1, 20):
        q = PICS[BUTTONS[n]]
        body_.append(place(q.name, 10 + x, y + 10))
        x += 130
        if x > 1500:
            x = 0
            y += 80
    y += 90
    for i, nm in enumerate(("JumpImg", "FlyImg", "NitrousImg", "TuningImg")):
        body_.append(place(nm, 50 + i * 100, y + 45))
    y += 100
    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="%d" viewBox="0 0 1600 %d"><defs>%s</defs>%s%s</svg>' % (
        y, y, "".join(defs), rect(0, 0, 1600, y, 0, fill="#ffffff"), "".join(body_))
    with open(os.path.join(outdir, "cars_sheet.svg"), "w") as fo:
        fo.write(svg)


def singles(outdir):
    """One assembly per car look, over its ground line, for a closer look."""
    defs = "".join(d for q in PICS.values() for d in q.defs)
    for n in range(1, 20):
        for look in LOOKS[n]:
            cc = PICS[look[1]]
            w, h = cc.w + 140, cc.h + 140
            g = h - 30
            cy = g - ground(look)
            parts = [rect(0, 0, w, h, 0, fill="#eef3f7"), rect(0, g, w, 30, 0, fill="#b08050"),
                     line(0, g, w, g, stroke="#6a4a2a", sw=2),
                     rect(w / 2 - cc.w / 2, cy - cc.h / 2, cc.w, cc.h, 0, stroke="#ff00ff", sw=0.5, op=0.6),
                     assembly(n, look, w / 2, cy)]
            name = "asm_%02d_%s.svg" % (n, look[0].replace(" ", ""))
            with open(os.path.join(outdir, name), "w") as fo:
                fo.write('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
                         '<defs>%s</defs>%s</svg>' % (f(w), f(h), f(w), f(h), defs, "".join(parts)))


def main():
    wheels()
    drivers()
    carcases()
    option_buttons()
    car_buttons()
    os.makedirs(OUT, exist_ok=True)
    for name, p in PICS.items():
        if name in BUTTONS.values():
            # a car button draws other pictures inside itself: it needs their gradients too
            used = set()
            for look in LOOKS[[k for k, v in BUTTONS.items() if v == name][0]][:1]:
                used |= {look[1], look[2], look[3]} | ({look[8]} if look[8] else set())
            p.defs = p.defs + sum((PICS[u].defs for u in sorted(used)), [])
        with open(os.path.join(OUT, name + ".svg"), "w") as fo:
            fo.write(p.svg())
    if len(sys.argv) > 2 and sys.argv[1] == "--check":
        sheet(sys.argv[2])
        singles(sys.argv[2])
    if len(sys.argv) > 1 and sys.argv[1] == "--names":
        print("\n".join("assets/images/%s.svg" % n for n in PICS))
        return
    print("wrote %d pictures to %s" % (len(PICS), OUT))


if __name__ == "__main__":
    main()
