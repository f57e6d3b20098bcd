#!/usr/bin/python3
"""Composes screens from the library pictures, with the game's texts roughed in, to look at them.
usage: tools/art/mockup.py OUT_DIR   (writes menu.svg, shop.svg, tuning.svg, exit.svg; rasterise with svg-to-png)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgtext import text_path  # noqa: E402

IMG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "images")
_n = [0]


def pic(name, x, y, sx=1.0, sy=None, alpha=1.0):
    sy = sx if sy is None else sy
    src = open(os.path.join(IMG, name + ".svg"), encoding="utf-8").read()
    _n[0] += 1
    p = "m%d" % _n[0]
    src = re.sub(r'id="(\w+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), src)
    src = re.sub(r'url\(#(\w+)\)', lambda m: 'url(#%s%s)' % (p, m.group(1)), src)
    ox = float((re.search(r'data-ox="([\d.]+)"', src) or [0, 0])[1])
    oy = float((re.search(r'data-oy="([\d.]+)"', src) or [0, 0])[1])
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", src, re.S))
    body = re.sub(r"<defs>.*?</defs>", "", src, flags=re.S)
    body = re.sub(r"<svg[^>]*>|</svg>", "", body)
    return defs, '<g transform="translate(%g,%g) scale(%g,%g)" opacity="%g">%s</g>' % (
        x - ox * sx, y - oy * sy, sx, sy, alpha, body)


def txt(s, x, y, size=18, fill="#000000"):
    out = []
    for i, line in enumerate(s.split("\n")):
        out.append('<path d="%s" fill="%s"/>' % (text_path(line, size, x, y + size * 0.95 + i * size * 1.15,
                                                           "start"), fill))
    return "", "".join(out)


def screen(path, parts):
    defs = "".join(d for d, _ in parts)
    body = "".join(b for _, b in parts)
    open(path, "w", encoding="utf-8").write(
        '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="450" viewBox="0 0 800 450">'
        "<defs>%s</defs>%s</svg>" % (defs, body))


out = sys.argv[1] if len(sys.argv) > 1 else "/tmp"
titles = ["Начало", "Катание с горки", "Деревня", "Тюнинг", "Горки"]
blanks = [12, 6, 13, 14, 15]
menu = [pic("Drovetta__Background", 0, 0),
        txt("Количество денег:\n" + " " * 13 + "1500", 610, 390),
        txt("Выберите уровень и машину. Нажмите СТАРТ, чтобы начать гонку. ", 80, 45),
        pic("StartBtn4", 670, 285)]
for n in range(1, 6):
    a = 1 if n == 1 else (0.6 if n <= 3 else 0.2)
    menu.append(pic("BtnUpImg", 150 * n, 110, alpha=a))
    menu.append(txt(" " * 12 + "Уровень %d:\n" % n + " " * blanks[n - 1] + titles[n - 1], 150 * n - 100, 90))
menu += [pic("Btn2DownImg", 100, 410, 2.3, 1.3), txt("Обычные уровни", 68, 400),
         pic("Btn2UpImg", 292, 410, 2.3, 1.3, 0.9), txt("Бесконечные уровни", 254, 400),
         pic("SozdBtn", 740, 18, 1, 1, 0.5), pic("Btn2ViborAvto", 140, 285),
         pic("Btn2UpImg", 504, 410, 2, 1.3), txt("Уровни из фото", 470, 400),
         ("", '<rect x="320" y="250" width="160" height="70" fill="#E0402E" opacity="0.5"/>'),
         pic("ReklamaBanner", 240, 0)]
screen(os.path.join(out, "menu.svg"), menu)

shop = [pic("MenuCars__Background", 0, 0), pic("MenuBt", 80, 390), pic("BuyBtn2", 690, 380),
        txt("Количество денег: 1500", 290, 384), txt(" " * 20 + "Тяжелый и неторопливый. Дёшево и сердито.", 80, 250),
        txt("Цена: 1500", 340, 290, 20, "#008800"), pic("GalImg", 150, 25, alpha=0.9),
        pic("Coin2Img", 310, 25, 0.5, alpha=0.6), pic("Coin2Img", 150, 135, 0.5, alpha=0.6)]
for i in range(5):
    shop.append(("", '<rect x="%d" y="64" width="140" height="60" fill="#888" opacity="0.4"/>' % (90 + 160 * i)))
screen(os.path.join(out, "shop.svg"), shop)
shop2 = [pic("MenuCars__Background", 0, 0), pic("MenuBt", 80, 390), pic("BtnViborAvto", 690, 380),
         pic("BtnTun_1", 400, 320), txt("Количество денег: 1500", 290, 384)]
screen(os.path.join(out, "shop2.svg"), shop2)

tun = [pic("CarTuning__tImg", 0, 0), txt("Количество денег: 1500", 300, 400),
       pic("MenuBt", 104, 410, 180 / 140, 1), pic("BuyTuneBtn", 400, 300),
       txt("Текущий уровень автомобиля: 1\nМожно улучшить двигаетель и внешний вид автомобиля.\nЦена: 1000\n\n"
           + " " * 14 + "Недостаточно денег для улучшения", 120, 110, 22, "#89145C"),
       pic("tunDvigImg", 700, 150)]
screen(os.path.join(out, "tuning.svg"), tun)

ex = [pic("Drovetta__Background", 0, 0), pic("GameExit__Background", 0, 0, alpha=0.95),
      pic("BtExit1", 540, 300, 1.2), pic("BtMenu1", 260, 300, 1.2), pic("ReklamaBanner", 240, 0)]
screen(os.path.join(out, "exit.svg"), ex)
