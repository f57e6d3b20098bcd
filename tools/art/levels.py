#!/usr/bin/python3
"""Writes the level art of the first levels (backgrounds, ground, props, road pieces, chests, coins,
particles, level HUD) as SVGs into assets/images.

usage: tools/art/levels.py [--out assets/images] [--mockups DIR]

Only plain shapes and gradients: the game's loader (nanosvg) has no text, filters or masks, so
lettering is turned into paths from Liberation Sans Bold. Pictures that follow a body carry
data-ox/data-oy at their centre; the rest are placed by their top-left corner unless noted.
"""
import math
import os
import random
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
_font = None


def text_path(text, size, x, y, anchor="middle"):
    """Path data of `text` with its baseline at y, anchored at x."""
    global _font
    if _font is None:
        f = TTFont(FONT)
        _font = (f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm)
    gs, cmap, upm = _font
    k = size / upm
    w = sum(gs[cmap[ord(c)]].width for c in text) * k
    px = x - {"start": 0, "middle": w / 2, "end": w}[anchor]
    pen = SVGPathPen(gs)
    for c in text:
        g = gs[cmap[ord(c)]]
        g.draw(TransformPen(pen, (k, 0, 0, -k, px, y)))
        px += g.width * k
    return pen.getCommands()


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f(x) + "," + f(y) for x, y in points)


class Pic:
    def __init__(self, name, w, h, origin=None):
        self.name, self.w, self.h, self.origin = name, w, h, origin
        self.defs, self.body, self._n = [], [], 0

    def add(self, s):
        self.body.append(s)

    def _grad(self, tag, attrs, stops):
        self._n += 1
        gid = "%s_g%d" % (self.name, self._n)
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, "" if len(s) < 1 else ' stop-opacity="%s"' % f(s[0])) for o, c, *s in stops)
        self.defs.append('<%s id="%s" %s>%s</%s>' % (tag, gid, attrs, st, tag))
        return "url(#%s)" % gid

    def lin(self, x1, y1, x2, y2, stops, user=False):
        u = ' gradientUnits="userSpaceOnUse"' if user else ""
        return self._grad("linearGradient", 'x1="%s" y1="%s" x2="%s" y2="%s"%s' % (f(x1), f(y1), f(x2), f(y2), u), stops)

    def rad(self, cx, cy, r, stops, user=False, fx=None, fy=None):
        u = ' gradientUnits="userSpaceOnUse"' if user else ""
        fo = "" if fx is None else ' fx="%s" fy="%s"' % (f(fx), f(fy))
        return self._grad("radialGradient", 'cx="%s" cy="%s" r="%s"%s%s' % (f(cx), f(cy), f(r), fo, u), stops)

    def svg(self):
        o = ""
        if self.origin is not None:
            o = ' data-ox="%s" data-oy="%s"' % (f(self.origin[0]), f(self.origin[1]))
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"%s>\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (f(self.w), f(self.h), f(self.w), f(self.h), o,
                                                   "".join(self.defs), "\n".join(self.body)))


def rect(x, y, w, h, fill, stroke=None, sw=2, rx=0, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s%s/>' % (f(x), f(y), f(w), f(h), r, fill, s, extra)


def circle(cx, cy, r, fill, stroke=None, sw=2, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(r), fill, s, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=2, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(rx), f(ry), fill, s, extra)


def poly(points, fill, stroke=None, sw=2, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, f(sw)) if stroke else ""
    return '<polygon points="%s" fill="%s"%s%s/>' % (pts(points), fill, s, extra)


def path(d, fill, stroke=None, sw=2, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw)) if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, s, extra)


def line(x1, y1, x2, y2, stroke, sw=2, extra=""):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
        f(x1), f(y1), f(x2), f(y2), stroke, f(sw), extra)


def label(p, text, size, x, y, fill="#ffffff", outline="#2a1a08", ow=4):
    d = text_path(text, size, x, y)
    if outline:
        p.add(path(d, outline, outline, ow))
    p.add(path(d, fill))


PICS = []


def register(fn):
    PICS.append(fn)
    return fn


# ---------------------------------------------------------------- scenery helpers

def wave(w, base, amps, rnd, step=10, x0=-20):
    """Points of a hill line: a sum of sines with random phases."""
    phases = [(a, l, rnd.uniform(0, 2 * math.pi)) for a, l in amps]
    out = []
    x = x0
    while x <= w + 20:
        y = base + sum(a * math.sin(2 * math.pi * x / l + ph) for a, l, ph in phases)
        out.append((x, y))
        x += step
    return out


def hill(p, line_pts, fill, edge, bottom=460, sw=2.5):
    d = "M%s,%s " % (f(line_pts[0][0]), f(bottom)) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in line_pts)
    d += " L%s,%s Z" % (f(line_pts[-1][0]), f(bottom))
    p.add(path(d, fill, edge, sw))


def y_at(line_pts, x):
    for (x1, y1), (x2, y2) in zip(line_pts, line_pts[1:]):
        if x1 <= x <= x2:
            return y1 + (y2 - y1) * (x - x1) / (x2 - x1)
    return line_pts[-1][1]


def cloud(p, x, y, s, shade="#d6ecfa", alpha=1.0):
    """A puffy cloud whose flat bottom is at y; s scales it."""
    blobs = [(-38, -10, 22), (-14, -24, 28), (16, -20, 24), (38, -8, 18), (0, -6, 26)]
    o = ' opacity="%s"' % f(alpha) if alpha < 1 else ""
    g = ['<g transform="translate(%s,%s) scale(%s)"%s>' % (f(x), f(y), f(s), o)]
    for bx, by, r in blobs:
        g.append(circle(bx, by, r + 2.5, "#9cc3dd"))
    for bx, by, r in blobs:
        g.append(circle(bx, by + 3, r, shade))
    for bx, by, r in blobs:
        g.append(circle(bx - 2, by - 1, r - 3, "#ffffff"))
    g.append("</g>")
    p.add("".join(g))


def round_tree(p, x, ground, h, crown="#4caf3a", dark="#2f7d25", light="#7fd35a", trunk="#7a4a22", sw=2):
    """A lollipop tree standing on (x, ground), h tall."""
    r = h * 0.34
    cy = ground - h + r
    p.add(rect(x - h * 0.05, cy, h * 0.1, ground - cy, trunk, "#3b2412", sw * 0.7))
    p.add(circle(x, cy, r, dark, "#1f4d17", sw))
    p.add(circle(x - r * 0.12, cy - r * 0.1, r * 0.82, crown))
    p.add(circle(x - r * 0.35, cy - r * 0.35, r * 0.35, light))


def pine(p, x, ground, h, col="#2e7d4f", dark="#1d5a37", sw=1.5):
    w = h * 0.42
    p.add(rect(x - h * 0.04, ground - h * 0.2, h * 0.08, h * 0.2, "#6b4023", "#3b2412", sw * 0.7))
    for i in range(3):
        top = ground - h + i * h * 0.22
        bot = top + h * 0.42
        ww = w * (0.55 + i * 0.25)
        p.add(poly([(x, top), (x + ww / 2, bot), (x - ww / 2, bot)], col, dark, sw))


def house(p, x, ground, w, h, wall="#f4ead2", roof="#c8553d", sw=1.5):
    p.add(rect(x, ground - h, w, h, wall, "#5a4030", sw))
    p.add(poly([(x - w * 0.12, ground - h), (x + w / 2, ground - h - h * 0.75), (x + w * 1.12, ground - h)], roof, "#5a2a1a", sw))
    ww = w * 0.22
    for i in (0.18, 0.6):
        p.add(rect(x + w * i, ground - h * 0.7, ww, h * 0.32, "#8fd0f0", "#5a4030", sw * 0.7))
    p.add(rect(x + w * 0.4, ground - h * 0.3, w * 0.16, h * 0.3, "#9a6234", "#5a4030", sw * 0.7))


def sun_glow(p, x, y, r, col):
    for k in range(4):
        p.add(circle(x, y, r * (1 - k * 0.18), col, extra=' opacity="0.18"'))


def sky(p, top, bottom, horizon=400):
    p.add(rect(0, 0, p.w, p.h, p.lin(0, 0, 0, horizon, [(0, top), (1, bottom)], user=True)))


# ---------------------------------------------------------------- backgrounds (top-left)

@register
def level1_background():
    """Sunny meadow: wide enough for (carcase x - 250) * 0.95 up to the end of a 3200 course."""
    p = Pic("Level1__Background1", 1200, 450)
    rnd = random.Random(11)
    sky(p, "#3fa9f5", "#c9f0ff", 330)
    sun_glow(p, 980, 80, 70, "#fff7b0")
    p.add(circle(980, 80, 36, "#ffe14d", "#f5b82e", 4))
    for x, y, s in [(120, 90, 1.1), (420, 60, 0.8), (700, 120, 1.3), (1130, 70, 0.9)]:
        cloud(p, x, y, s)
    far = wave(1200, 285, [(18, 520), (9, 210)], rnd)
    hill(p, far, "#9fd7b0", "#7fb893")
    mid = wave(1200, 318, [(20, 430), (8, 160)], rnd)
    hill(p, mid, "#7cc45a", "#5a9d3c")
    for x in range(40, 1200, 95):
        xx = x + rnd.uniform(-25, 25)
        round_tree(p, xx, y_at(mid, xx) + 6, rnd.uniform(34, 50), sw=1.5)
    near = wave(1200, 352, [(14, 380), (6, 120)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#66b83f"), (1, "#4a9a2c")]), "#3f7f26", sw=3)
    for _ in range(40):
        xx = rnd.uniform(0, 1200)
        yy = y_at(near, xx) + rnd.uniform(8, 30)
        col = rnd.choice(["#ffffff", "#ffe24a", "#ff8fb1"])
        p.add(circle(xx, yy, 2.6, col, "#3f7f26", 0.8))
    for x in range(60, 1200, 230):
        xx = x + rnd.uniform(-40, 40)
        gy = y_at(near, xx)
        for dx, r in [(-14, 12), (0, 16), (14, 11)]:
            p.add(circle(xx + dx, gy + 4, r, "#3d8f2a", "#2a661c", 1.5))
            p.add(circle(xx + dx - 3, gy + 1, r * 0.5, "#5fb43e"))
    return p


@register
def level2_background():
    """Mountain slopes for the downhill run; covers (carcase x - 250) * 0.92 over a 4000 course."""
    p = Pic("Level2__Background1", 1300, 450)
    rnd = random.Random(22)
    sky(p, "#5cb6f0", "#ffe9c4", 360)
    sun_glow(p, 260, 95, 80, "#fff4c0")
    p.add(circle(260, 95, 34, "#ffe680", "#f2b13a", 4))
    for x, y, s in [(520, 70, 0.9), (880, 110, 1.2), (1220, 60, 0.8), (60, 140, 0.7)]:
        cloud(p, x, y, s)
    # far mountain range with snow caps
    x = -60
    while x < 1360:
        w = rnd.uniform(220, 340)
        top = rnd.uniform(110, 170)
        peak = x + w / 2 + rnd.uniform(-30, 30)
        base = 330
        p.add(poly([(x, base), (peak, top), (x + w, base)], "#8aa6c8", "#667fa3", 2.5))
        p.add(poly([(peak, top), (x + w, base), (peak + 8, base)], "#7690b5"))
        sy = top + (base - top) * 0.28
        lx = peak + (x - peak) * 0.28
        rx = peak + (x + w - peak) * 0.28
        p.add(poly([(peak, top), (rx, sy), (rx - 14, sy + 8), (peak + 4, sy - 2), (peak - 10, sy + 10), (lx, sy)],
                   "#f7fbff", "#b9c9dd", 1.5))
        x += w * 0.62
    mid = wave(1300, 300, [(28, 600), (10, 180)], rnd)
    hill(p, mid, "#6fae6a", "#4f8a4c")
    for x in range(0, 1300, 26):
        xx = x + rnd.uniform(-8, 8)
        pine(p, xx, y_at(mid, xx) + 14, rnd.uniform(30, 46))
    near = wave(1300, 345, [(22, 520), (6, 140)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#8fcf4e"), (1, "#5e9f33")]), "#4b8427", sw=3)
    for x in range(30, 1300, 140):
        xx = x + rnd.uniform(-30, 30)
        pine(p, xx, y_at(near, xx) + 18, rnd.uniform(48, 66), "#2f8a4a", "#1b5a30")
    for _ in range(30):
        xx = rnd.uniform(0, 1300)
        yy = y_at(near, xx) + rnd.uniform(10, 34)
        p.add(circle(xx, yy, 2.4, rnd.choice(["#ffffff", "#ffd84a"]), "#4b8427", 0.8))
    return p


@register
def level3_background():
    """The village: fields, houses and a church; (carcase x - 250) * 0.86 over a 6000 course."""
    p = Pic("Level3__Background1", 1800, 450)
    rnd = random.Random(33)
    sky(p, "#4aaef0", "#e2f6ff", 300)
    sun_glow(p, 1500, 70, 64, "#fff7b0")
    p.add(circle(1500, 70, 32, "#ffe14d", "#f5b82e", 4))
    for x, y, s in [(150, 80, 1.0), (480, 55, 0.75), (820, 100, 1.2), (1150, 60, 0.85), (1720, 120, 1.0)]:
        cloud(p, x, y, s)
    far = wave(1800, 250, [(16, 700), (7, 230)], rnd)
    hill(p, far, "#a9d9bd", "#8cbfa2")
    # patchwork fields
    fl = wave(1800, 272, [(6, 900)], rnd, step=20)
    hill(p, fl, "#b7d65a", "#93b443")
    colors = ["#e9cf57", "#9cc84a", "#d8b64a", "#7fbf4a", "#efdc7a"]
    x = -20
    while x < 1820:
        w = rnd.uniform(80, 170)
        y0 = y_at(fl, max(0, x)) + 3
        col = rnd.choice(colors)
        p.add(poly([(x, y0), (x + w, y0), (x + w + 40, 330), (x + 40, 330)], col, "#8da645", 1))
        for k in range(1, 4):
            t = k / 4
            p.add(line(x + w * t, y0 + 1, x + 40 + w * t + 8, 329, "#000000", 1, ' opacity="0.08"'))
        x += w
    # the village along the field edge
    x = 30
    while x < 1780:
        if rnd.random() < 0.12:
            x += 90
            continue
        gy = 300 + rnd.uniform(-3, 3)
        w = rnd.uniform(34, 50)
        h = rnd.uniform(22, 30)
        house(p, x, gy, w, h, rnd.choice(["#f4ead2", "#fde3b8", "#e8efe9", "#f8d9c4"]),
              rnd.choice(["#c8553d", "#b9472f", "#7a5c9a", "#3f7fb5", "#8a5a2c"]))
        if rnd.random() < 0.35:
            round_tree(p, x + w + 14, gy + 2, rnd.uniform(34, 48), sw=1.3)
            x += 24
        x += w + rnd.uniform(22, 40)
    # church with a golden dome
    cx, gy = 930, 302
    p.add(rect(cx - 26, gy - 60, 52, 60, "#f7f4ee", "#5a4030", 1.5))
    p.add(rect(cx - 10, gy - 96, 20, 36, "#f7f4ee", "#5a4030", 1.5))
    p.add(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (cx - 13, gy - 96, cx - 16, gy - 118, cx, gy - 124,
                                                        cx + 16, gy - 118, cx + 13, gy - 96),
               p.lin(0, 0, 1, 0, [(0, "#ffe27a"), (1, "#d99a1e")]), "#8a5a10", 1.5))
    p.add(line(cx, gy - 124, cx, gy - 138, "#8a5a10", 2))
    p.add(line(cx - 5, gy - 133, cx + 5, gy - 133, "#8a5a10", 2))
    p.add(path("M%s,%s Q%s,%s %s,%s Z" % (cx - 10, gy - 30, cx, gy - 44, cx + 10, gy - 30), "#8fd0f0", "#5a4030", 1))
    p.add(rect(cx - 10, gy - 30, 20, 30, "#8b5a2b", "#5a4030", 1))
    # near meadow with hay stacks and a fence
    near = wave(1800, 340, [(10, 500), (4, 130)], rnd)
    hill(p, near, p.lin(0, 0, 0, 1, [(0, "#74c04a"), (1, "#4f9a30")]), "#3f7f26", sw=3)
    for x in range(80, 1800, 260):
        xx = x + rnd.uniform(-40, 40)
        gy = y_at(near, xx) + 12
        p.add(path("M%s,%s Q%s,%s %s,%s Z" % (xx - 22, gy, xx, gy - 52, xx + 22, gy), "#e9c25a", "#9a7420", 2))
        p.add(path("M%s,%s Q%s,%s %s,%s" % (xx - 14, gy - 8, xx, gy - 38, xx + 14, gy - 8), "none", "#c79a35", 1.5))
    fy = 372
    p.add(rect(-5, fy - 20, 1810, 5, "#b98a55", "#5a3a1c", 1.2))
    p.add(rect(-5, fy - 9, 1810, 5, "#b98a55", "#5a3a1c", 1.2))
    for x in range(10, 1800, 44):
        p.add(poly([(x, fy + 10), (x, fy - 26), (x + 4, fy - 31), (x + 8, fy - 26), (x + 8, fy + 10)],
                   "#c99a62", "#5a3a1c", 1.2))
    return p


@register
def level1_cloud():
    """The drifting cloud of level 1 (shown at scale 0.6), whole: puffs from y 3 to 181."""
    p = Pic("Level1__Cloud", 300, 186)  # tall enough for the lowest puff (y 181)
    cloud(p, 150, 128, 2.3)
    return p


# ---------------------------------------------------------------- ground strips (top-left at (0, 390))

def ground_strip(name, w, h, rnd, grass, grass_dark, earth_top, earth_bot, edge, stones, road=False):
    p = Pic(name, w, h)
    p.add(rect(0, 0, w - 6, h, p.lin(0, 0, 0, 1, [(0, earth_top), (1, earth_bot)])))
    # layered soil streaks
    for k in range(3):
        yy = 24 + k * 16
        if yy > h - 4:
            break
        pl = wave(w - 8, yy, [(3, 260), (1.5, 70)], rnd, step=40, x0=0)
        p.add('<polyline points="%s" fill="none" stroke="#000000" stroke-width="2" opacity="0.07"/>' % pts(pl))
    for _ in range(int(w / 18)):
        x = rnd.uniform(6, w - 16)
        y = rnd.uniform(18, h - 4)
        r = rnd.uniform(2, 5.5)
        c = rnd.choice(stones)
        p.add(ellipse(x, y, r * 1.4, r, c, edge, 1))
        p.add(ellipse(x - r * 0.4, y - r * 0.35, r * 0.5, r * 0.3, "#ffffff", extra=' opacity="0.35"'))
    if road:
        # a packed dirt road surface with ruts
        p.add(rect(0, 0, w - 6, 12, p.lin(0, 0, 0, 1, [(0, "#d9b478"), (1, "#b98c4f")])))
        p.add(line(0, 12, w - 6, 12, edge, 2))
        for x in range(0, w - 40, 70):
            xx = x + rnd.uniform(0, 30)
            p.add(line(xx, 6, xx + rnd.uniform(18, 40), 6, "#8e6535", 1.5, ' opacity="0.6"'))
        for x in range(0, w - 20, 120):
            xx = x + rnd.uniform(0, 90)
            for dx in (0, 6, 12):
                p.add(path("M%s,12 l2,7 l3,-7" % f(xx + dx), grass, grass_dark, 1))
    else:
        gl = wave(w - 8, 11, [(2, 90), (1.2, 23)], rnd, step=6, x0=0)
        d = "M0,0 L%s,0 L%s,%s " % (f(w - 6), f(w - 6), f(gl[-1][1])) + " ".join(
            "L%s,%s" % (f(x), f(y)) for x, y in reversed(gl)) + " Z"
        p.add(path(d, p.lin(0, 0, 0, 1, [(0, grass), (1, grass_dark)]), grass_dark, 1.5))
        for x in range(4, w - 10, 9):
            xx = x + rnd.uniform(-2, 2)
            yy = y_at(gl, xx)
            p.add(poly([(xx - 2.5, yy - 1), (xx, yy + rnd.uniform(3, 7)), (xx + 2.5, yy - 1)], grass_dark))
        p.add(rect(0, 0, w - 6, 3, "#ffffff", extra=' opacity="0.25"'))
    # outline along the driving surface and the rounded end of the ground
    p.add(line(0, 1, w - 8, 1, edge, 2))
    p.add(path("M%s,0 Q%s,4 %s,%s L%s,%s" % (f(w - 8), f(w - 1), f(w - 1), f(14), f(w - 4), f(h)),
               "none", edge, 2))
    p.add(path("M%s,0 Q%s,4 %s,%s L%s,%s L%s,%s Z" % (f(w - 8), f(w - 1), f(w - 1), f(14), f(w - 4), f(h), f(w - 8), f(h)),
               earth_top))
    return p


@register
def level1_land():
    """Ground strip of level 1, the 3100 x 80 ground box."""
    return ground_strip("Level1__Land1", 3100, 80, random.Random(101), "#7ed957", "#3f9a2a",
                        "#a8703a", "#6e421d", "#3b2412", ["#8a8f96", "#c49a6c", "#7a5334", "#b0b4ba"])


@register
def level2_land():
    """Ground strip of level 2 (stretched to the 3900 ground box, so drawn at that width)."""
    return ground_strip("Level2__Land1", 3900, 80, random.Random(202), "#9bd64a", "#5a9a26",
                        "#b5773c", "#7a4520", "#3b2412", ["#9a8f86", "#d0a070", "#704a2c"])


@register
def level3_land():
    """Ground strip of level 3: a village dirt road over 5900 (the ground box is 10 thick)."""
    return ground_strip("Level3__Land", 5900, 60, random.Random(303), "#7ed957", "#3f9a2a",
                        "#9c6534", "#6a3d1b", "#3b2412", ["#8a8f96", "#c49a6c", "#7a5334"], road=True)


# ---------------------------------------------------------------- planks, posts, props (centred)

def plank(name, w, h, top, bot, dark, seed):
    p = Pic(name, w, h, (w / 2, h / 2))
    rnd = random.Random(seed)
    p.add(rect(0.75, 0.75, w - 1.5, h - 1.5, p.lin(0, 0, 0, 1, [(0, top), (1, bot)]), dark, 1.5, rx=2))
    for _ in range(int(w / 25)):
        x = rnd.uniform(10, w - 40)
        y = rnd.uniform(3, h - 3)
        p.add(line(x, y, x + rnd.uniform(15, 40), y, dark, 0.8, ' opacity="0.45"'))
    p.add(rect(2, 1.5, w - 4, 1.5, "#ffffff", extra=' opacity="0.3"'))
    for x in (6, w - 6):
        p.add(circle(x, h / 2, 1.4, "#5b5b60"))
    return p


@register
def dsk():
    """Static plank of levels 1 to 3: stretched to its length x 10 (the kicker 140 x 6)."""
    return plank("DskImg", 300, 10, "#e0a764", "#a8682f", "#4a2a12", 5)


@register
def dsk1():
    """Road-piece plank (ramp boards, garage floor): stretched to 550 x 12, 450 x 10, 440 x 10."""
    p = plank("Dsk1Img", 500, 12, "#c98e52", "#8b5427", "#3f230e", 6)
    for x in range(100, 500, 100):
        p.add(line(x, 1.5, x, 10.5, "#3f230e", 1.2))
    return p


@register
def barier():
    """Wooden post; stretched to 10 x 90 (wall), 16 x 60, 18 x 250, 20 x 90, 30 x 180."""
    p = Pic("BarierImg", 20, 100, (10, 50))
    p.add(rect(0.75, 0.75, 18.5, 98.5, p.lin(0, 0, 1, 0, [(0, "#8b5427"), (0.35, "#d49a5c"), (1, "#7a4620")]),
               "#3b2412", 1.5, rx=2))
    for x, y0, y1 in [(6, 8, 40), (13, 30, 70), (8, 60, 92), (12, 4, 22)]:
        p.add(line(x, y0, x, y1, "#4a2a12", 0.8, ' opacity="0.5"'))
    p.add(ellipse(10, 47, 2, 4, "none", "#4a2a12", 0.8))
    p.add(rect(1.5, 3, 17, 2.5, "#f2c48a", extra=' opacity="0.5"'))
    return p


@register
def korobka():
    """Wooden crate, body 50 x 50."""
    p = Pic("KorobkaImg", 50, 50, (25, 25))
    p.add(rect(1, 1, 48, 48, p.lin(0, 0, 1, 1, [(0, "#e8b36e"), (1, "#b87a3d")]), "#3b2412", 2, rx=2))
    p.add(rect(6, 6, 38, 38, "none", "#6b3f1c", 1.2))
    for y in (17, 28, 39):
        p.add(line(6, y, 44, y, "#6b3f1c", 0.8, ' opacity="0.6"'))
    p.add(poly([(6, 10), (10, 6), (44, 40), (40, 44)], "#d59a56", "#3b2412", 1.5))
    for x, y in [(1, 1), (41, 1), (1, 41), (41, 41)]:
        p.add(rect(x, y, 8, 8, "#8d8f96", "#3b3b40", 1.2, rx=1))
        p.add(circle(x + 4, y + 4, 1.2, "#3b3b40"))
    p.add(rect(3, 2.5, 44, 2, "#ffffff", extra=' opacity="0.25"'))
    return p


@register
def bochka():
    """Barrel seen end-on (a rolling circle body of radius 25; level 2 draws it 100 x 100)."""
    p = Pic("BochkaImg", 50, 50, (25, 25))
    p.add(circle(25, 25, 24, "#5b5d66", "#26262c", 2))
    p.add(circle(25, 25, 20, p.rad(0.4, 0.35, 0.7, [(0, "#e6a865"), (1, "#a0612b")]), "#3b2412", 1.5))
    for x in (13, 19, 25, 31, 37):
        hw = math.sqrt(max(0, 20 ** 2 - (x - 25) ** 2))
        if x != 25 or True:
            p.add(line(x + 3, 25 - hw + 1, x + 3, 25 + hw - 1, "#6b3f1c", 1)) if x < 37 else None
    p.add(circle(25, 25, 11, "none", "#7a4a22", 1))
    p.add(circle(34, 16, 2.2, "#3b2412"))
    p.add(circle(25, 25, 22.5, "none", "#a9acb5", 1.2))
    p.add(path("M9,17 A18,18 0 0 1 20,8", "none", "#ffffff", 2, ' opacity="0.35"'))
    return p


@register
def kam1():
    """Flat road stone (level 3 stretches it to 30..39 x 5..22 and mirrors every other one)."""
    p = Pic("Kam1Img", 36, 12, (18, 6))
    p.add(path("M2,11 C0,6 5,1.5 12,1 C18,0.5 24,0.6 30,2.5 C35,4 36,9 33,11 Z",
               p.lin(0, 0, 0, 1, [(0, "#c3c7cc"), (1, "#7b8089")]), "#3a3d44", 1.3))
    p.add(path("M8,4 C12,2.5 18,2.5 22,3", "none", "#ffffff", 1.2, ' opacity="0.6"'))
    p.add(path("M24,8 L28,6", "none", "#4b5058", 0.8))
    return p


@register
def windmill_base():
    """Windmill tower of level 3, centred at (1200, 264): it stands on the ground (y 390) and
    carries the rotor hub (y 170) 32 px below its top."""
    p = Pic("MelnOsnImg", 150, 252, (75, 126))
    p.add(poly([(22, 252), (42, 44), (108, 44), (128, 252)],
               p.lin(0, 0, 1, 0, [(0, "#e8dcc2"), (0.5, "#fff7e6"), (1, "#c9b894")]), "#4a3520", 2.5))
    for k, y in enumerate(range(70, 252, 22)):
        lw = 42 - (y - 44) * 20 / 208
        p.add(line(lw + 1.5, y, 150 - lw - 1.5, y, "#bfae8b", 1))
    p.add(path("M56,252 L56,214 Q75,194 94,214 L94,252 Z", "#8b5a2b", "#4a2a12", 2))
    p.add(line(75, 205, 75, 252, "#4a2a12", 1.2))
    p.add(circle(84, 232, 1.8, "#e0c060"))
    for y in (92, 150):
        p.add(rect(66, y, 18, 22, "#8fd0f0", "#4a3520", 2, rx=2))
        p.add(line(75, y, 75, y + 22, "#4a3520", 1.2))
    p.add(path("M30,48 Q75,-8 120,48 Z", p.lin(0, 0, 0, 1, [(0, "#d4643c"), (1, "#9a3b1f")]), "#4a1f0e", 2.5))
    p.add(rect(26, 44, 98, 8, "#8b5a2b", "#4a2a12", 2, rx=2))
    p.add(circle(75, 44, 9, "#6b4023", "#2f1b0c", 2))
    p.add(rect(14, 246, 122, 6, "#8a8f96", "#3a3d44", 1.5, rx=2))
    return p


@register
def windmill_rotor():
    """Windmill rotor: a wood circle body of radius 130 (picture width / 2), sail tips on the rim."""
    p = Pic("MelnVertImg", 260, 260, (130, 130))
    c = 130
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux  # the sail sits on one side of its arm

        def at(r, s):
            return (c + ux * r + vx * s, c + uy * r + vy * s)
        sail = [at(28, 4), at(127, 4), at(127, 30), at(34, 24)]
        p.add(poly(sail, "#fff8ea", "#4a3520", 2, ' opacity="0.95"'))
        for r in range(44, 127, 14):
            p.add(line(*at(r, 4), *at(r, 30 - (127 - r) * 0.06), "#8b5a2b", 1.3))
        p.add(line(*at(30, 17), *at(127, 17), "#8b5a2b", 1.3))
        p.add(poly([at(10, -3.5), at(128.5, -3), at(128.5, 3.5), at(10, 3.5)], "#a86a34", "#3b2412", 1.5))
    p.add(circle(c, c, 15, p.rad(0.4, 0.4, 0.7, [(0, "#b07a48"), (1, "#5e3718")]), "#2f1b0c", 2.5))
    p.add(circle(c, c, 5, "#cfd2d8", "#3a3d44", 1.5))
    return p


# ---------------------------------------------------------------- trees of the tree layers (top-left)

@register
def tee1():
    """Leafy tree of level 1's tree layer, at y 260 at scale 0.8 (its foot hides under the ground)."""
    p = Pic("Tee1Img", 150, 180)
    p.add(path("M66,180 L68,120 Q60,100 46,92 L52,88 Q66,96 72,104 L74,80 L82,80 L82,106 Q92,92 104,88 L108,93 "
               "Q92,104 86,122 L88,180 Z", p.lin(0, 0, 1, 0, [(0, "#8a5a30"), (1, "#5e3a1c")]), "#2f1b0c", 2))
    blobs = [(40, 78, 30), (75, 48, 38), (112, 74, 30), (58, 96, 24), (96, 98, 24), (75, 82, 30)]
    for x, y, r in blobs:
        p.add(circle(x, y, r + 2, "#1f4d17"))
    for x, y, r in blobs:
        p.add(circle(x, y, r, "#3f9a2e"))
    for x, y, r in blobs:
        p.add(circle(x - r * 0.15, y - r * 0.2, r * 0.72, "#58b83c"))
    for x, y, r in [(62, 32, 12), (32, 66, 9), (102, 58, 10)]:
        p.add(circle(x, y, r, "#8ee064", extra=' opacity="0.8"'))
    return p


@register
def tree3():
    """Small round tree of level 3's tree layer, at y 290."""
    p = Pic("Tree3Img", 110, 120)
    p.add(path("M50,120 L51,74 L59,74 L60,120 Z", "#7a4a22", "#2f1b0c", 2))
    p.add(path("M55,88 L40,70 M55,84 L70,66", "none", "#6b3f1c", 4))
    blobs = [(30, 58, 24), (55, 36, 30), (82, 56, 24), (55, 66, 26)]
    for x, y, r in blobs:
        p.add(circle(x, y, r + 2, "#1f4d17"))
    for x, y, r in blobs:
        p.add(circle(x, y, r, "#46a832"))
    for x, y, r in blobs:
        p.add(circle(x - r * 0.18, y - r * 0.22, r * 0.65, "#6cc94a"))
    for x, y in [(36, 50), (70, 40), (60, 70), (84, 60), (44, 72), (52, 28)]:
        p.add(circle(x, y, 3.5, "#e8423a", "#8a1a14", 1))
    return p


@register
def tree2():
    """Spruce of level 3's tree layer, at (120, 226)."""
    p = Pic("Tree2Img", 140, 180)
    p.add(rect(63, 140, 14, 40, "#6b4023", "#2f1b0c", 2))
    tiers = [(4, 150, 136, 96), (18, 112, 122, 64), (34, 78, 106, 38), (52, 46, 88, 12)]
    for x0, yb, x1, yt in tiers:
        p.add(path("M%s,%s Q70,%s %s,%s L70,%s Z" % (x0, yb, yb + 10, x1, yb, yt),
                   p.lin(0, 0, 1, 0, [(0, "#3e9a58"), (1, "#21663a")]), "#143d22", 2))
        p.add(path("M%s,%s L70,%s" % (x0 + 14, yb - 6, yt + 8), "none", "#7ed39a", 2, ' opacity="0.5"'))
    p.add(poly([(70, 0), (78, 14), (62, 14)], "#3e9a58", "#143d22", 2))
    return p


# ---------------------------------------------------------------- finish marker

@register
def fin():
    """Finish post: its pole stands on the finish line; reference point 25 above the ground
    (the levels put it at (finish x, 365))."""
    p = Pic("FinImg", 90, 160, (12, 135))
    p.add(rect(8, 6, 8, 154, p.lin(0, 0, 1, 0, [(0, "#f4f4f4"), (1, "#a9adb5")]), "#2a2d33", 2, rx=2))
    for y in range(20, 160, 24):
        p.add(rect(9, y, 6, 12, "#d62a2a"))
    p.add(circle(12, 6, 6, "#ffd23a", "#8a6410", 2))
    # checkered flag
    fx, fy, cw, ch = 16, 12, 70, 44
    p.add(path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (fx, fy, fx + 35, fy - 8, fx + cw, fy + 4, fx + cw, fy + ch + 4,
                                                             fx + 35, fy + ch - 8, fx, fy + ch), "#ffffff", "#1c1c1c", 2.5))
    n, m = 6, 4
    for i in range(n):
        for j in range(m):
            if (i + j) % 2:
                continue
            x0 = fx + cw * i / n
            x1 = fx + cw * (i + 1) / n

            def bend(x):
                t = (x - fx) / cw
                return -8 * 4 * t * (1 - t) + 4 * t
            y0 = fy + ch * j / m
            y1 = fy + ch * (j + 1) / m
            p.add(poly([(x0, y0 + bend(x0)), (x1, y0 + bend(x1)), (x1, y1 + bend(x1)), (x0, y1 + bend(x0))], "#1c1c1c"))
    p.add(ellipse(12, 158, 11, 3, "#000000", extra=' opacity="0.25"'))
    return p


# ---------------------------------------------------------------- chests, coins

def chest(p, x, y, w, h, wood1, wood2, band, band_dark, outline, lock):
    lid = h * 0.38
    p.add(rect(x, y + lid, w, h - lid, p.lin(0, 0, 0, 1, [(0, wood1), (1, wood2)]), outline, 2, rx=3))
    p.add(path("M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Z" % (
        f(x), f(y + lid), f(x), f(y + lid * 0.6), f(x + 2), f(y), f(x + w / 2), f(y),
        f(x + w - 2), f(y), f(x + w), f(y + lid * 0.6), f(x + w), f(y + lid)),
        p.lin(0, 0, 0, 1, [(0, wood1), (1, wood2)]), outline, 2))
    p.add(line(x + 3, y + lid * 0.5 + (h - lid) * 0.5 + lid * 0.5, x + w - 3, y + lid * 0.5 + (h - lid) * 0.5 + lid * 0.5,
               outline, 0.8, ' opacity="0.4"'))
    bw = w * 0.1
    for bx in (x + w * 0.16, x + w * 0.84 - bw):
        p.add(rect(bx, y + 1, bw, h - 1.5, band, band_dark, 1.5))
        for yy in (y + lid * 0.5, y + lid + 4, y + h - 5):
            p.add(circle(bx + bw / 2, yy, 1.3, band_dark))
    p.add(rect(x, y + lid - 2, w, 4, band, band_dark, 1.2))
    lw, lh = w * 0.16, h * 0.34
    p.add(rect(x + w / 2 - lw / 2, y + lid - lh * 0.35, lw, lh, lock, band_dark, 1.5, rx=2))
    p.add(circle(x + w / 2, y + lid + lh * 0.2, lw * 0.14, "#2a1a08"))
    p.add(path("M%s,%s Q%s,%s %s,%s" % (f(x + w * 0.28), f(y + 4), f(x + w / 2), f(y + 1), f(x + w * 0.72), f(y + 4)),
               "none", "#ffffff", 1.5, ' opacity="0.4"'))


@register
def chest1():
    """Wooden chest, kinds 1 (scale 0.8) and 2; the body is the picture less 10 x 5 (8 x 4 at 0.8),
    so the side handles overhang."""
    p = Pic("Chest1Img", 64, 48, (32, 24))
    for hx in (1, 58):
        p.add(rect(hx, 24, 5, 10, "#c8962a", "#5a3a08", 1.2, rx=1))
    chest(p, 5, 2, 54, 44.5, "#c67f3e", "#8b4f22", "#f2c94c", "#7a5a10", "#3b2412", "#ffe07a")
    return p


@register
def chest3():
    """Heavy iron-bound chest, kind 3; the body is the picture less 18 x 8."""
    p = Pic("Chest3Img", 100, 72, (50, 36))
    for hx in (1, 91):
        p.add(rect(hx, 34, 8, 16, "#8d8f96", "#2a2d33", 1.5, rx=2))
    chest(p, 9, 4, 82, 66, "#7a4a8a", "#4a2658", "#b8bcc6", "#3a3d44", "#1e1226", "#ffd23a")
    for x in (14, 86):
        for y in (16, 40, 60):
            p.add(circle(x, y, 2, "#d8dbe2", "#3a3d44", 0.8))
    return p


@register
def chest_des():
    """Remains of a smashed chest, drawn at the chest's place 20 lower with its rotation."""
    p = Pic("ChestDesImg", 80, 44, (40, 22))
    p.add(poly([(8, 42), (10, 24), (70, 22), (72, 42)], p.lin(0, 0, 0, 1, [(0, "#a8672f"), (1, "#6e3d17")]), "#3b2412", 2))
    p.add(poly([(10, 24), (24, 30), (34, 22), (48, 31), (58, 23), (70, 22)], "#c67f3e", "#3b2412", 1.5))
    p.add(poly([(2, 30), (30, 12), (34, 17), (6, 36)], "#c67f3e", "#3b2412", 1.8))
    p.add(poly([(56, 4), (78, 18), (75, 23), (52, 9)], "#b07036", "#3b2412", 1.8))
    p.add(rect(20, 26, 5, 16, "#f2c94c", "#7a5a10", 1.2))
    p.add(rect(55, 25, 5, 17, "#f2c94c", "#7a5a10", 1.2))
    for x, y in [(38, 30), (44, 33), (32, 35), (48, 27)]:
        p.add(ellipse(x, y, 5, 3.2, "#ffd23a", "#9a6a00", 1.2))
    return p


def coin(p, c, r, face, rim, dark, mark):
    p.add(circle(c, c, r - 1, rim, dark, 2))
    p.add(circle(c, c, r * 0.74, p.rad(0.35, 0.3, 0.8, [(0, face[0]), (1, face[1])]), dark, 1.2))
    mark(p)
    p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(c - r * 0.6), f(c - r * 0.2), f(r * 0.62), f(r * 0.62),
                                             f(c - r * 0.1), f(c - r * 0.62)), "none", "#ffffff", 2, ' opacity="0.6"'))


@register
def coin1():
    """Small gold coin (10)."""
    p = Pic("Coin1Img", 28, 28, (14, 14))
    coin(p, 14, 14, ("#fff3a0", "#f2b41e"), "#e8a317", "#7a4e00",
         lambda q: q.add(poly([(14, 8), (15.8, 12.2), (20, 12.4), (16.6, 15), (17.8, 19.6), (14, 17), (10.2, 19.6),
                               (11.4, 15), (8, 12.4), (12.2, 12.2)], "#e8a317", "#9a6500", 0.8)))
    return p


@register
def coin3():
    """Big coin (100)."""
    p = Pic("Coin3Img", 40, 40, (20, 20))
    coin(p, 20, 20, ("#fff6b8", "#f0a818"), "#e59a12", "#6e4500",
         lambda q: q.add(path(text_path("100", 12, 20, 24.5), "#8a4e00")))
    return p


@register
def coin3_3():
    """A little heap of big coins (300)."""
    p = Pic("Coin3_3Img", 48, 48, (24, 24))
    for cx, cy in [(14, 32), (34, 32)]:
        p.add(ellipse(cx, cy + 6, 13, 5, "#c98a10", "#6e4500", 1.5))
        p.add(rect(cx - 13, cy, 26, 6, "#e59a12", "#6e4500", 1.2))
        p.add(ellipse(cx, cy, 13, 5, "#ffd34a", "#6e4500", 1.5))
    p.add(circle(24, 20, 17, "#e59a12", "#6e4500", 2))
    p.add(circle(24, 20, 12.5, p.rad(0.35, 0.3, 0.8, [(0, "#fff6b8"), (1, "#f0a818")]), "#6e4500", 1.2))
    p.add(path(text_path("300", 10, 24, 23.5), "#8a4e00"))
    p.add(path("M13,16 A11,11 0 0 1 20,8", "none", "#ffffff", 2, ' opacity="0.6"'))
    return p


# ---------------------------------------------------------------- particles

@register
def fire():
    """Flame particle: pale so that the orange-to-red tint shows; it points along +x, the
    direction of motion."""
    p = Pic("FireImg1", 40, 24, (20, 12))
    p.add(path("M1,12 C1,2 12,0 20,3 C28,6 34,9.5 40,12 C34,14.5 28,18 20,21 C12,24 1,22 1,12 Z", "#fff2c0",
               extra=' opacity="0.55"'))
    p.add(path("M4,12 C4,5 12,4 19,6 C26,8 31,10.5 36,12 C31,13.5 26,16 19,18 C12,20 4,19 4,12 Z", "#fffbe6",
               extra=' opacity="0.85"'))
    p.add(ellipse(12, 12, 6.5, 4.5, "#ffffff"))
    return p


# ---------------------------------------------------------------- road pieces

@register
def tramp2():
    """Springboard (shown at scale 1.6): a rising ramp, a gap and a landing ramp over the two bodies;
    reference point (242, 23) sits on the springboard's place, ground at y 35.5."""
    p = Pic("Tramp2Img", 462, 36, (242, 23))
    g = 35.5
    wood = p.lin(0, 0, 0, 1, [(0, "#e0a764"), (1, "#a8682f")])
    # take-off ramp: top from (2.4, 35.2) up to (219.1, 4.6)
    a0, a1 = (2.4, 35.2), (219.1, 4.6)
    p.add(poly([a0, a1, (219.1, g), ], "#8b5427", "#3b2412", 1.2))
    for t in (0.35, 0.6, 0.85):
        x = a0[0] + (a1[0] - a0[0]) * t
        y = a0[1] + (a1[1] - a0[1]) * t
        p.add(line(x, y, x, g, "#5e3718", 2.2))
    p.add(line(130, g - 1, 219, 8, "#5e3718", 1.6))
    p.add(poly([a0, a1, (219.6, 7.8), (3, 37)], wood, "#3b2412", 1.2))
    # landing ramp: top from (242.3, 2) down to (459.2, 30.3)
    b0, b1 = (242.3, 2), (459.2, 30.3)
    p.add(poly([b0, (242.3, g), (459.2, g), b1], "#8b5427", "#3b2412", 1.2))
    for t in (0.15, 0.4, 0.65):
        x = b0[0] + (b1[0] - b0[0]) * t
        y = b0[1] + (b1[1] - b0[1]) * t
        p.add(line(x, y, x, g, "#5e3718", 2.2))
    p.add(line(243, 4, 330, g - 1, "#5e3718", 1.6))
    p.add(poly([b0, b1, (459, 33), (242, 5)], wood, "#3b2412", 1.2))
    # red-white warning stripes on the lip
    for k in range(3):
        p.add(rect(213 - k * 0.1, 5.5 + k * 7, 6, 7, "#d62a2a" if k % 2 == 0 else "#ffffff", "#3b2412", 0.6))
    return p


@register
def garage_door():
    """Garage door, hung from its top; the piece sets its height to 180."""
    p = Pic("garageDskImg", 24, 180, (12, 90))
    p.add(rect(1, 4, 22, 175, p.lin(0, 0, 1, 0, [(0, "#9aa1ad"), (0.5, "#d5d9e0"), (1, "#8a919c")]), "#2a2d33", 2, rx=2))
    for y in range(18, 176, 16):
        p.add(line(3, y, 21, y, "#6c7380", 1.2))
    p.add(rect(6, 90, 12, 5, "#3a3d44", rx=2))
    p.add(circle(12, 6, 5, "#5b5d66", "#2a2d33", 1.5))
    p.add(rect(1, 170, 22, 9, "#f2c94c", "#2a2d33", 1.2))
    for x in (4, 12, 20):
        p.add(poly([(x - 3, 179), (x + 1, 170), (x + 4, 170), (x, 179)], "#1c1c1c"))
    return p


@register
def garage():
    """The garage frame, placed by its top-left corner 230 left of the piece's x at y 110: roof over
    the roof body (px 10..450, py -6..74), corner posts, open inside (it is drawn over the car)."""
    p = Pic("_GarageImg", 460, 280)
    p.add(rect(2, 70, 12, 210, p.lin(0, 0, 1, 0, [(0, "#b8683a"), (1, "#8a4524")]), "#3b1a0c", 2))
    p.add(rect(446, 70, 12, 210, p.lin(0, 0, 1, 0, [(0, "#b8683a"), (1, "#8a4524")]), "#3b1a0c", 2))
    for x in (2, 446):
        for y in range(84, 280, 16):
            p.add(line(x + 1, y, x + 11, y, "#5e2a14", 1))
    p.add(rect(0, 14, 460, 60, p.lin(0, 0, 0, 1, [(0, "#dfe3e8"), (1, "#aab0ba")]), "#2a2d33", 2.5))
    for x in range(12, 460, 18):
        p.add(line(x, 16, x, 72, "#8a919c", 1.2))
    p.add(poly([(0, 14), (8, 0), (452, 0), (460, 14)], p.lin(0, 0, 0, 1, [(0, "#e05a3a"), (1, "#a8351d")]), "#4a140a", 2.5))
    p.add(rect(170, 24, 120, 40, "#1f5fae", "#0f2f58", 2, rx=6))
    # wrench sign
    p.add(path("M192,52 L214,36 M208,31 A8,8 0 1 0 221,40", "none", "#ffffff", 5))
    p.add(path("M246,32 L268,54 M262,58 L272,48", "none", "#ffd23a", 5))
    p.add(circle(230, 44, 7, "#ffd23a", "#0f2f58", 1.5))
    p.add(line(396, 74, 396, 90, "#2a2d33", 1.5))
    p.add(path("M386,90 L406,90 L402,98 L390,98 Z", "#ffd23a", "#2a2d33", 1.5))
    p.add(rect(0, 74, 460, 4, "#000000", extra=' opacity="0.25"'))
    return p


@register
def nerovn():
    """Speed bump over the two short bodies (a 40-unit rise, a 20-unit fall); reference point on
    the piece's place (x + 20, 384), ground at the picture's bottom."""
    p = Pic("NerovnImg", 80, 14, (40, 8))
    shape = [(0.5, 14), (1, 12.5), (38.5, 2.6), (44, 2.2), (52, 3.8), (72, 12.6), (73, 14)]
    p.add(poly(shape, "#44474e", "#1c1d21", 1.5))
    for k in range(6):
        x = 8 + k * 11
        yt = y_at([(0, 12.5), (38.5, 2.6), (52, 3.8), (72, 12.6)], x)
        p.add(poly([(x, yt + 0.6), (x + 5, yt + 0.6 + (0.3 if x < 40 else -0.3) * 0), (x + 5, 14), (x, 14)], "#ffd23a"))
    p.add('<polyline points="%s" fill="none" stroke="#1c1d21" stroke-width="1.5" stroke-linejoin="round"/>' % pts(shape))
    return p


@register
def spd20():
    """Road sign "bump ahead, 20": shown at scale 0.6 with its top-left at y 254, so the pole
    reaches the ground at y 390."""
    p = Pic("Spd20NerovImg", 110, 227)
    p.add(rect(50, 60, 10, 167, p.lin(0, 0, 1, 0, [(0, "#e4e6ea"), (1, "#8a909a")]), "#2a2d33", 2))
    p.add(poly([(55, 4), (106, 92), (4, 92)], "#d62a2a", "#5a0a0a", 3))
    p.add(poly([(55, 24), (88, 82), (22, 82)], "#ffffff"))
    p.add(path("M32,76 L44,76 Q55,56 66,76 L78,76", "none", "#1c1c1c", 5))
    p.add(circle(55, 146, 44, "#d62a2a", "#5a0a0a", 3))
    p.add(circle(55, 146, 32, "#ffffff"))
    p.add(path(text_path("20", 36, 55, 159), "#1c1c1c"))
    return p


def snowdrift(name, w, h, seed):
    """Snowdrift, drawn tall: the piece squashes it to a fifth..third of its height and a third..all
    of its width; the octagon body fills the picture."""
    p = Pic(name, w, h, (w / 2, h / 2))
    rnd = random.Random(seed)
    n = 28
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        wob = 1.0 if math.sin(a) > 0 else 1 - 0.1 * rnd.random()
        out.append((w / 2 + math.cos(a) * (w / 2 - 1.5) * wob, h / 2 + math.sin(a) * (h / 2 - 1.5) * wob))
    p.add(poly(out, p.lin(0, 0, 0, h, [(0, "#ffffff"), (0.5, "#f2f8fd"), (1, "#b7d2ea")], user=True), "#5c84a8", 3))
    for _ in range(4):
        cx = rnd.uniform(w * 0.25, w * 0.75)
        p.add(ellipse(cx, h * rnd.uniform(0.18, 0.32), w * rnd.uniform(0.12, 0.2), h * 0.08, "#ffffff",
                      extra=' opacity="0.9"'))
    p.add(path("M%s,%s Q%s,%s %s,%s" % (f(w * 0.18), f(h * 0.62), f(w * 0.5), f(h * 0.78), f(w * 0.84), f(h * 0.6)),
               "none", "#a9c8e2", 3))
    for _ in range(6):
        p.add(circle(rnd.uniform(w * 0.2, w * 0.8), rnd.uniform(h * 0.1, h * 0.5), 3, "#ffffff"))
    return p


@register
def snowk1():
    return snowdrift("SnowK1", 240, 150, 1)


@register
def snowk2():
    return snowdrift("SnowK2", 270, 140, 2)


@register
def snowk3():
    return snowdrift("SnowK3", 210, 160, 3)


# ---------------------------------------------------------------- level HUD (centred on their places; the Menu button MenuBt is the menu screens' picture)

def pill(p, w, h, top, bot, edge, r=None):
    r = h / 2 - 2 if r is None else r
    p.add(rect(2, 4, w - 4, h - 5, "#000000", rx=r, extra=' opacity="0.3"'))
    p.add(rect(2, 1.5, w - 4, h - 6, p.lin(0, 0, 0, 1, [(0, top), (1, bot)]), edge, 3, rx=r))
    p.add(rect(10, 5, w - 20, (h - 6) * 0.36, "#ffffff", rx=min(r, (h - 6) * 0.18), extra=' opacity="0.3"'))


@register
def gaz():
    """Gas pedal, 150 x 60 at (720, 424)."""
    p = Pic("gazBtn", 150, 60, (75, 30))
    pill(p, 150, 60, "#7ee04a", "#2f9a1e", "#14520c")
    p.add(poly([(112, 16), (134, 28), (112, 40)], "#ffffff", "#14520c", 2.5))
    label(p, "ГАЗ", 26, 64, 38, "#ffffff", "#14520c", 5)
    return p


@register
def torm():
    """Brake pedal, 150 x 60 at (570, 424)."""
    p = Pic("tormBtn", 150, 60, (75, 30))
    pill(p, 150, 60, "#ff7a5a", "#c8281e", "#5a0a06")
    p.add(poly([(38, 16), (16, 28), (38, 40)], "#ffffff", "#5a0a06", 2.5))
    label(p, "ТОРМОЗ", 20, 88, 36, "#ffffff", "#5a0a06", 5)
    return p


@register
def restart_bt():
    """Restart button, 44 x 44 at (175, 426)."""
    p = Pic("RestartBt2", 44, 44, (22, 22))
    p.add(circle(22, 23.5, 20, "#000000", extra=' opacity="0.3"'))
    p.add(circle(22, 21.5, 20, p.lin(0, 0, 0, 1, [(0, "#ffd35a"), (1, "#f08a12")]), "#6a3a00", 2.5))
    p.add(path("M30.5,15.5 A10,10 0 1 0 32,24", "none", "#6a3a00", 7))
    p.add(path("M30.5,15.5 A10,10 0 1 0 32,24", "none", "#ffffff", 3.5))
    p.add(poly([(34.5, 8.5), (35, 19.5), (25, 17)], "#ffffff", "#6a3a00", 1.5))
    p.add(path("M9,16 A14,14 0 0 1 18,8.5", "none", "#ffffff", 2, ' opacity="0.5"'))
    return p


@register
def pause_bt():
    """Pause button, 50 x 50 at (760, 100) (levels on the endless template and photo levels)."""
    p = Pic("PauseBt", 50, 50, (25, 25))
    p.add(circle(25, 27, 23, "#000000", extra=' opacity="0.3"'))
    p.add(circle(25, 25, 23, p.lin(0, 0, 0, 1, [(0, "#b28cff"), (1, "#5a2fc2")]), "#22105a", 2.5))
    for x in (16, 28):
        p.add(rect(x, 14, 7, 22, "#ffffff", "#22105a", 1.8, rx=2))
    p.add(path("M9,19 A17,17 0 0 1 20,8.5", "none", "#ffffff", 2, ' opacity="0.5"'))
    return p


@register
def sound_btn():
    """Music toggle at (750, 40)."""
    p = Pic("SoundBtn1", 50, 50, (25, 25))
    p.add(circle(25, 27, 23, "#000000", extra=' opacity="0.3"'))
    p.add(circle(25, 25, 23, p.lin(0, 0, 0, 1, [(0, "#6fe0c8"), (1, "#14908a")]), "#073f3c", 2.5))
    p.add(path("M20,33 L20,14 L35,10 L35,29", "none", "#073f3c", 6))
    p.add(path("M20,33 L20,14 L35,10 L35,29", "none", "#ffffff", 3))
    p.add(ellipse(16.5, 33, 5.5, 4.2, "#ffffff", "#073f3c", 1.8))
    p.add(ellipse(31.5, 29, 5.5, 4.2, "#ffffff", "#073f3c", 1.8))
    p.add(path("M9,19 A17,17 0 0 1 20,8.5", "none", "#ffffff", 2, ' opacity="0.5"'))
    return p


@register
def info_block():
    """Readout panel behind the speed and time texts: stretched to 280 x 48 on the HUD at (352, 426)
    and to 320 x 210 as the result panel at (400, 250), so it has a thin border and small corners."""
    p = Pic("InfoBlock", 300, 100, (150, 50))
    p.add(rect(1.5, 1.5, 297, 97, p.lin(0, 0, 0, 1, [(0, "#fffaf0"), (1, "#f3dfb8")]), "#6b4a1c", 3, rx=10))
    p.add(rect(6, 6, 288, 88, "none", "#d9b77a", 1.5, rx=7))
    return p


@register
def fin_mes():
    """Finish banner over the result panel, centred at (400, 80)."""
    p = Pic("FinMesImg2", 360, 100, (180, 50))
    # ribbon ends
    p.add(poly([(4, 36), (44, 36), (44, 82), (4, 82), (18, 59)], "#c8281e", "#4a0804", 2.5))
    p.add(poly([(356, 36), (316, 36), (316, 82), (356, 82), (342, 59)], "#c8281e", "#4a0804", 2.5))
    p.add(poly([(30, 70), (44, 82), (44, 70)], "#6a0e08"))
    p.add(poly([(330, 70), (316, 82), (316, 70)], "#6a0e08"))
    p.add(path("M30,20 Q180,4 330,20 L330,72 Q180,56 30,72 Z", p.lin(0, 0, 0, 1, [(0, "#ff6a4a"), (1, "#d0301e")]),
               "#4a0804", 3))
    p.add(path("M36,26 Q180,12 324,26", "none", "#ffffff", 2, ' opacity="0.35"'))
    # checkered corners
    for bx in (40, 296):
        for i in range(3):
            for j in range(3):
                if (i + j) % 2 == 0:
                    p.add(rect(bx + i * 8, 30 + j * 8, 8, 8, "#1c1c1c"))
                else:
                    p.add(rect(bx + i * 8, 30 + j * 8, 8, 8, "#ffffff"))
        p.add(rect(bx, 30, 24, 24, "none", "#1c1c1c", 1.5))
    label(p, "ФИНИШ!", 38, 180, 58, "#ffe14d", "#4a0804", 6)
    for x, y in [(22, 14), (338, 12), (180, 94)]:
        p.add(poly([(x, y - 8), (x + 2.5, y - 2.5), (x + 8, y), (x + 2.5, y + 2.5), (x, y + 8), (x - 2.5, y + 2.5),
                    (x - 8, y), (x - 2.5, y - 2.5)], "#ffe14d", "#8a6410", 1))
    return p


# ---------------------------------------------------------------- output

def build():
    return {pic.name: pic for pic in (fn() for fn in PICS)}


def write_pictures(makers, argv):
    """The generators' common main: every picture of `makers` into --out (assets/images)."""
    out = argv[argv.index("--out") + 1] if "--out" in argv else "assets/images"
    os.makedirs(out, exist_ok=True)
    for fn in makers:
        pic = fn()
        with open(os.path.join(out, pic.name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    print("wrote %d pictures to %s" % (len(makers), out))


def place(pic, x, y, w=None, h=None, rot=0, mirror=False):
    """The picture's body as a group drawn at (x, y) on its reference point, sized to w x h."""
    sx = (w / pic.w) if w else 1
    sy = (h / pic.h) if h else 1
    if mirror:
        sx = -sx
    ox, oy = pic.origin or (0, 0)
    return '<g transform="translate(%s,%s) rotate(%s) scale(%s,%s) translate(%s,%s)">%s</g>' % (
        f(x), f(y), f(rot), f(sx), f(sy), f(-ox), f(-oy), "".join(pic.body))


def mockups(pics, out):
    """A few screens of the levels, as a player would see them, for looking at the art."""
    os.makedirs(out, exist_ok=True)

    def scene(name, cx, items, hud=True, bg=None, k=0.95, fin_panel=False):
        defs = "".join(d for p in pics.values() for d in p.defs)
        wx = -(cx - 200)
        g = []
        b = pics[bg]
        g.append('<g transform="translate(%s,0)">' % f(wx))
        g.append(place(b, (cx - 250) * k, 0))
        for it in items:
            g.append(place(pics[it[0]], *it[1:]))
        g.append("</g>")
        if hud:
            g.append(place(pics["gazBtn"], 720, 424))
            g.append(place(pics["tormBtn"], 570, 424))
            if "MenuBt" in pics:
                g.append(place(pics["MenuBt"], 70, 426, 140, 50))
            g.append(place(pics["RestartBt2"], 175, 426, 44, 44))
            g.append('<g opacity="0.8">' + place(pics["InfoBlock"], 352, 426, 280, 48) + "</g>")
            g.append('<g opacity="0.8">' + place(pics["SoundBtn1"], 750, 40) + "</g>")
            g.append('<g opacity="0.3">' + place(pics["PauseBt"], 760, 100) + "</g>")
        if fin_panel:
            g.append(place(pics["FinMesImg2"], 400, 80))
            g.append('<g opacity="0.8">' + place(pics["InfoBlock"], 400, 250, 320, 210) + "</g>")
            if "MenuBt" in pics:
                g.append(place(pics["MenuBt"], 400, 410, 140, 50))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="450" viewBox="0 0 800 450">'
               '<defs>%s</defs>%s</svg>' % (defs, "".join(g)))
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(svg)

    def plank_item(x, y, w, r, h=10, pic="DskImg"):
        cx = x + w / 2 - 2 * math.sin(r)
        cy = y + 2 + 0
        return (pic, x + w / 2, y + 2, w, h, math.degrees(r))

    scene("level1_start", 200, [("Tee1Img", 200 * 0.1 + 2000, 260, 120, 144), ("Level1__Cloud", 300, 40, 180, 84),
                                ("Level1__Land1", 0, 390), ("BarierImg", 0, 356, 10, 90)], bg="Level1__Background1")
    scene("level1_ridge", 900, [("Tee1Img", 900 * 0.1 + 2000, 260, 120, 144), ("Level1__Land1", 0, 390),
                                plank_item(400, 358, 600, -0.14), plank_item(1000, 358, 600, 0.14),
                                ("BarierImg", 1000, 358, 20, 90), ("BochkaImg", 1180, 365, 50, 50, 30),
                                ("BochkaImg", 1260, 365, 50, 50, 110), ("KorobkaImg", 860, 300, 50, 50, 5)],
          bg="Level1__Background1")
    scene("level1_finish", 2950, [("Tee1Img", 2950 * 0.1 + 2000, 260, 120, 144), ("Level1__Land1", 0, 390),
                                  ("FinImg", 3050, 365), ("KorobkaImg", 2900, 365, 50, 50),
                                  ("KorobkaImg", 3190, 420, 50, 50, 20)], bg="Level1__Background1", hud=False,
          fin_panel=True)
    scene("level2_start", 250, [("Level2__Land1", 0, 390, 3900, 80), ("BarierImg", 6, 270, 18, 250),
                                plank_item(6, 187, 400, 0), plank_item(400, 200, 500, 0.05),
                                plank_item(900, 296, 840, 0.2), ("BarierImg", 902, 300, 30, 180),
                                ("BochkaImg", 900, 160, 100, 100, 40)], bg="Level2__Background1", k=0.92)
    scene("level2_kicker", 3250, [("Level2__Land1", 0, 390, 3900, 80), plank_item(3200, 360, 140, -0.4, 6)],
          bg="Level2__Background1", k=0.92)
    stones = []
    for i in range(10):
        stones.append(("Kam1Img", 2000 + 300 * i + 150, 390 - (5 + i) / 2, 30 + i, 5 + i * 1.5, 0, i % 2 == 1))
    scene("level3_mill", 1150, [("Tree2Img", 120 + 1150 * 0.2, 226), ("Tree3Img", 1800 + 1150 * 0.2, 290),
                                ("MelnOsnImg", 1200, 264), ("Level3__Land", 0, 390), ("MelnVertImg", 1200, 170, None, None, 20)],
          bg="Level3__Background1", k=0.86)
    scene("level3_stones", 2300, [("Tree3Img", 1800 + 2300 * 0.2, 290), ("Tree3Img", 2200 + 2300 * 0.2, 290),
                                  ("Level3__Land", 0, 390)] + stones + [("Chest1Img", 2150, 370, 51.2, 38.4),
                                                                         ("Chest3Img", 2420, 354),
                                                                         ("ChestDesImg", 2300, 390),
                                                                         ("Coin1Img", 2250, 330), ("Coin3Img", 2300, 330),
                                                                         ("Coin3_3Img", 2360, 330)],
          bg="Level3__Background1", k=0.86)
    scene("level3_end", 5800, [("Level3__Land", 0, 390), ("FinImg", 5850, 365), ("BarierImg", 0, 356, 10, 90)],
          bg="Level3__Background1", k=0.86)
    x = 1000
    scene("roadpieces", 1300, [("Level1__Land1", 0, 390),
                               ("Dsk1Img", x, 375, 550, 12, math.degrees(-0.12)),
                               ("Dsk1Img", x + 500, 364, 450, 10, math.degrees(0.1)), ("BarierImg", x + 274, 370, 16, 60),
                               ("NerovnImg", 1750, 384), ("SnowK1", 1900, 390, 120, 40), ("SnowK3", 1990, 390, 200, 34, 0, True)],
          bg="Level1__Background1")
    x = 1300
    scene("springboard", 1300, [("Level1__Land1", 0, 390),
                                ("Dsk1Img", x, 370, 350, 10, math.degrees(-0.14)),
                                ("Dsk1Img", x + 384, 364, 350, 8, math.degrees(0.13)),
                                ("Tramp2Img", x + 210, 370, 462 * 1.6, 36 * 1.6),
                                ("Spd20NerovImg", 1150, 254, 66, 136.2), ("FireImg1", 1200, 300, 40, 24, -90),
                                ("FireImg1", 1215, 290, 24, 14, -70)], bg="Level1__Background1")
    x = 1540
    scene("garage", 1500, [("Level1__Land1", 0, 390), ("Dsk1Img", x, 389, 440, 10),
                           ("garageDskImg", x + 190, 284, 24, 180), ("_GarageImg", x - 230, 110)],
          bg="Level1__Background1")


def main(argv):
    out = "assets/images"
    mock = None
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    if "--mockups" in argv:
        mock = argv[argv.index("--mockups") + 1]
    pics = build()
    os.makedirs(out, exist_ok=True)
    for name, pic in pics.items():
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(pic.svg())
    if mock:
        mockups(pics, mock)
    print("wrote %d pictures to %s" % (len(pics), out))


if __name__ == "__main__":
    main(sys.argv[1:])
