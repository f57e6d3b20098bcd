#!/usr/bin/python3
"""Writes the photo picker's pictures: background, buttons, check box, and the test photo.

The test photo is a PNG (the level samples its pixels): a landscape whose middle third holds a
dark ground line that the default options turn into a drivable course.
usage: tools/art/foto.py [OUT_DIR]   (default assets/images)
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui  # noqa: E402
from ui import Svg, glossy, label_button, light, dark, STATES, car_icon  # noqa: E402

OUT = ui.OUT


# ---------- screen ----------

def background():
    s = Svg(800, 450)
    s.rect(0, 0, 800, 450, s.lin([(0, "#2B3F5C"), (1, "#14202F")]))
    # film strip along the top of the photo frame
    for x in range(4, 800, 26):
        s.rect(x, 2, 14, 8, "#FFFFFF", 2, 'opacity="0.08"')
        s.rect(x, 440, 14, 8, "#FFFFFF", 2, 'opacity="0.08"')
    # photo frame (the thumbnail sits at 17, 17, 320 x 180)
    s.rect(9, 9, 336, 196, "#000000", 10, 'opacity="0.35"')
    s.rect(11, 11, 332, 192, s.lin([(0, "#F4F1EA"), (1, "#D8D2C4")]), 8)
    s.rect(17, 17, 320, 180, s.lin([(0, "#9FB7CF"), (1, "#6E8AA6")]))
    # an empty frame shows a mountain and sun, the usual "no picture yet"
    s.poly([(60, 170), (130, 90), (175, 135), (215, 100), (300, 170)], "#FFFFFF", 'opacity="0.35"')
    s.circle(270, 60, 18, "#FFFFFF", 'opacity="0.35"')
    # options panel
    s.rect(362, 9, 430, 196, "#000000", 14, 'opacity="0.3"')
    s.rect(364, 11, 426, 192, s.lin([(0, "#FFFBEA"), (1, "#FFE7B0")]), 12)
    for cx in (440, 585, 730):
        s.rect(cx - 40, 70, 80, 34, "#FFFFFF", 8, 'stroke="#C66A10" stroke-width="1.5"')
    # strip of the middle row
    s.rect(0, 212, 800, 74, "#FFFFFF", 0, 'opacity="0.06"')
    # info board at the bottom
    s.rect(160, 372, 630, 70, "#000000", 12, 'opacity="0.3"')
    s.rect(162, 374, 626, 66, s.lin([(0, "#FFFDF3"), (1, "#FFF1CC")]), 10)
    s.save("FotoLevels__Background")


def camera_icon(s, cx, cy, k):
    g = '<g transform="translate(%s,%s) scale(%s)">' % (ui.f(cx), ui.f(cy), ui.f(k))
    s.add(g)
    s.rect(-16, -10, 32, 22, "#FFFFFF", 4, 'stroke="#5A1A10" stroke-width="2"')
    s.rect(-7, -14, 14, 6, "#FFFFFF", 2, 'stroke="#5A1A10" stroke-width="2"')
    s.circle(0, 1, 7, "#5A1A10")
    s.circle(0, 1, 4, "#9FD4F0")
    s.add("</g>")


def photo_button():
    for st in STATES:
        s = Svg(180, 70, (90, 35))
        push = glossy(s, 0, 0, 180, 70, "#E0402E", state=st)
        camera_icon(s, 34, 35 + push, 1.2)
        s.text("ВЫБРАТЬ", 19, 114, 31 + push, "#FFFFFF", "#5A1A10", 3)
        s.text("ФОТО", 19, 114, 53 + push, "#FFFFFF", "#5A1A10", 3)
        s.save("BtnFotoOpen_1" + st)


def start_button():
    label_button("StartBtn3", 181, 71, "#3DAA2E", "СТАРТ", 32)


def arrow_buttons():
    for name, up in (("BtUp", True), ("BtDown", False)):
        for st in STATES:
            s = Svg(44, 30, (22, 15))
            push = glossy(s, 0, 0, 44, 30, "#2F8FE0", r=9, state=st)
            y0 = 9 + push
            pts = [(12, y0 + 10), (22, y0), (32, y0 + 10)] if up else [(12, y0), (22, y0 + 10), (32, y0)]
            s.poly(pts, "#FFFFFF", 'stroke="#14406E" stroke-width="1.5" stroke-linejoin="round"')
            s.save(name + st)


def check_boxes():
    for name, on in (("ChekOut", False), ("ChekIn", True)):
        s = Svg(28, 28)
        s.rect(1, 2, 26, 26, "#000000", 6, 'opacity="0.25"')
        s.rect(0, 0, 26, 26, "#C66A10", 6)
        s.rect(2.5, 2.5, 21, 21, s.lin([(0, "#FFFFFF"), (1, "#FFF1CC")]), 4)
        if on:
            d = "M6,13 L11,19 L21,6"
            s.path(d, "none", 'stroke="#1C5A12" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"')
            s.path(d, "none", 'stroke="#3DAA2E" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"')
        s.save(name)


# ---------- test photo ----------

W, H = 2000, 1500


def surface(x):
    """Ground line in photo pixels: gentle hills inside the middle third (500 to 1000)."""
    return 770 - 22 * math.sin(2 * math.pi * x / 1300) - 8 * math.sin(2 * math.pi * x / 500 + 1.3)


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def test_photo(path):
    # Sky is light (its red byte far above the band's lower edge); the ground is dark (red under
    # 40), so with the reference pixel in the sky only the ground becomes blocks, and the
    # course follows the ground line.
    sky_top, sky_low = (111, 183, 232), (214, 236, 248)
    hill_far = (120, 160, 170)
    grass, soil = (31, 107, 34), (40, 26, 14)
    stone = (112, 112, 118)  # light: the stones are scenery, not blocks
    clouds = [(300, 180, 110, 40), (900, 120, 150, 45), (1500, 220, 120, 38), (1850, 90, 90, 30)]
    rocks = [(700, 26, 18), (1180, 30, 20), (1620, 24, 16)]
    sun = (1700, 260, 70)
    rows = []
    for y in range(H):
        t = min(1.0, y / 800)
        sky = lerp(sky_top, sky_low, t)
        row = bytearray(b"\x00")
        for x in range(W):
            g = surface(x)
            if y >= g:
                depth = y - g
                c = grass if depth < 18 else lerp(soil, (22, 14, 8), min(1.0, (depth - 18) / 600))
                for rx, rw, rh in rocks:
                    if abs(x - rx) < rw and y < g + 4 and y > g - rh * math.sqrt(max(0, 1 - ((x - rx) / rw) ** 2)):
                        c = stone
            else:
                c = sky
                far = 640 - 70 * math.sin(2 * math.pi * x / 1600 + 0.7) - 25 * math.sin(2 * math.pi * x / 530)
                if y > far:
                    c = lerp(hill_far, sky, 0.25)
                sx, sy, sr = sun
                if (x - sx) ** 2 + (y - sy) ** 2 < sr * sr:
                    c = (255, 236, 150)
                for cx, cy, rw, rh in clouds:
                    dx, dy = (x - cx) / rw, (y - cy) / rh
                    if dx * dx + dy * dy < 1 or ((dx + 0.6) ** 2 + (dy + 0.4) ** 2) * 2.2 < 1:
                        c = (250, 252, 255)
                # rocks reach above the ground line
                for rx, rw, rh in rocks:
                    if abs(x - rx) < rw and y > g - rh * math.sqrt(max(0, 1 - ((x - rx) / rw) ** 2)):
                        c = stone
            row += bytes(c)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    photo_button()
    start_button()
    arrow_buttons()
    check_boxes()
    for name, w, h, o in ui.written:
        print("%-24s %4d x %-4d %s" % (name, w, h, "centre" if o else "top-left"))
    if "--no-photo" not in sys.argv:
        test_photo(os.path.join(OUT, "FotoLevels__testFoto.png"))
        print("FotoLevels__testFoto.png %d x %d" % (W, H))


if __name__ == "__main__":
    main()
