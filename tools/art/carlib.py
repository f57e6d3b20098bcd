"""Drawing helpers for the car pictures: colours, gradients, body outlines with wheel arches, wheels, drivers.

Everything is drawn in coordinates centred on the picture's reference point (x right, y down);
Picture wraps that into an SVG whose width/height are the natural size in stage units.
Only shapes the game's SVG loader understands are used (no text, use, filters, masks or CSS).
"""
import math


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def shade(h, k):
    """k > 1 lightens towards white, k < 1 darkens towards black."""
    r = rgb(h)
    if k >= 1:
        t = k - 1
        return hexc(tuple(v + (255 - v) * t for v in r))
    return hexc(tuple(v * k for v in r))


def pc(v):
    # the game's SVG loader takes bounding-box gradient coordinates only as percentages
    return f(v * 100) + "%"


def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


class Picture:
    def __init__(self, name, w, h, ox=None, oy=None):
        self.name, self.w, self.h = name, w, h
        self.ox, self.oy = ox, oy          # None: reference point at top-left
        self.defs, self.parts = [], []
        self._n = 0

    # centre of drawing coordinates inside the picture
    @property
    def cx(self):
        return self.ox if self.ox is not None else 0

    @property
    def cy(self):
        return self.oy if self.oy is not None else 0

    def gid(self):
        self._n += 1
        return "%s_g%d" % (self.name, self._n)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.gid()
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            i, pc(x1), pc(y1), pc(x2), pc(y2), s))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        i = self.gid()
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a < 1 else "") for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>' % (
            i, pc(cx), pc(cy), pc(r), pc(cx if fx is None else fx), pc(cy if fy is None else fy), s))
        return "url(#%s)" % i

    def add(self, s):
        self.parts.append(s)

    def content(self):
        return '<g transform="translate(%s,%s)">%s</g>' % (f(self.cx), f(self.cy), "".join(self.parts))

    def svg(self):
        org = ""
        if self.ox is not None:
            org = ' data-ox="%s" data-oy="%s"' % (f(self.ox), f(self.oy))
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"%s>\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (f(self.w), f(self.h), f(self.w), f(self.h), org,
                                                 "\n".join(self.defs), self.content())


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def st(fill="none", stroke=None, sw=None, op=None, extra=""):
    a = 'fill="%s"' % fill
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw or 1))
    if op is not None:
        a += ' opacity="%s"' % f(op)
    return a + extra


def path(d, **k):
    return '<path d="%s" %s/>' % (d, st(**k))


def circle(x, y, r, **k):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(x), f(y), f(r), st(**k))


def ellipse(x, y, rx, ry, **k):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(x), f(y), f(rx), f(ry), st(**k))


def rect(x, y, w, h, rx=0, **k):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(rx), f(rx), st(**k))


def poly(pts, **k):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), st(**k))


def line(x1, y1, x2, y2, stroke="#000000", sw=1, op=None):
    o = (' opacity="%s"' % f(op)) if op is not None else ""
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
        f(x1), f(y1), f(x2), f(y2), stroke, f(sw), o)


def group(inner, transform=None, op=None):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if op is not None:
        a += ' opacity="%s"' % f(op)
    return "<g%s>%s</g>" % (a, "".join(inner) if isinstance(inner, list) else inner)


# ---------------------------------------------------------------- body outlines

def bottom_with_arches(fx, rx, yb, arches):
    """Path continuation along the bottom line y = yb from x = fx (front) to x = rx (rear), cutting arches.
    arches: (cx, cy, R) circles; the part of each above yb is cut out of the body."""
    d = ""
    for cx, cy, R in sorted(arches, key=lambda a: -a[0]):
        dy = yb - cy
        if dy >= R:
            continue
        hw = math.sqrt(R * R - dy * dy)
        large = 1 if dy > 0 else 0
        d += " L%s,%s A%s,%s 0 %d 0 %s,%s" % (f(cx + hw), f(yb), f(R), f(R), large, f(cx - hw), f(yb))
    d += " L%s,%s Z" % (f(rx), f(yb))
    return d


def well(cx, cy, R, yb):
    """The cut-out part of an arch circle above yb, as a closed shape (the dark wheel well)."""
    dy = yb - cy
    if dy >= R:
        return None
    hw = math.sqrt(R * R - dy * dy)
    large = 1 if dy > 0 else 0
    return "M%s,%s A%s,%s 0 %d 1 %s,%s Z" % (f(cx - hw), f(yb), f(R), f(R), large, f(cx + hw), f(yb))


def body(p, top, fx, rx, yb, arches, colour, outline=None, gloss=True, lw=2, wells=True, holes=()):
    """top: path from the rear-bottom point (rx, yb) over the roof to the front-bottom point (fx, yb)."""
    outline = outline or shade(colour, 0.35)
    for a in (arches if wells else []):
        w = well(a[0], a[1], a[2], yb)
        if w:
            p.add(path(w, fill=p.lin([(0, "#0d0d0d"), (1, "#3a3a3a")])))
    d = top + bottom_with_arches(fx, rx, yb, arches)
    fill = p.lin([(0, shade(colour, 1.3)), (0.3, colour), (0.85, shade(colour, 0.84)), (1, shade(colour, 0.66))]) \
        if gloss else colour
    # holes (see-through windows) are cut with the even-odd rule, the loader having no masks
    p.add(path(" ".join([d] + list(holes)), fill=fill, stroke=outline, sw=lw,
               extra=' fill-rule="evenodd"' if holes else ""))
    return d


def glass(p, d, see_through=False, tint="#9fd4f0"):
    """A window; see-through windows let the driver figure (drawn beneath the carcase) show."""
    if see_through:
        p.add(path(d, fill=p.lin([(0, "#eaf7ff", 0.55), (0.5, tint, 0.25), (1, "#3d6f8f", 0.35)], 0, 0, 1, 1),
                   stroke="#24323d", sw=1.5))
    else:
        p.add(path(d, fill=p.lin([(0, "#f2fbff"), (0.45, tint), (1, "#2d5a78")], 0, 0, 1, 1),
                   stroke="#24323d", sw=1.5))


def headlight(p, x, y, rx, ry):
    p.add(ellipse(x, y, rx, ry, fill=p.rad([(0, "#ffffff"), (0.6, "#fff5b0"), (1, "#e0b040")]),
                  stroke="#5a4a20", sw=1))


def taillight(p, x, y, w, h):
    p.add(rect(x, y, w, h, min(w, h) / 3, fill=p.lin([(0, "#ff8080"), (1, "#a00000")]), stroke="#440000", sw=1))


def bumper(p, x, y, w, h, chrome=True, colour="#333333"):
    fill = p.lin([(0, "#ffffff"), (0.4, "#b8c0c8"), (0.6, "#6c747c"), (1, "#d0d8e0")]) if chrome else \
        p.lin([(0, shade(colour, 1.4)), (1, shade(colour, 0.6))])
    p.add(rect(x, y, w, h, h / 2, fill=fill, stroke="#222222", sw=1))


def handle(p, x, y, w=10):
    p.add(rect(x, y, w, 3, 1.5, fill="#d8dde2", stroke="#333333", sw=0.7))


def shine(p, d, op=0.35, sw=3):
    p.add(path(d, stroke="#ffffff", sw=sw, op=op))


# ---------------------------------------------------------------- wheels

def wheel(p, R, style="steel", rim="#c8ccd2", tyre="#1c1c1c", spokes=0, extra=None):
    """A wheel of radius R centred on the origin; the tyre touches the circle of radius R."""
    t = {"wire": 0.16, "wood": 0.14, "steel": 0.32, "alloy": 0.27, "offroad": 0.38, "monster": 0.45,
         "future": 0.22, "slick": 0.36, "moto": 0.2}[style]
    p.add(circle(0, 0, R, fill=p.rad([(0, shade(tyre, 1.6)), (0.75, shade(tyre, 1.25)), (1, tyre)])))
    p.add(circle(0, 0, R - 0.8, stroke="#000000", sw=1.6))
    rr = R * (1 - t)
    if style in ("offroad", "monster"):
        n = 16 if style == "offroad" else 14
        for i in range(n):
            a = 2 * math.pi * i / n
            a2 = a + math.pi / n * 0.9
            pts = []
            for ang, rad in ((a, R - 0.5), (a2, R - 0.5), (a2 + 0.12, rr + R * 0.12), (a + 0.12, rr + R * 0.12)):
                pts.append((rad * math.cos(ang), rad * math.sin(ang)))
            p.add(poly(pts, fill="#3a3a3a", stroke="#0a0a0a", sw=0.6))
    if style == "slick":
        p.add(circle(0, 0, R * 0.86, stroke=extra or "#e8c000", sw=max(1, R * 0.05)))
    # rim
    p.add(circle(0, 0, rr, fill=p.rad([(0, shade(rim, 1.3)), (0.7, rim), (1, shade(rim, 0.55))], 0.4, 0.35, 0.7),
                 stroke=shade(rim, 0.35), sw=1))
    if style in ("wire", "wood", "moto"):
        p.add(circle(0, 0, rr * 0.82, fill=shade(tyre, 1.0) if style != "wood" else "none",
                     op=1 if style != "wood" else None))
        n = spokes or (12 if style == "wood" else 16)
        sw = max(1, R * (0.08 if style == "wood" else 0.04))
        col = "#c89050" if style == "wood" else shade(rim, 1.1)
        for i in range(n):
            a = 2 * math.pi * i / n
            p.add(line(0, 0, rr * 0.84 * math.cos(a), rr * 0.84 * math.sin(a), stroke=col, sw=sw))
        p.add(circle(0, 0, rr * 0.84, stroke=shade(rim, 0.8), sw=max(1, R * 0.06)))
        p.add(circle(0, 0, R * 0.17, fill=p.rad([(0, "#ffffff"), (1, shade(rim, 0.6))]), stroke="#222222", sw=0.8))
    elif style == "steel":
        p.add(circle(0, 0, rr * 0.72, fill=shade(rim, 0.85), stroke=shade(rim, 0.5), sw=0.8))
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.3
            p.add(circle(rr * 0.5 * math.cos(a), rr * 0.5 * math.sin(a), rr * 0.11, fill="#2a2a2a"))
        p.add(circle(0, 0, rr * 0.3, fill=p.rad([(0, "#ffffff"), (1, shade(rim, 0.7))]), stroke="#333333", sw=0.8))
    elif style in ("alloy", "offroad", "monster", "slick"):
        n = spokes or 5
        p.add(circle(0, 0, rr * 0.86, fill=shade(rim, 0.35)))
        for i in range(n):
            a = 2 * math.pi * i / n - math.pi / 2
            w = math.pi / n * 0.55
            pts = [(rr * 0.25 * math.cos(a - w * 1.6), rr * 0.25 * math.sin(a - w * 1.6)),
                   (rr * 0.86 * math.cos(a - w * 0.7), rr * 0.86 * math.sin(a - w * 0.7)),
                   (rr * 0.86 * math.cos(a + w * 0.7), rr * 0.86 * math.sin(a + w * 0.7)),
                   (rr * 0.25 * math.cos(a + w * 1.6), rr * 0.25 * math.sin(a + w * 1.6))]
            p.add(poly(pts, fill=p.lin([(0, shade(rim, 1.3)), (1, shade(rim, 0.8))]), stroke=shade(rim, 0.4), sw=0.6))
        p.add(circle(0, 0, rr * 0.3, fill=p.rad([(0, "#ffffff"), (1, shade(rim, 0.6))]), stroke="#222222", sw=0.8))
        for i in range(n):
            a = 2 * math.pi * i / n + math.pi / n - math.pi / 2
            p.add(circle(rr * 0.17 * math.cos(a), rr * 0.17 * math.sin(a), max(0.8, rr * 0.04), fill="#333333"))
    elif style == "future":
        p.add(circle(0, 0, rr * 0.92, stroke=extra or "#30e8ff", sw=max(1.2, R * 0.08)))
        p.add(circle(0, 0, rr * 0.78, fill=p.rad([(0, "#eef4ff"), (1, "#59606a")])))
        for i in range(3):
            a = 2 * math.pi * i / 3
            p.add(path("M0,0 L%s,%s A%s,%s 0 0 1 %s,%s Z" % (
                f(rr * 0.74 * math.cos(a)), f(rr * 0.74 * math.sin(a)), f(rr * 0.74), f(rr * 0.74),
                f(rr * 0.74 * math.cos(a + 0.7)), f(rr * 0.74 * math.sin(a + 0.7))), fill="#2a2f36"))
        p.add(circle(0, 0, rr * 0.22, fill=extra or "#30e8ff", stroke="#112233", sw=0.8))
    # a soft highlight on the tyre's upper left
    p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(-R * 0.62), f(-R * 0.55), f(R * 0.83), f(R * 0.83),
                                              f(R * 0.1), f(-R * 0.82)), stroke="#ffffff", sw=max(1, R * 0.05), op=0.18))


# ---------------------------------------------------------------- drivers

def driver(p, w, h, shirt="#3060b0", hat="cap", skin="#f1c29a", hatc="#5a3a1a", lean=0.0, beard=False):
    """Head and upper body of a seated driver facing right, filling a w x h picture centred on the origin.
    Only the head and shoulders usually show above the car's body."""
    hw, hh = w / 2, h / 2
    hr = min(w * 0.3, h * 0.2)              # head radius
    hx, hy = hw * 0.15 + lean, -hh + hr * 1.35
    # torso and arm
    ty = hy + hr * 0.9
    p.add(path("M%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(-hw + 1), f(hh - 1), f(-hw + 1), f(ty), f(hx - hr * 0.2), f(ty), f(hw * 0.7), f(ty + hr * 0.5),
        f(hw * 0.55), f(hh - 1), f(0), f(hh), f(-hw + 1), f(hh - 1)),
        fill=p.lin([(0, shade(shirt, 1.3)), (1, shade(shirt, 0.7))], 0, 0, 1, 0), stroke=shade(shirt, 0.4), sw=1))
    p.add(path("M%s,%s Q%s,%s %s,%s" % (f(hx - hr * 0.3), f(ty + hr * 0.5), f(hw * 0.2), f(ty + hr * 1.6),
                                       f(hw - 2), f(ty + hr * 1.2)), stroke=shade(shirt, 0.55), sw=max(2, w * 0.14)))
    p.add(circle(hw - 2.5, ty + hr * 1.2, max(1.5, w * 0.08), fill=skin, stroke="#6a4a2a", sw=0.6))
    # neck and head
    p.add(rect(hx - hr * 0.35, hy + hr * 0.6, hr * 0.7, hr * 0.6, 0, fill=shade(skin, 0.85)))
    p.add(circle(hx, hy, hr, fill=p.rad([(0, shade(skin, 1.15)), (1, shade(skin, 0.8))], 0.6, 0.4), stroke="#6a4a2a", sw=0.8))
    p.add(circle(hx + hr * 0.55, hy - hr * 0.1, max(0.8, hr * 0.13), fill="#222222"))
    p.add(ellipse(hx + hr * 0.95, hy + hr * 0.15, hr * 0.15, hr * 0.12, fill=shade(skin, 0.85)))
    if beard:
        p.add(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(hx - hr * 0.7), f(hy + hr * 0.1), f(hx + hr * 0.4), f(hy + hr * 2.3), f(hx + hr * 1.05), f(hy + hr * 0.35),
            f(hx + hr * 0.3), f(hy + hr * 0.6), f(hx - hr * 0.7), f(hy + hr * 0.1)), fill="#f4f4f4", stroke="#bbbbbb", sw=0.6))
    if hat == "cap":
        p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" % (
            f(hx - hr), f(hy - hr * 0.15), f(hr), f(hr * 0.95), f(hx + hr), f(hy - hr * 0.15), f(hx + hr * 1.6), f(hy - hr * 0.05)),
            fill=hatc, stroke=shade(hatc, 0.5), sw=0.8))
        p.add(rect(hx + hr * 0.1, hy - hr * 0.35, hr * 0.8, hr * 0.38, hr * 0.15, fill="#8fc8e8", stroke="#333333", sw=0.7))
    elif hat == "helmet":
        p.add(path("M%s,%s A%s,%s 0 1 1 %s,%s L%s,%s Z" % (
            f(hx - hr * 1.15), f(hy + hr * 0.7), f(hr * 1.15), f(hr * 1.15), f(hx + hr * 1.1), f(hy + hr * 0.3),
            f(hx - hr * 0.2), f(hy + hr * 0.9)), fill=p.lin([(0, shade(hatc, 1.4)), (1, shade(hatc, 0.7))]),
            stroke=shade(hatc, 0.4), sw=0.8))
        p.add(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
            f(hx + hr * 0.1), f(hy - hr * 0.35), f(hx + hr * 1.12), f(hy - hr * 0.35), f(hx + hr * 1.25), f(hy),
            f(hx + hr * 1.08), f(hy + hr * 0.25), f(hx + hr * 0.1), f(hy + hr * 0.25)),
            fill=p.lin([(0, "#a0e0ff"), (1, "#204060")]), stroke="#111111", sw=0.7))
        p.add(line(hx - hr * 1.0, hy - hr * 0.1, hx + hr * 0.2, hy - hr * 0.9, stroke="#ffffff", sw=max(1, hr * 0.2), op=0.7))
    elif hat == "santa":
        p.add(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            f(hx - hr * 1.05), f(hy - hr * 0.2), f(hx - hr * 0.6), f(hy - hr * 2.0), f(hx - hr * 1.7), f(hy - hr * 1.1),
            f(hx + hr * 0.2), f(hy - hr * 1.9), f(hx + hr * 1.05), f(hy - hr * 0.2)), fill="#d01818", stroke="#6a0000", sw=0.8))
        p.add(rect(hx - hr * 1.15, hy - hr * 0.45, hr * 2.3, hr * 0.5, hr * 0.25, fill="#ffffff", stroke="#bbbbbb", sw=0.6))
        p.add(circle(hx - hr * 1.7, hy - hr * 1.1, hr * 0.3, fill="#ffffff", stroke="#bbbbbb", sw=0.5))
    elif hat == "army":
        p.add(path("M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(hx - hr * 1.15), f(hy - hr * 0.05), f(hr * 1.15), f(hr * 1.05),
                                                   f(hx + hr * 1.15), f(hy - hr * 0.05)), fill=hatc, stroke="#222222", sw=0.8))
