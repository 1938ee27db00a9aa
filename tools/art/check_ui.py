"""Checks the interface art against what the game relies on.

Sizes and modes, the pure black board area of the frame, a visible frame
under every place where the side panels draw, sheet 2's frames inside their
cut rectangles (black elsewhere), bar slots and digit fields in the power
panels, the pointer's hot spot, and the font's fixed 18 px advance.

Run from the repository root: /usr/bin/python3 tools/art/check_ui.py
Exits non-zero and lists the failures when something is off.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image, ImageFont  # noqa: E402

import sheet2  # noqa: E402
import ui_layout as L  # noqa: E402
from ui_common import GRAPHX, ROOT  # noqa: E402
from ui_parts import DIGIT_SEGS, SEG5X9  # noqa: E402

FAILS = []


def check(cond, what):
    if not cond:
        FAILS.append(what)
    return cond


def load(name, size, modes=("RGB",)):
    path = os.path.join(GRAPHX, name)
    if not check(os.path.exists(path), "%s missing" % name):
        return None
    im = Image.open(path)
    check(im.size == size, "%s is %s, not %s" % (name, im.size, size))
    check(im.mode in modes, "%s has mode %s, not %s" % (name, im.mode, "/".join(modes)))
    return np.asarray(im.convert("RGB")).astype(int)


def black(a):
    return a.max(axis=-1) == 0


def no_black(a, x, y, w, h, what):
    region = a[y:y + h, x:x + w]
    n = int(black(region).sum())
    check(n == 0, "%s: %d pure black pixel(s) in %dx%d at (%d,%d)" % (what, n, w, h, x, y))


# ------------------------------------------------------------------ frame


def check_frame():
    a = load("zp_bkdrop.png", (640, 480))
    if a is None:
        return
    x0, y0, x1, y1 = L.BOARD
    check(black(a[y0:y1, x0:x1]).all(), "frame: board area x %d..%d, y %d..%d not all black"
          % (x0, x1 - 1, y0, y1 - 1))
    # the hazard ring right round the board: visible, with yellow in it
    ring = np.ones((480, 640), dtype=bool)
    ring[y0:y1, x0:x1] = False
    ring_box = np.zeros_like(ring)
    ring_box[max(0, y0 - 10):y1 + 10, x0 - 10:x1 + 10] = True
    ring &= ring_box
    check(not black(a)[ring].any(), "frame: black pixels in the stripes round the board")
    yellow = (a[..., 0] > 180) & (a[..., 1] > 140) & (a[..., 2] < 90)
    check(yellow[ring].mean() > 0.3, "frame: the border round the board is not yellow-striped")
    # the edge rows/columns touching the board belong to the stripes
    for what, strip in (("left", a[y0:y1, x0 - 1]), ("right", a[y0:y1, x1]),
                        ("top", a[y0 - 1, x0:x1]), ("bottom", a[y1, x0:x1])):
        check(not black(strip).any(), "frame: %s edge next to the board has black" % what)
    # everything the side panels draw lands on visible frame
    for side in (0, 1):
        for i in range(10):
            no_black(a, *L.card(side, i), L.CARD_W, L.CARD_H, "frame under card %d/%d" % (side, i))
            no_black(a, *L.mark(side, i), L.GLYPH_W, L.GLYPH_H, "frame under mark %d/%d" % (side, i))
            no_black(a, *L.light(side, i), L.GLYPH_W, L.GLYPH_H, "frame under light %d/%d" % (side, i))
        no_black(a, *L.plate(side), L.PLATE_W, L.PLATE_H, "frame under plate %d" % side)
        no_black(a, *L.panel(side), L.PANEL_W, L.PANEL_H, "frame under panel %d" % side)
        for k in range(6):
            no_black(a, *L.bar(side, k), L.BAR_W, L.BAR_H, "frame under bar %d/%d" % (side, k))
        for d in L.digits(side):
            no_black(a, *d, L.GLYPH_W, L.GLYPH_H, "frame under digit %d" % side)
    # the chip windows show the unlit segments exactly where the lights are drawn
    for side in (0, 1):
        for i in range(10):
            wx, wy = L.window(side, i)
            cell = a[wy:wy + 9, wx:wx + 5]
            seg = np.zeros((9, 5), dtype=bool)
            for s in "abcdefg":
                for x, y in SEG5X9[s]:
                    seg[y, x] = True
            lum = cell.sum(axis=-1)
            check(lum[seg].min() > lum[~seg].max(),
                  "frame: window %d/%d does not show its segments at (%d,%d)" % (side, i, wx, wy))
    # the columns are circuit boards: mostly green
    for xs in (slice(0, 78), slice(562, 640)):
        col = a[:, xs]
        green = (col[..., 1] > col[..., 0] + 15) & (col[..., 1] > col[..., 2] + 5)
        check(green.mean() > 0.3, "frame: a side column is not mostly green board")


# ---------------------------------------------------------------- sheet 2


def check_sheet2():
    a = load("zantiple_sf02.png", (640, 480))
    if a is None:
        return
    used = np.zeros((480, 640), dtype=bool)
    rects = []
    rects += [(*sheet2.card_pos(i), 40, 21, "card %d" % i) for i in range(12)]
    rects += [(*sheet2.bar_pos(i), 8, 18, "bar %d" % i) for i in range(2)]
    rects += [(*sheet2.glyph_pos(i, b), 5, 9, "glyph %d/%d" % (b, i)) for b in (0, 1) for i in range(20)]
    rects += [(*sheet2.top_pos(i), 64, 28, "plate %d" % i) for i in range(9)]
    rects += [(*sheet2.bottom_pos(i), 64, 49, "panel %d" % i) for i in range(12)]
    for x, y, w, h, what in rects:
        check(x + w <= 640 and y + h <= 480, "sheet2: %s leaves the sheet" % what)
        check(not used[y:y + h, x:x + w].any(), "sheet2: %s overlaps another frame" % what)
        used[y:y + h, x:x + w] = True
        check(not black(a[y:y + h, x:x + w]).all(), "sheet2: %s is empty" % what)
    check(black(a)[~used].all(), "sheet2: non-black pixels outside the frames")
    # cards and plates/panels are solid pictures (only rounded or cut corners clear)
    for x, y, w, h, what in rects:
        if what.startswith(("card", "plate", "panel", "bar")):
            inner = a[y + 1:y + h - 1, x + 1:x + w - 1]
            check(black(inner).mean() < 0.01, "sheet2: %s has holes" % what)
    for i in range(2):
        x, y = sheet2.bar_pos(i)
        check(not black(a[y:y + 18, x:x + 8]).any(), "sheet2: bar frame %d not solid 8x18" % i)
    # glyphs: digits light exactly their seven-segment pixels
    for b in (0, 1):
        for d in range(10):
            x, y = sheet2.glyph_pos(d, b)
            lit = ~black(a[y:y + 9, x:x + 5])
            want = np.zeros((9, 5), dtype=bool)
            for s in DIGIT_SEGS[d]:
                for px, py in SEG5X9[s]:
                    want[py, px] = True
            check((lit == want).all(), "sheet2: glyph %d/%d is not the digit %d" % (b, d, d))
        for f in range(10, 18):
            x, y = sheet2.glyph_pos(f, b)
            n = int((~black(a[y:y + 9, x:x + 5])).sum())
            check(n == 3, "sheet2: light pattern %d/%d lights %d pixels, not one segment" % (b, f, n))
        x, y = sheet2.glyph_pos(18, b)
        g = a[y:y + 9, x:x + 5]
        lit = ~black(g)
        off = g.astype(int).sum(axis=-1)
        check(lit.all() and (g[..., 0] > g[..., 1] + 30).all(), "sheet2: glyph 18/%d not a red lamp" % b)
        check(off[4].min() > 2 * np.delete(off, 4, axis=0).max(), "sheet2: glyph 18/%d has no minus" % b)
        check(off.max() < 330, "sheet2: glyph 18/%d too bright for an unmarked card" % b)
        x, y = sheet2.glyph_pos(19, b)
        on = a[y:y + 9, x:x + 5].astype(int)
        plus = np.zeros((9, 5), dtype=bool)
        plus[4, :] = True
        plus[1:8, 2] = True
        lum = on.sum(axis=-1)
        check((~black(on)).all() and lum.min() > 250, "sheet2: glyph 19/%d not a bright full lamp" % b)
        check(lum[plus].min() > lum[~plus].max(), "sheet2: glyph 19/%d has no plus" % b)
        d = np.abs(on - g.astype(int)).max(axis=-1)
        check((d > 60).sum() >= 40, "sheet2: glyphs 18/19 of set %d too alike" % b)
    # green glyphs green, blue glyphs blue
    for b, ch in ((0, 1), (1, 2)):
        x, y = sheet2.glyph_pos(8, b)
        g = a[y:y + 9, x:x + 5]
        px = g[~black(g)]
        check((px[:, ch] >= px.max(axis=1)).all(), "sheet2: glyph set %d has the wrong colour" % b)
    # power panels: bar slots and the digit field are visible where the game draws
    for f in range(12):
        px, py = sheet2.bottom_pos(f)
        for k in range(6):
            no_black(a, px + 3 + 10 * k, py + 3, 8, 18, "sheet2 panel %d bar slot %d" % (f, k))
        if f % 6 in (4, 5):
            for dx in (46, 54):
                no_black(a, px + dx, py + 36, 5, 9, "sheet2 panel %d digit field" % f)
                cell = a[py + 36:py + 45, px + dx:px + dx + 5].sum(axis=-1)
                seg = np.zeros((9, 5), dtype=bool)
                for s in "abcdefg":
                    for x, y in SEG5X9[s]:
                        seg[y, x] = True
                check(cell[seg].min() > cell[~seg].max(),
                      "sheet2: panel %d digit field has no unlit segments" % f)


# ------------------------------------------------------------ small pictures


def check_pictures():
    t = load("zp_title.png", (328, 108))
    if t is not None:
        lit = ~black(t)
        check(lit.mean() > 0.15, "title: too little drawn")
        check(t.max() >= 230, "title: not drawn bright (the menu tints it grey)")
        g = t[lit]
        check((g[:, 1] >= g[:, 0]).mean() > 0.95, "title: not green")
        check(black(t[:, 0]).all() and black(t[:, -1]).all(), "title: lettering touches the side edges")
    p = load("pointer.png", (20, 20))
    if p is not None:
        check(not black(p[0, 0]), "pointer: tip pixel (0,0) is transparent")
        lit = ~black(p)
        check(lit.sum() > 60, "pointer: too small")
        lum = p.sum(axis=-1)
        outline = lit & (lum < 200)
        check(outline.sum() > 20, "pointer: no dark outline")
        check(lum[0, 0] < 200, "pointer: the tip is not outlined")
        ys, xs = np.nonzero(lit)
        check(xs.min() == 0 and ys.min() == 0, "pointer: does not start at (0,0)")
        check(((xs + ys) >= 0).all() and xs.mean() < 8 and ys.mean() < 10,
              "pointer: does not point up-left")
    q = load("qllogo.png", (420, 236))
    if q is not None:
        check(black(q[0]).all() and black(q[:, 0]).all(), "logo: not on black")
        check((~black(q)).mean() > 0.1, "logo: too little drawn")
    i = load("icon.png", (64, 64), ("RGB", "RGBA"))
    if i is not None:
        check((~black(i)).mean() > 0.3, "icon: too little drawn")


# -------------------------------------------------------------------- font


def check_font():
    path = os.path.join(ROOT, "assets", "fonts", "display.ttf")
    if not check(os.path.exists(path), "font missing"):
        return
    from fontTools.ttLib import TTFont
    f = TTFont(path)
    upm = f["head"].unitsPerEm
    check(upm == 1100, "font: unitsPerEm %d, not 1100" % upm)
    cmap = f.getBestCmap()
    hmtx = f["hmtx"]
    for c in range(32, 127):
        if not check(c in cmap, "font: no glyph for %r" % chr(c)):
            continue
        adv = hmtx[cmap[c]][0]
        check(adv == 900, "font: %r advances %d units, not 900" % (chr(c), adv))
        check(adv * 22 / upm == 18, "font: %r does not advance 18 px at 22 px" % chr(c))
    for name in f.getGlyphOrder():
        check(hmtx[name][0] == 900, "font: glyph %s advances %d" % (name, hmtx[name][0]))
    hhea = f["hhea"]
    line = (hhea.ascent - hhea.descent + hhea.lineGap) * 22.0 / upm
    check(22 <= line <= 26, "font: line height %.1f px at 22 px" % line)
    glyf = f["glyf"]
    for c in range(33, 127):
        g = glyf[cmap[c]]
        if g.numberOfContours:
            check(g.yMax <= hhea.ascent and g.yMin >= hhea.descent,
                  "font: %r reaches outside the line" % chr(c))
            check(g.xMin >= 0 and g.xMax <= 900, "font: %r spills out of its cell" % chr(c))
        else:
            check(False, "font: %r has no outline" % chr(c))
    head = f["head"]
    check(head.created == head.modified and head.created != 0, "font: dates not fixed")
    # FreeType (through Pillow) at the game's size
    ft = ImageFont.truetype(path, 22)
    for c in range(32, 127):
        check(ft.getlength(chr(c)) == 18.0, "font: FreeType advance of %r is %s" % (chr(c), ft.getlength(chr(c))))
    for s in ("start game", "<< prev   next >>   start", "Clear Current Board?"):
        check(ft.getlength(s) == 18.0 * len(s), "font: FreeType width of %r" % s)
    asc, desc = ft.getmetrics()
    check(22 <= asc + desc <= 26, "font: FreeType line %d+%d px" % (asc, desc))
    # upper and lower case differ in their pictures
    def picture(ch):
        im = Image.new("L", (18, 24), 0)
        from PIL import ImageDraw
        ImageDraw.Draw(im).text((0, 0), ch, font=ft, fill=255)
        return np.asarray(im) > 96
    pics = {}
    for c in range(33, 127):
        pics[chr(c)] = picture(chr(c))
        check(pics[chr(c)].sum() >= 3, "font: %r draws nothing at 22 px" % chr(c))
    for lo in "abcdefghijklmnopqrstuvwxyz":
        up = lo.upper()
        diff = (pics[lo] != pics[up]).sum()
        check(diff >= 12, "font: %r and %r look alike at 22 px (%d px differ)" % (lo, up, diff))
    keys = list(pics)
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            if (pics[a] != pics[b]).sum() < 6:
                FAILS.append("font: %r and %r look alike at 22 px" % (a, b))


def main():
    check_frame()
    check_sheet2()
    check_pictures()
    check_font()
    if FAILS:
        for f in FAILS:
            print("FAIL:", f)
        print("%d failure(s)" % len(FAILS))
        return 1
    print("ui art: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
