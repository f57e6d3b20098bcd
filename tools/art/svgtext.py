"""Turns text into SVG path data with Liberation Sans, since the game's SVG loader has no <text>."""
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen

FONT_DIR = "/usr/share/fonts/truetype/liberation2/"
_fonts = {}


def _font(bold):
    name = "LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf"
    if name not in _fonts:
        f = TTFont(FONT_DIR + name)
        _fonts[name] = (f, f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm)
    return _fonts[name]


def text_width(text, size, bold=True):
    f, gs, cmap, upm = _font(bold)
    return sum(gs[cmap.get(ord(c), ".notdef")].width for c in text) * size / upm


def text_path(text, size, x, y, anchor="middle", bold=True):
    """Path data of `text` with its baseline at y; anchor start/middle/end at x."""
    f, gs, cmap, upm = _font(bold)
    k = size / upm
    w = text_width(text, size, bold)
    pen_x = x - {"start": 0, "middle": w / 2, "end": w}[anchor]
    pen = SVGPathPen(gs)
    for c in text:
        g = gs[cmap.get(ord(c), ".notdef")]
        g.draw(TransformPen(pen, (k, 0, 0, -k, pen_x, y)))
        pen_x += g.width * k
    return pen.getCommands()
