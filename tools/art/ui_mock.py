"""Draws a mock game screen into /tmp/art2/mock.png (a preview, not an asset).

The frame picture with the sheet-2 pictures laid where the game draws them:
green programming (cards, marks, run button, POWER PROM), blue idle
(standby plate, idle lights, CHARGING with bars). When sprite sheet 1 exists,
floor tiles and a few pieces fill the board.

Run from the repository root: /usr/bin/python3 tools/art/ui_mock.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image, ImageFont, ImageDraw  # noqa: E402

import sheet2  # noqa: E402
import ui_layout as L  # noqa: E402
from ui_common import GRAPHX, PREVIEW, ROOT  # noqa: E402


def masked_paste(dst, src, x, y):
    a = np.asarray(src.convert("RGB"))
    m = Image.fromarray(((a.max(axis=2) > 0) * 255).astype(np.uint8), "L")
    dst.paste(src.convert("RGB"), (x, y), m)


def cut(sheet, x, y, w, h):
    return sheet.crop((x, y, x + w, y + h))


def board_layer(screen):
    p = os.path.join(GRAPHX, "zantiple_sf01.png")
    if not os.path.exists(p):
        return
    s1 = Image.open(p).convert("RGB")

    def tile(i):
        return cut(s1, 1 + 47 * (i % 13), 1 + 47 * (i // 13), 46, 46)

    layout = {}
    for r in range(10):
        for c in range(10):
            layout[(c, r)] = 1
    for c in range(10):
        layout[(c, 0)] = 2
        layout[(c, 9)] = 2
    layout.update({(2, 2): 5, (7, 7): 5, (4, 4): 6, (5, 5): 6, (3, 6): 4, (6, 3): 4,
                   (1, 4): 84, (8, 5): 85, (1, 7): 86, (8, 2): 87, (5, 2): 15})
    for (c, r), code in layout.items():
        t = tile(code)
        x, y = 113 + 46 * c - 23, 33 + 46 * r - 23
        if code != 1:
            masked_paste(screen, tile(1), x, y) if code in (84, 85, 86, 87, 4, 6) else None
        masked_paste(screen, t, x, y)
    for code, (c, r) in ((88, (1, 4)), (92, (8, 5)), (21, (4, 8)), (13, (6, 6))):
        masked_paste(screen, tile(code), 113 + 46 * c - 23, 33 + 46 * r - 23)


def build():
    screen = Image.new("RGB", (640, 480), (0, 0, 0))
    board_layer(screen)
    frame = Image.open(os.path.join(GRAPHX, "zp_bkdrop.png")).convert("RGB")
    masked_paste(screen, frame, 0, 0)
    s2 = Image.open(os.path.join(GRAPHX, "zantiple_sf02.png")).convert("RGB")

    def card(k):
        x, y = sheet2.card_pos(k - 1)
        return cut(s2, x, y, 40, 21)

    def glyph(i, blue):
        x, y = sheet2.glyph_pos(i, blue)
        return cut(s2, x, y, 5, 9)

    def top(i):
        x, y = sheet2.top_pos(i)
        return cut(s2, x, y, 64, 28)

    def bottom(i):
        x, y = sheet2.bottom_pos(i)
        return cut(s2, x, y, 64, 49)

    def bar(i):
        x, y = sheet2.bar_pos(i)
        return cut(s2, x, y, 8, 18)

    # green: programming, three cards marked
    prom = [1, 7, 9, 3, 10, 8, 2, 11, 6, 12]
    marked = [1, 0, 1, 0, 0, 1, 0, 0, 0, 0]
    for i in range(10):
        masked_paste(screen, glyph(18 + marked[i], False), *L.mark(0, i))
        masked_paste(screen, card(prom[i]), *L.card(0, i))
    masked_paste(screen, top(2), *L.plate(0))
    masked_paste(screen, bottom(4), *L.panel(0))
    (tx, ty), (ux, uy) = L.digits(0)
    masked_paste(screen, glyph(0, False), tx, ty)
    masked_paste(screen, glyph(sum(marked) + 1, False), ux, uy)
    for k in range(6):
        masked_paste(screen, bar(0), *L.bar(0, k))
    # blue: idle lights, standby, charging with four bars
    for i in range(10):
        masked_paste(screen, glyph(10 + (i * 3) % 8, True), *L.light(1, i))
    masked_paste(screen, top(4), *L.plate(1))
    masked_paste(screen, bottom(6), *L.panel(1))
    for k in range(4):
        masked_paste(screen, bar(1), *L.bar(1, k))
    # the board bar, in the game's font, over the top row
    font_path = os.path.join(ROOT, "assets", "fonts", "display.ttf")
    if os.path.exists(font_path):
        f = ImageFont.truetype(font_path, 22)
        over = Image.new("RGB", (459, 30), (10, 60, 10))
        screen.paste(Image.blend(screen.crop((90, 10, 549, 40)), over, 0.8), (90, 10))
        d = ImageDraw.Draw(screen)
        for i, lab in enumerate(("<< prev", "next >>", "start")):
            d.text((100 + 150 * i, 13), lab, font=f, fill=(40, 255, 40) if i == 2 else (10, 200, 10))
        d.text((540 - 36, 13), "01", font=f, fill=(10, 200, 10))
    ptr = os.path.join(GRAPHX, "pointer.png")
    if os.path.exists(ptr):
        masked_paste(screen, Image.open(ptr), 440, 25)
    return screen


def menu():
    """The main menu over the frame, as a second preview."""
    screen = Image.new("RGB", (640, 480), (0, 0, 0))
    title = os.path.join(GRAPHX, "zp_title.png")
    if os.path.exists(title):
        t = np.asarray(Image.open(title).convert("RGB")).astype(np.float64)
        t = (t * (180.0 / 255.0)).round().astype(np.uint8)
        masked_paste(screen, Image.fromarray(t, "RGB"), 320 - 164, 80 - 54)
    font_path = os.path.join(ROOT, "assets", "fonts", "display.ttf")
    f = ImageFont.truetype(font_path, 22)
    d = ImageDraw.Draw(screen)
    items = ["start game", "board Editor", "board: Standard", "players: 2-versus",
             "sound volume: Max", "music volume: Max", "exit game"]
    for i, it in enumerate(items):
        w = 18 * len(it)
        d.text((320 - w / 2, 168 + 40 * i - 11.5), it, font=f,
               fill=(100, 255, 100) if i == 0 else (10, 200, 10))
    d.text((200, 443), "zantiple v1.0 (c) 2026 quillwort lab >> concept", font=f, fill=(10, 250, 10))
    frame = Image.open(os.path.join(GRAPHX, "zp_bkdrop.png")).convert("RGB")
    masked_paste(screen, frame, 0, 0)
    return screen


if __name__ == "__main__":
    os.makedirs(PREVIEW, exist_ok=True)
    m = build()
    m.save(os.path.join(PREVIEW, "mock.png"))
    m.resize((1280, 960), Image.NEAREST).save(os.path.join(PREVIEW, "mock2x.png"))
    menu().save(os.path.join(PREVIEW, "menu.png"))
    print(os.path.join(PREVIEW, "mock.png"))
