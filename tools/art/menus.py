#!/usr/bin/python3
"""Writes the endless-level menu's pictures (background and the seven level tiles) as SVGs.

usage: tools/art/menus.py [OUT_DIR]   (default assets/images)
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from ui import Svg, cloud, dark, f, gear, hills, light, star, tree  # noqa: E402


# ---------- the endless-level menu ----------

def endless_background():
    # covers the screen above the main menu's bottom strip (y 390), which stays visible
    s = Svg(800, 390)
    s.rect(0, 0, 800, 390, s.lin([(0, "#2B3F8F"), (0.45, "#E67A4A"), (0.7, "#FFC46B"), (1, "#FFE2A0")]))
    s.circle(620, 226, 120, s.rad([(0, "#FFF3C0", 0.85), (0.5, "#FFD27A", 0.35), (1, "#FFD27A", 0)]))
    s.circle(620, 226, 40, s.rad([(0, "#FFF8DC"), (0.7, "#FFD766"), (1, "#FFB347")]))
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(0, 800), rnd.uniform(0, 70)
        s.circle(x, y, rnd.uniform(0.6, 1.5), "#FFFFFF", 'opacity="%s"' % f(rnd.uniform(0.4, 0.9)))
    for x, y, k in ((90, 200, 0.7), (330, 196, 0.5), (760, 180, 0.6)):
        cloud(s, x, y, k, 0.55)
    # far ridge and near hills, a road running to the horizon on the right
    pts = [(0, 250)]
    for i in range(0, 17):
        x = i * 50
        pts.append((x, 232 - (30 if i % 2 else 5) - 12 * math.sin(i)))
    pts.append((800, 250))
    s.poly(pts + [(800, 390), (0, 390)], "#7B5A8C")
    hills(s, 262, 14, 1.8, 1.2, "#5E8F4A", 390)
    hills(s, 286, 10, 2.6, 3.0, "#4C7F3A", 390)
    for x, y, k in ((40, 282, 0.9), (230, 280, 0.7), (520, 276, 0.8), (740, 282, 1.0)):
        tree(s, x, y, k, "#3E7F2F")
    # kilometre posts along the verge: the road that never ends
    s.rect(0, 304, 800, 14, "#3F7A2C")
    for i, x in enumerate(range(30, 800, 110)):
        s.rect(x, 288, 8, 24, "#FFFFFF", 1.5, 'stroke="#3A3A3A" stroke-width="1"')
        s.rect(x, 290, 8, 5, "#E2493B")
    s.rect(0, 318, 800, 64, s.lin([(0, "#6D7078"), (1, "#4C4F57")]))
    s.rect(0, 318, 800, 4, "#D7DADF")
    s.rect(0, 378, 800, 4, "#D7DADF")
    for x in range(12, 800, 70):
        s.rect(x, 349, 36, 4, "#FFE27A", 2)
    s.rect(0, 382, 800, 8, "#3F7A2C")
    # the title over the tile row
    s.rect(250, 6, 300, 34, "#000000", 17, 'opacity="0.25"')
    s.text("БЕСКОНЕЧНЫЕ УРОВНИ", 20, 400, 30, "#FFFFFF", "#1E2A66", 4)
    s.save("MenuForLevels2__Background")


# A tile: 180 x 116 with its reference point at (90, 48); the menu lays its text box of
# 180 x 96 at (-80, -40) from that point, so the face stays quiet where the words go.
TW, TH, TO = 180, 116, (90, 48)


def tile_frame(s, edge, top, bottom):
    s.rect(1, 4, TW - 2, TH - 4, "#000000", 16, 'opacity="0.28"')
    s.rect(0, 0, TW, TH - 3, edge, 16)
    s.rect(3, 3, TW - 6, TH - 9, s.lin([(0, top), (1, bottom)]), 13)


def face_outline(n=8):
    """The tile's inner face, a rounded rectangle, as a convex polygon (clockwise on screen)."""
    x0, y0, x1, y1, r = 3, 3, TW - 3, TH - 6, 13
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(n + 1):
            a = math.radians(a0 + 90 * k / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def clip_to_face(pts):
    """The part of a polygon inside the tile's face (the SVG loader has no clip paths)."""
    clip = face_outline()
    out = list(pts)
    for a, b in zip(clip, clip[1:] + clip[:1]):
        def inside(p):
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

        def cut(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = b[0] - a[0], b[1] - a[1]
            t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / (dx * ey - dy * ex)
            return (p[0] + t * dx, p[1] + t * dy)

        src, out = out, []
        for i, q in enumerate(src):
            p = src[i - 1]
            if inside(q):
                if not inside(p):
                    out.append(cut(p, q))
                out.append(q)
            elif inside(p):
                out.append(cut(p, q))
        if not out:
            break
    return out


def face_poly(s, pts, fill, extra=""):
    clipped = clip_to_face(pts)
    if len(clipped) >= 3:
        s.poly(clipped, fill, extra)


def face_rect(s, x, y, w, h, fill, extra=""):
    face_poly(s, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill, extra)


def face_hills(s, y0, amp, waves, phase, fill):
    """ui.hills' line over the tile's width, down to the face's rounded bottom."""
    pts = [(0, TH)]
    for i in range(0, 81):
        x = TW * i / 80
        pts.append((x, y0 - amp * (0.6 * math.sin(x / TW * waves * 2 * math.pi + phase)
                                   + 0.4 * math.sin(x / TW * waves * 4.3 * math.pi + phase * 2.1))))
    pts.append((TW, TH))
    face_poly(s, pts, fill)


def tile_gloss(s):
    s.rect(8, 5, TW - 16, 22, s.lin([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.0)]), 10)


def scene(s, op):
    s.add('<g opacity="%s">' % f(op))


def end_scene(s):
    s.add("</g>")


def tile1():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#2E7D32", "#F3FFF0", "#C9EFC0")
    scene(s, 0.45)
    face_hills(s, 98, 6, 1.2, 0.5, "#8BCF6E")
    for x, y, w in ((24, 82, 16), (40, 86, 12), (138, 80, 18), (156, 86, 12)):
        s.rect(x, y, w, w, "#C8914A", 1, 'stroke="#7A4E1E" stroke-width="1.2"')
        s.line(x, y, x + w, y + w, "#7A4E1E", 1)
    end_scene(s)
    tile_gloss(s)
    s.save("NewL1Btn")


def tile2():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#B23A2A", "#FFF4EE", "#FFD0BC")
    scene(s, 0.45)
    s.add('<g transform="translate(150,30) rotate(35)">')
    s.rect(-5, -18, 10, 30, "#9AA3AD", 3)
    s.poly([(-5, -18), (0, -28), (5, -18)], "#E2493B")
    s.poly([(-5, 8), (-10, 14), (-5, 12)], "#E2493B")
    s.poly([(5, 8), (10, 14), (5, 12)], "#E2493B")
    s.poly([(-3, 12), (0, 24), (3, 12)], "#FFB020")
    s.add("</g>")
    s.circle(28, 92, 14, s.rad([(0, "#FFF0A0"), (0.5, "#FF9A30"), (1, "#FF5A20", 0)]))
    end_scene(s)
    tile_gloss(s)
    s.save("NewL2Btn")


def tile3():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#5B6470", "#F4F6F8", "#D3D9E0")
    scene(s, 0.4)
    s.poly(gear(150, 86, 20, 15, 10), "#6E7885")
    s.circle(150, 86, 6, "#D3D9E0")
    s.poly(gear(122, 98, 13, 9.5, 8), "#8A94A0")
    s.circle(122, 98, 4, "#D3D9E0")
    s.poly(gear(26, 90, 15, 11, 9), "#6E7885")
    s.circle(26, 90, 4.5, "#D3D9E0")
    end_scene(s)
    tile_gloss(s)
    s.save("NewL3Btn")


def tile4():
    # the one dark tile: its words are light
    s = Svg(TW, TH, TO)
    tile_frame(s, "#0E1433", "#27306B", "#121840")
    rnd = random.Random(4)
    x = 6
    while x < TW - 8:
        w, h = rnd.randint(14, 24), rnd.randint(22, 52)
        face_rect(s, x, TH - 8 - h, w, h, "#1B2250")
        for wy in range(TH - 4 - h, TH - 12, 7):
            for wx in range(x + 3, x + w - 3, 6):
                if rnd.random() < 0.35:
                    face_rect(s, wx, wy, 3, 3, "#FFD866", 'opacity="0.55"')
        x += w + 2
    s.circle(156, 20, 8, "#FFF3C0", 'opacity="0.6"')
    tile_gloss(s)
    s.save("NewL4Btn")


def tile5():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#6D5A1E", "#FFFBEA", "#EFE2B0")
    scene(s, 0.45)
    for cx in (26, 150):
        s.path("M%s,100 A14,10 0 0 1 %s,100 Z" % (f(cx - 14), f(cx + 14)), "#4A4A4A")
        for a in (-150, -110, -70, -30):
            r = math.radians(a)
            s.line(cx + 10 * math.cos(r), 100 + 7 * math.sin(r), cx + 16 * math.cos(r), 100 + 12 * math.sin(r),
                   "#4A4A4A", 2)
        s.circle(cx, 89, 2.2, "#E2493B")
    end_scene(s)
    tile_gloss(s)
    s.save("NewL5Btn")


def tile6():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#3C7DB8", "#FFFFFF", "#D4EAFB")
    scene(s, 0.5)
    face_hills(s, 100, 5, 1.4, 2.0, "#FFFFFF")
    for x, k in ((22, 1.0), (152, 1.2), (168, 0.8)):
        s.poly([(x, 100 - 34 * k), (x - 10 * k, 100), (x + 10 * k, 100)], "#4F8A6A")
        s.poly([(x, 100 - 34 * k), (x - 5 * k, 100 - 22 * k), (x + 5 * k, 100 - 22 * k)], "#FFFFFF")
    rnd = random.Random(6)
    for _ in range(14):
        s.poly(star(rnd.uniform(10, 170), rnd.uniform(10, 90), 2.4, 1.0, 6), "#8FC1EA")
    end_scene(s)
    tile_gloss(s)
    s.save("NewL6Btn")


def tile7():
    s = Svg(TW, TH, TO)
    tile_frame(s, "#5C4A8A", "#F6F2FF", "#D9CEF2")
    scene(s, 0.45)
    face_poly(s, [(4, 108), (40, 62), (62, 84), (96, 50), (128, 80), (150, 58), (176, 108)], "#7A6AA8")
    s.poly([(40, 62), (33, 71), (47, 71)], "#FFFFFF")
    s.poly([(96, 50), (86, 62), (106, 62)], "#FFFFFF")
    s.poly([(150, 58), (143, 67), (157, 67)], "#FFFFFF")
    end_scene(s)
    tile_gloss(s)
    s.save("NewL7Btn")


def main():
    os.makedirs(ui.OUT, exist_ok=True)
    endless_background()
    for t in (tile1, tile2, tile3, tile4, tile5, tile6, tile7):
        t()
    for name, w, h, o in ui.written:
        print("%-28s %4d x %-4d %s" % (name, w, h, "centre (%s, %s)" % (f(o[0]), f(o[1])) if o else "top-left"))


if __name__ == "__main__":
    main()
