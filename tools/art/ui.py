#!/usr/bin/python3
"""Writes the menu, shop, tuning and dialog pictures of the library as SVGs.

Only what the game's SVG loader understands: plain shapes, solid or gradient fills, opacity,
groups with transforms. Words on pictures are glyph outlines (svgtext).
usage: tools/art/ui.py [OUT_DIR]   (default assets/images)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgtext import text_path, text_width  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "images")


# ---------- small helpers ----------

def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc([a[i] + (b[i] - a[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, "#FFFFFF", t)


def dark(c, t):
    return mix(c, "#000000", t)


class Svg:
    def __init__(self, w, h, origin=None):
        self.w, self.h, self.origin = w, h, origin
        self.defs, self.body, self._n = [], [], 0

    def gid(self):
        self._n += 1
        return "g%d" % self._n

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.gid()
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in [(st + (1,))[:3] if len(st) == 2 else st for st in stops])
        self.defs.append('<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
                         % (i, f(x1 * 100), f(y1 * 100), f(x2 * 100), f(y2 * 100), s))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        i = self.gid()
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in [(st + (1,))[:3] if len(st) == 2 else st for st in stops])
        self.defs.append('<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">%s</radialGradient>'
                         % (i, f(cx * 100), f(cy * 100), f(r * 100), s))
        return "url(#%s)" % i

    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, fill, rx=0, extra=""):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>'
                 % (f(x), f(y), f(w), f(h), f(rx), fill, extra))

    def circle(self, cx, cy, r, fill, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx), f(cy), f(r), fill, extra))

    def ellipse(self, cx, cy, rx, ry, fill, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
                 % (f(cx), f(cy), f(rx), f(ry), fill, extra))

    def path(self, d, fill, extra=""):
        self.add('<path d="%s" fill="%s" %s/>' % (d, fill, extra))

    def poly(self, pts, fill, extra=""):
        self.add('<polygon points="%s" fill="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), fill, extra))

    def line(self, x1, y1, x2, y2, stroke, width, extra=""):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
                 'stroke-linecap="round" %s/>' % (f(x1), f(y1), f(x2), f(y2), stroke, f(width), extra))

    def text(self, s, size, x, y, fill="#FFFFFF", outline=None, ow=3, anchor="middle", extra=""):
        d = text_path(s, size, x, y, anchor)
        if outline:
            self.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                     % (d, outline, outline, f(ow)))
        self.path(d, fill, extra)

    def save(self, name):
        o = ""
        if self.origin:
            o = ' data-ox="%s" data-oy="%s"' % (f(self.origin[0]), f(self.origin[1]))
        s = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>\n'
             % (self.w, self.h, self.w, self.h, o))
        if self.defs:
            s += "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n"
        s += "\n".join(self.body) + "\n</svg>\n"
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(s)
        written.append((name, self.w, self.h, self.origin))


written = []


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        step = 2 * math.pi / teeth
        for da, r in ((0, r_in), (step * 0.15, r_out), (step * 0.45, r_out), (step * 0.6, r_in)):
            pts.append((cx + r * math.cos(a0 + da), cy + r * math.sin(a0 + da)))
    return pts


# ---------- glossy buttons ----------

STATES = {"": (0, 0), "_over": (0.18, 0), "_down": (-0.18, 1)}


def glossy(svg, x, y, w, h, base, r=None, state=""):
    """A rounded glossy body with outline, shadow and highlight; returns the label's y shift."""
    t, push = STATES[state]
    c = light(base, t) if t >= 0 else dark(base, -t)
    r = h * 0.32 if r is None else r
    svg.rect(x + 1, y + 3, w - 2, h - 3, "#000000", r, 'opacity="0.25"')
    body_h = h - 3
    y += push
    svg.rect(x, y, w, body_h, dark(c, 0.55), r)
    svg.rect(x + 2.5, y + 2.5, w - 5, body_h - 5,
             svg.lin([(0, light(c, 0.35)), (0.5, c), (1, dark(c, 0.25))]), r - 2)
    gl = 0.75 if state != "_down" else 0.35
    svg.rect(x + 6, y + 4.5, w - 12, body_h * 0.42, svg.lin([(0, "#FFFFFF", gl), (1, "#FFFFFF", 0.08)]),
             min(r - 3, body_h * 0.21))
    svg.ellipse(x + w * 0.5, y + body_h - 5, w * 0.36, 2.2, "#FFFFFF", 'opacity="0.22"')
    return push


def label_button(name, w, h, base, label, size, icon=None, states=True, label_dx=0):
    for st in (STATES if states else {"": 0}):
        s = Svg(w, h, (w / 2, h / 2))
        push = glossy(s, 0, 0, w, h, base, state=st)
        dx = label_dx
        if icon:
            icon(s, push)
        s.text(label, size, w / 2 + dx, (h - 3) / 2 + size * 0.36 + push, "#FFFFFF", dark(base, 0.6), size * 0.16)
        s.save(name + st)


def car_icon(s, cx, cy, k, body="#FFFFFF", line="#1B3A66"):
    g = '<g transform="translate(%s,%s) scale(%s)">' % (f(cx), f(cy), f(k))
    s.add(g)
    s.path("M-20,4 L-20,-3 Q-19,-6 -14,-7 L-9,-7 L-4,-14 Q-2,-16 2,-16 L9,-16 Q12,-16 14,-12 L17,-7 "
           "Q21,-6 21,-2 L21,4 Z", body, 'stroke="%s" stroke-width="2.2" stroke-linejoin="round"' % line)
    s.path("M-6,-8 L-2,-13.5 L4,-13.5 L4,-8 Z M6,-8 L6,-13.5 L9,-13.5 Q11,-13.5 12,-11 L13.5,-8 Z", "#8FD3FF")
    for wx in (-11, 12):
        s.circle(wx, 4, 5.5, "#2B2B2B", 'stroke="%s" stroke-width="1.5"' % line)
        s.circle(wx, 4, 2.3, "#D8DDE3")
    s.add("</g>")


def coin_icon(s, cx, cy, r):
    s.circle(cx, cy, r, "#A86A00")
    s.circle(cx, cy, r * 0.86, s.rad([(0, "#FFF3A0"), (0.6, "#FFC928"), (1, "#E89A00")], 0.4, 0.35, 0.7))
    s.circle(cx, cy, r * 0.62, "none", 'stroke="#B87800" stroke-width="%s"' % f(r * 0.1))
    s.poly(star(cx, cy, r * 0.45, r * 0.19), "#FFF6C4", 'stroke="#B87800" stroke-width="%s"' % f(r * 0.06))


def wrench_icon(s, cx, cy, k, rot=-45, col="#FFFFFF", line="#3A2A00"):
    s.add('<g transform="translate(%s,%s) rotate(%s) scale(%s)">' % (f(cx), f(cy), f(rot), f(k)))
    s.path("M-3,-6 L3,-6 L3,12 Q3,15 0,15 Q-3,15 -3,12 Z "
           "M-8,-13 Q-8,-6 -3,-5 L3,-5 Q8,-6 8,-13 L4,-16 L4,-10 L-4,-10 L-4,-16 Z",
           col, 'stroke="%s" stroke-width="1.8" stroke-linejoin="round"' % line)
    s.add("</g>")


# ---------- main menu ----------

def tree(s, x, y, k, c="#3E9B2F"):
    s.rect(x - 2.5 * k, y - 10 * k, 5 * k, 12 * k, "#7A4B25")
    s.circle(x, y - 20 * k, 12 * k, dark(c, 0.15))
    s.circle(x - 6 * k, y - 15 * k, 8 * k, c)
    s.circle(x + 6 * k, y - 16 * k, 8 * k, light(c, 0.12))
    s.circle(x - 2 * k, y - 25 * k, 7 * k, light(c, 0.22))


def cloud(s, x, y, k, op=0.95):
    s.add('<g transform="translate(%s,%s) scale(%s)" opacity="%s">' % (f(x), f(y), f(k), f(op)))
    s.ellipse(0, 6, 44, 12, "#DCEFFA")
    s.circle(-20, 0, 16, "#FFFFFF")
    s.circle(2, -8, 22, "#FFFFFF")
    s.circle(24, 0, 15, "#FFFFFF")
    s.ellipse(0, 6, 42, 10, "#FFFFFF")
    s.add("</g>")


def hills(s, y0, amp, waves, phase, fill, bottom=450, w=800):
    pts = ["M0,%s" % f(bottom)]
    for i in range(0, 81):
        x = w * i / 80
        y = y0 - amp * (0.6 * math.sin(x / w * waves * 2 * math.pi + phase)
                        + 0.4 * math.sin(x / w * waves * 4.3 * math.pi + phase * 2.1))
        pts.append("L%s,%s" % (f(x), f(y)))
    pts.append("L%s,%s Z" % (f(w), f(bottom)))
    s.path(" ".join(pts), fill)


def menu_background():
    s = Svg(800, 450)
    s.rect(0, 0, 800, 450, s.lin([(0, "#3FB4EC"), (0.55, "#A8E2FA"), (0.75, "#E4F7FF")]))
    # sun in the corner, clear of the hint line
    s.circle(40, 34, 70, s.rad([(0, "#FFF6B0", 0.9), (0.5, "#FFE680", 0.35), (1, "#FFE680", 0)]))
    s.circle(40, 34, 28, s.rad([(0, "#FFFBD8"), (0.7, "#FFE14D"), (1, "#FFC93A")]))
    for x, y, k in ((300, 30, 0.7), (560, 24, 0.55), (150, 180, 0.8), (470, 175, 0.65), (700, 190, 0.9)):
        cloud(s, x, y, k)
    hills(s, 235, 18, 1.6, 0.6, "#9ED98A")
    hills(s, 262, 16, 2.3, 2.0, "#74C451")
    # farm house and trees on the far hill
    hx, hy = 262, 250
    s.rect(hx - 22, hy - 26, 44, 26, "#FFF1D6", 0, 'stroke="#9C6B3C" stroke-width="1.5"')
    s.poly([(hx - 28, hy - 25), (hx, hy - 46), (hx + 28, hy - 25)], "#E0493A", 'stroke="#9A2A20" stroke-width="1.5"')
    s.rect(hx - 6, hy - 15, 10, 15, "#9C6B3C")
    s.rect(hx + 9, hy - 20, 9, 8, "#8FD3FF", 0, 'stroke="#9C6B3C" stroke-width="1"')
    for x, y, k in ((40, 262, 1.1), (205, 255, 0.9), (330, 258, 0.8), (520, 250, 0.95), (610, 262, 1.2),
                    (770, 258, 1.0)):
        tree(s, x, y, k)
    hills(s, 300, 8, 1.2, 4.0, "#5DB33C")
    # verge with a little fence
    s.rect(0, 304, 800, 16, "#4FA331")
    for x in range(8, 800, 34):
        s.rect(x, 292, 4, 20, "#F4E2C0", 1, 'stroke="#A07A48" stroke-width="1"')
    s.rect(0, 297, 800, 3, "#F4E2C0")
    s.rect(0, 305, 800, 3, "#F4E2C0")
    # the road the preview car stands on
    s.rect(0, 318, 800, 64, s.lin([(0, "#7D828C"), (1, "#5C616A")]))
    s.rect(0, 318, 800, 4, "#D7DADF")
    for x in range(0, 800, 40):
        s.rect(x, 318, 20, 4, "#E2493B")
    s.rect(0, 378, 800, 4, "#D7DADF")
    for x in range(12, 800, 70):
        s.rect(x, 349, 36, 4, "#F7F3E6", 2)
    s.rect(0, 382, 800, 8, "#4FA331")
    # bottom strip: tabs, photo button and the purse
    s.rect(0, 388, 800, 62, s.lin([(0, "#FFF6DE"), (1, "#F2DDAE")]))
    s.rect(0, 388, 800, 3, "#C9A469")
    s.rect(0, 391, 800, 2, "#FFFFFF", 0, 'opacity="0.8"')
    s.rect(600, 394, 196, 52, "#FFFFFF", 10, 'opacity="0.55" stroke="#D9BB84" stroke-width="1.5"')
    coin_icon(s, 781, 426, 11)
    # backing of the hint line
    s.rect(70, 40, 660, 46, "#FFFFFF", 14, 'opacity="0.6" stroke="#FFFFFF" stroke-width="2"')
    s.save("Drovetta__Background")


def start_button():
    def arrow(s, push):
        pass
    label_button("StartBtn4", 180, 70, "#F28A12", "СТАРТ", 32)


def choose_car_button():
    for st in STATES:
        s = Svg(180, 70, (90, 35))
        push = glossy(s, 0, 0, 180, 70, "#2F8FE0", state=st)
        car_icon(s, 34, 38 + push, 1.15)
        s.text("ВЫБОР", 19, 112, 31 + push, "#FFFFFF", "#14406E", 3)
        s.text("АВТО", 19, 112, 53 + push, "#FFFFFF", "#14406E", 3)
        s.save("Btn2ViborAvto" + st)


def level_tile():
    # the level title is a text field over it: keep the face light
    s = Svg(140, 60, (70, 30))
    s.rect(1, 3, 138, 57, "#000000", 14, 'opacity="0.2"')
    s.rect(0, 0, 138, 56, "#2C6FB8", 14)
    s.rect(2.5, 2.5, 133, 51, s.lin([(0, "#FFFFFF"), (0.6, "#EAF5FF"), (1, "#C9E3FA")]), 12)
    s.rect(6, 4.5, 126, 20, s.lin([(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0.1)]), 9)
    s.save("BtnUpImg")


def tab(name, base, face):
    # drawn small: the menu stretches it 2.3 x 1.3 (tabs) and 2 x 1.3 (photo button)
    s = Svg(80, 30, (40, 15))
    s.rect(0.5, 1.5, 79, 28.5, "#000000", 7, 'opacity="0.2"')
    s.rect(0, 0, 80, 28, dark(base, 0.45), 7)
    s.rect(1.3, 1.3, 77.4, 25.4, s.lin([(0, light(face, 0.55)), (0.55, face), (1, dark(face, 0.12))]), 6)
    s.rect(3, 2.3, 74, 10, s.lin([(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0.15)]), 4.5)
    s.save(name)


def credits_button():
    for st in STATES:
        s = Svg(110, 30, (55, 15))
        push = glossy(s, 0, 0, 110, 30, "#8A52D6", r=12, state=st)
        s.text("СОЗДАТЕЛИ", 13, 55, 18.5 + push, "#FFFFFF", "#3C1A6E", 2.4)
        s.save("SozdBtn" + st)


# ---------- exit dialog ----------

def exit_background():
    s = Svg(800, 450)
    s.rect(0, 0, 800, 450, "#0B1E33", 0, 'opacity="0.55"')
    s.rect(124, 86, 556, 290, "#000000", 26, 'opacity="0.3"')
    s.rect(120, 80, 560, 290, "#C66A10", 26)
    s.rect(125, 85, 550, 280, s.lin([(0, "#FFFBEA"), (1, "#FFE7B0")]), 22)
    s.rect(135, 92, 530, 60, s.lin([(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)]), 18)
    s.text("Выйти из игры?", 38, 400, 200, "#7A3A00", "#FFFFFF", 6)
    car_icon(s, 400, 130, 1.3, "#F28A12", "#7A3A00")
    s.save("GameExit__Background")


def exit_buttons():
    label_button("BtExit1", 180, 70, "#E0402E", "ВЫХОД", 28)
    label_button("BtMenu1", 180, 70, "#3DAA2E", "НАЗАД", 28)


# ---------- advert ----------

def banner():
    s = Svg(320, 50)
    s.rect(0, 0, 320, 50, s.lin([(0, "#FFD54A"), (1, "#FF8A1F")], 0, 0, 1, 0))
    s.rect(0, 0, 320, 22, "#FFFFFF", 0, 'opacity="0.25"')
    s.rect(0, 38, 320, 12, "#5C616A")
    for x in range(4, 320, 28):
        s.rect(x, 43, 14, 2, "#F7F3E6")
    s.rect(0, 36, 320, 3, "#4FA331")
    car_icon(s, 34, 31, 1.25, "#E0402E", "#5A1A10")
    s.text("DROVETTA", 22, 66, 24, "#FFFFFF", "#A8420A", 4, "start")
    s.text("19 машин, 20 уровней", 11, 67, 35, "#5A2A00", None, 0, "start")
    glossy(s, 236, 8, 78, 28, "#3DAA2E", r=11)
    s.text("ИГРАТЬ", 13, 275, 26, "#FFFFFF", "#1C5A12", 2.4)
    s.rect(0.5, 0.5, 319, 49, "none", 0, 'stroke="#A8420A" stroke-width="1"')
    s.save("ReklamaBanner")


# ---------- car shop ----------

def shop_background():
    s = Svg(800, 450)
    s.rect(0, 0, 800, 450, s.lin([(0, "#CDEBFF"), (0.75, "#EAF6FF")]))
    for x in range(0, 800, 80):
        s.rect(x, 0, 40, 340, "#FFFFFF", 0, 'opacity="0.18"')
    # two display shelves for the car rows
    for y in (14, 124):
        s.rect(8, y, 784, 110, "#FFFFFF", 16, 'opacity="0.45" stroke="#FFFFFF" stroke-width="2"')
        s.rect(8, y + 104, 784, 8, s.lin([(0, "#D49A5A"), (1, "#9C6430")]), 3)
    # description and price board
    s.rect(62, 246, 676, 92, "#9C6430", 14)
    s.rect(66, 250, 668, 84, s.lin([(0, "#FFFDF3"), (1, "#FFF1CC")]), 11)
    # showroom floor
    s.rect(0, 340, 800, 110, s.lin([(0, "#EDE6D6"), (1, "#CFC3A8")]))
    s.rect(0, 340, 800, 3, "#B8A98A")
    for i in range(0, 17):
        x0 = i * 50
        s.line(x0, 343, 400 + (x0 - 400) * 1.5, 450, "#BFB296", 1)
    for y in (366, 400, 440):
        s.rect(0, y, 800, 1, "#BFB296")
    s.rect(282, 378, 306, 56, "#FFFFFF", 12, 'opacity="0.75" stroke="#B8A98A" stroke-width="1.5"')
    coin_icon(s, 568, 406, 11)
    s.save("MenuCars__Background")


def shop_buttons():
    label_button("MenuBt", 140, 50, "#7B55D6", "МЕНЮ", 22)

    for st in STATES:
        s = Svg(180, 70, (90, 35))
        push = glossy(s, 0, 0, 180, 70, "#3DAA2E", state=st)
        s.path("M22,36 L32,47 L50,24", "none",
               'stroke="#1C5A12" stroke-width="9" stroke-linecap="round" stroke-linejoin="round" '
               'transform="translate(0,%s)"' % f(push))
        s.path("M22,36 L32,47 L50,24", "none",
               'stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" '
               'transform="translate(0,%s)"' % f(push))
        s.text("ВЫБРАТЬ", 21, 114, 42 + push, "#FFFFFF", "#1C5A12", 3.5)
        s.save("BtnViborAvto" + st)

    for st in STATES:
        s = Svg(180, 70, (90, 35))
        push = glossy(s, 0, 0, 180, 70, "#F2A312", state=st)
        coin_icon(s, 34, 34 + push, 17)
        s.text("КУПИТЬ", 25, 110, 43 + push, "#FFFFFF", "#7A4A00", 3.5)
        s.save("BuyBtn2" + st)

    for st in STATES:
        s = Svg(160, 50, (80, 25))
        push = glossy(s, 0, 0, 160, 50, "#E0542E", state=st)
        wrench_icon(s, 24, 24 + push, 1.05)
        s.text("ТЮНИНГ", 21, 92, 31 + push, "#FFFFFF", "#6E1E08", 3.2)
        s.save("BtnTun_1" + st)


def marks():
    s = Svg(36, 36)
    s.circle(18, 19, 16, "#000000", 'opacity="0.2"')
    s.circle(18, 18, 16, "#1E7A12")
    s.circle(18, 18, 14, s.rad([(0, "#8BEA5E"), (1, "#3DAA2E")], 0.4, 0.3, 0.75))
    s.ellipse(18, 11, 9, 4.5, "#FFFFFF", 'opacity="0.45"')
    s.path("M10,18.5 L15.5,24.5 L26,12", "none",
           'stroke="#FFFFFF" stroke-width="4.2" stroke-linecap="round" stroke-linejoin="round"')
    s.save("GalImg")

    s = Svg(72, 72)
    s.circle(36, 38, 34, "#000000", 'opacity="0.2"')
    coin_icon(s, 36, 36, 34)
    s.ellipse(28, 20, 14, 6, "#FFFFFF", 'opacity="0.4" transform="rotate(-25 28 20)"')
    s.save("Coin2Img")


# ---------- tuning panel ----------

def tuning_background():
    s = Svg(800, 450)
    s.rect(0, 0, 800, 450, s.lin([(0, "#FFEFD0"), (1, "#F4D39A")]))
    for y in range(14, 380, 22):
        for x in range(14 + (y // 22 % 2) * 11, 800, 22):
            s.circle(x, y, 1.6, "#D9B16C", 'opacity="0.55"')
    # title plate
    s.rect(262, 16, 276, 62, "#A0400E", 18)
    s.rect(266, 20, 268, 54, s.lin([(0, "#FF9A4A"), (1, "#E0542E")]), 15)
    s.rect(272, 23, 256, 20, s.lin([(0, "#FFFFFF", 0.7), (1, "#FFFFFF", 0.05)]), 10)
    s.text("ТЮНИНГ", 34, 400, 59, "#FFFFFF", "#6E1E08", 5)
    wrench_icon(s, 232, 47, 1.5, -30, "#C9D1DA", "#4A5260")
    wrench_icon(s, 568, 47, 1.5, 30, "#C9D1DA", "#4A5260")
    # info board: the stage, the offer and the price are written here, the part picture sits at the right
    s.rect(98, 92, 692, 168, "#A0400E", 16)
    s.rect(102, 96, 684, 160, s.lin([(0, "#FFFFFF"), (1, "#FFF6E2")]), 13)
    # backing of the part picture (80 x 80 at (700, 150)), inside the board's border
    s.rect(696, 146, 88, 88, "#F6E4C0", 12, 'opacity="0.9"')
    # workbench floor
    s.rect(0, 380, 800, 70, s.lin([(0, "#B07A44"), (1, "#7E5028")]))
    s.rect(0, 380, 800, 4, "#D9A86C")
    for x in range(0, 800, 100):
        s.rect(x, 384, 2, 66, "#6E4420", 0, 'opacity="0.5"')
    s.rect(292, 394, 312, 52, "#FFFFFF", 12, 'opacity="0.8" stroke="#D9A86C" stroke-width="1.5"')
    s.save("CarTuning__tImg")


def tuning_buy_button():
    for st in STATES:
        s = Svg(362, 73, (181, 36.5))
        push = glossy(s, 0, 0, 362, 73, "#3DAA2E", state=st)
        wrench_icon(s, 42, 35 + push, 1.4)
        s.text("КУПИТЬ УЛУЧШЕНИЕ", 24, 204, 44 + push, "#FFFFFF", "#1C5A12", 3.8)
        s.save("BuyTuneBtn" + st)


def part_frame(s):
    s.rect(2, 3, 76, 76, "#000000", 14, 'opacity="0.18"')
    s.rect(0, 0, 76, 76, "#6E86A8", 14)
    s.rect(2, 2, 72, 72, s.rad([(0, "#FFFFFF"), (1, "#D9E6F5")], 0.5, 0.35, 0.75), 12)


def parts():
    # engine block
    s = Svg(80, 80)
    part_frame(s)
    for i, x in enumerate((18, 30, 42, 54)):
        s.rect(x, 14, 9, 16, "#9AA4B0", 2, 'stroke="#3E4652" stroke-width="1.5"')
        s.rect(x - 1, 12, 11, 4, "#E0402E", 1.5)
    s.rect(12, 28, 54, 30, s.lin([(0, "#C4CCD6"), (1, "#7E8896")]), 5, 'stroke="#3E4652" stroke-width="2"')
    for y in (35, 42, 49):
        s.rect(16, y, 46, 2.5, "#5E6874", 1)
    s.rect(4, 36, 9, 14, "#7E8896", 2, 'stroke="#3E4652" stroke-width="1.5"')
    s.circle(66, 52, 9, "#4A5260", 'stroke="#2A3038" stroke-width="1.5"')
    s.circle(66, 52, 3.5, "#C4CCD6")
    s.save("tunDvigImg")

    # four-wheel drive: two gears on one shaft
    s = Svg(80, 80)
    part_frame(s)
    s.rect(8, 50, 64, 6, "#5E6874", 3)
    for cx in (16, 64):
        s.circle(cx, 53, 9, "#2B2B2B")
        s.circle(cx, 53, 4, "#C4CCD6")
    s.poly(gear(30, 30, 16, 12, 10), "#F2A312", 'stroke="#7A4A00" stroke-width="1.5" stroke-linejoin="round"')
    s.circle(30, 30, 5, "#FFF3C4", 'stroke="#7A4A00" stroke-width="1.5"')
    s.poly(gear(52, 36, 12, 9, 8), "#9AA4B0", 'stroke="#3E4652" stroke-width="1.5" stroke-linejoin="round"')
    s.circle(52, 36, 4, "#E6EBF0", 'stroke="#3E4652" stroke-width="1.5"')
    s.save("tunPrivodImg")

    # speedometer
    s = Svg(80, 80)
    part_frame(s)
    s.circle(38, 42, 30, "#2A3038")
    s.circle(38, 42, 26, s.rad([(0, "#FFFFFF"), (1, "#E6EBF0")]))
    for i in range(11):
        a = math.radians(150 + i * 24)
        c = "#3DAA2E" if i < 5 else ("#F2A312" if i < 8 else "#E0402E")
        s.line(38 + 19 * math.cos(a), 42 + 19 * math.sin(a), 38 + 24 * math.cos(a), 42 + 24 * math.sin(a), c, 3)
    a = math.radians(150 + 8.6 * 24)
    s.line(38, 42, 38 + 20 * math.cos(a), 42 + 20 * math.sin(a), "#E0402E", 3.5)
    s.circle(38, 42, 4.5, "#2A3038")
    s.rect(30, 54, 16, 7, "#2A3038", 2)
    s.save("tunSpeedImg")

    # lighter: a weight with an arrow down
    s = Svg(80, 80)
    part_frame(s)
    s.path("M22,28 L48,28 L56,66 L14,66 Z", s.lin([(0, "#7E8896"), (1, "#3E4652")]),
           'stroke="#2A3038" stroke-width="2" stroke-linejoin="round"')
    s.path("M27,28 Q27,12 35,12 Q43,12 43,28", "none", 'stroke="#3E4652" stroke-width="5"')
    s.text("кг", 17, 35, 56, "#FFFFFF")
    s.poly([(60, 16), (70, 16), (70, 38), (76, 38), (65, 52), (54, 38), (60, 38)], "#3DAA2E",
           'stroke="#1C5A12" stroke-width="1.5" stroke-linejoin="round"')
    s.save("tunMassaImg")

    # tyre and rim
    s = Svg(80, 80)
    part_frame(s)
    s.circle(38, 38, 30, "#232323")
    for i in range(16):
        a = math.radians(i * 22.5)
        s.line(38 + 26 * math.cos(a), 38 + 26 * math.sin(a), 38 + 30 * math.cos(a), 38 + 30 * math.sin(a),
               "#4A4A4A", 3)
    s.circle(38, 38, 17, s.rad([(0, "#FFFFFF"), (1, "#9AA4B0")], 0.4, 0.35, 0.7), 'stroke="#5E6874" stroke-width="2"')
    for i in range(5):
        a = math.radians(-90 + i * 72)
        s.line(38, 38, 38 + 13 * math.cos(a), 38 + 13 * math.sin(a), "#5E6874", 3.5)
    s.circle(38, 38, 4.5, "#E0402E")
    s.save("tunKolesoImg")

    # nitrous bottle
    s = Svg(80, 80)
    part_frame(s)
    s.rect(30, 8, 16, 8, "#9AA4B0", 2, 'stroke="#3E4652" stroke-width="1.5"')
    s.rect(20, 6, 36, 5, "#E0402E", 2)
    s.rect(22, 16, 32, 56, s.lin([(0, "#1F5FBF"), (0.4, "#5AA8FF"), (1, "#164A96")], 0, 0, 1, 0), 10,
           'stroke="#0E2E60" stroke-width="2"')
    s.rect(22, 34, 32, 20, "#FFFFFF", 0, 'opacity="0.9"')
    s.text("N2O", 13, 38, 49, "#164A96")
    s.poly([(60, 30), (70, 42), (64, 42), (72, 58), (58, 44), (64, 44)], "#FFC928",
           'stroke="#B87800" stroke-width="1.2" stroke-linejoin="round"')
    s.save("tunNitroImg")

    # armour shield
    s = Svg(80, 80)
    part_frame(s)
    s.path("M38,8 L64,16 Q64,52 38,70 Q12,52 12,16 Z", s.lin([(0, "#E6EBF0"), (1, "#7E8896")], 0, 0, 1, 1),
           'stroke="#3E4652" stroke-width="2.5" stroke-linejoin="round"')
    s.path("M38,15 L57,21 Q57,49 38,62 Z", "#FFFFFF", 'opacity="0.35"')
    for x, y in ((22, 22), (54, 22), (24, 46), (52, 46), (38, 60)):
        s.circle(x, y, 2.5, "#5E6874")
    s.poly(star(38, 36, 11, 4.6), "#E0402E", 'stroke="#7A1A10" stroke-width="1.2"')
    s.save("tunProchnImg")

    # New Year gift
    s = Svg(80, 80)
    part_frame(s)
    s.rect(12, 34, 52, 36, s.lin([(0, "#FF5A4A"), (1, "#C41E1E")]), 3, 'stroke="#7A0E0E" stroke-width="2"')
    s.rect(9, 24, 58, 12, "#E0402E", 3, 'stroke="#7A0E0E" stroke-width="2"')
    s.rect(33, 24, 10, 46, "#FFC928", 0, 'stroke="#B87800" stroke-width="1"')
    s.rect(9, 28, 58, 4, "#FFC928")
    s.path("M38,24 Q24,6 18,16 Q16,24 38,24 Z M38,24 Q52,6 58,16 Q60,24 38,24 Z", "#FFC928",
           'stroke="#B87800" stroke-width="1.5" stroke-linejoin="round"')
    s.circle(38, 23, 4, "#FFE27A", 'stroke="#B87800" stroke-width="1.2"')
    for x, y in ((20, 48), (54, 60), (24, 62), (52, 44)):
        s.poly(star(x, y, 3.5, 1.4), "#FFFFFF", 'opacity="0.8"')
    s.save("GiftImg")


def main():
    os.makedirs(OUT, exist_ok=True)
    menu_background()
    start_button()
    choose_car_button()
    level_tile()
    tab("Btn2UpImg", "#2C6FB8", "#CFE8FF")
    tab("Btn2DownImg", "#C66A10", "#FFD98A")
    credits_button()
    exit_background()
    exit_buttons()
    banner()
    shop_background()
    shop_buttons()
    marks()
    tuning_background()
    tuning_buy_button()
    parts()
    for name, w, h, o in written:
        print("%-22s %4d x %-4d %s" % (name, w, h, "centre (%s, %s)" % (f(o[0]), f(o[1])) if o else "top-left"))


if __name__ == "__main__":
    main()
