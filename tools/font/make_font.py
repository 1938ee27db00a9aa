"""Builds assets/fonts/display.ttf, the game's segment-display font.

Every glyph advances 900 of 1100 units, which is exactly 18 px at the game's
22 px size; the text layout (centring, right alignment, scrolling lines)
relies on that fixed pitch. Outlines are the lit segments of tools/art/ui_seg.py.

Run from the repository root: /usr/bin/python3 tools/font/make_font.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402

import ui_seg  # noqa: E402

UPM = 1100
ADVANCE = 900
ASCENT = 900      # 18 px at 22 px
DESCENT = 250     # 5 px: line height 23 px
# 2026-01-01 00:00:00 UTC in seconds since 1904-01-01 (the TrueType epoch)
FIXED_TIME = 3850070400

# Stroke geometry in font units: 2.2 px strokes, a short tip and a hairline
# gap at 22 px, so the segments read as segments without breaking letters up.
HALF_WIDTH = 62
TIP = 50
GAP = 16
DOT = 70

OUT = os.path.join(ROOT, "assets", "fonts", "display.ttf")


def glyph_name(ch):
    if ch == " ":
        return "space"
    return "uni%04X" % ord(ch)


def draw_glyph(ch):
    pen = TTGlyphPen(None)
    mapper = ui_seg.font_mapper()
    for poly in ui_seg.outline(ch, mapper, HALF_WIDTH, TIP, GAP, dot=DOT):
        pts = [(int(round(x)), int(round(y))) for x, y in poly]
        # drop repeated points that rounding can make
        clean = []
        for p in pts:
            if not clean or clean[-1] != p:
                clean.append(p)
        if len(clean) > 1 and clean[0] == clean[-1]:
            clean.pop()
        if len(clean) < 3:
            continue
        # TrueType wants outer contours clockwise (y up)
        if ui_seg.signed_area(clean) > 0:
            clean.reverse()
        pen.moveTo(clean[0])
        for p in clean[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def notdef():
    pen = TTGlyphPen(None)
    box = [(150, 0), (150, 760), (750, 760), (750, 0)]
    inner = [(250, 100), (650, 100), (650, 660), (250, 660)]
    for poly in (box, inner):
        pen.moveTo(poly[0])
        for p in poly[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def build():
    chars = ui_seg.chars()
    order = [".notdef"] + [glyph_name(c) for c in chars]
    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(dict((ord(c), glyph_name(c)) for c in chars))
    glyphs = {".notdef": notdef()}
    for c in chars:
        glyphs[glyph_name(c)] = draw_glyph(c)
    fb.setupGlyf(glyphs)
    metrics = {}
    for name in order:
        g = glyphs[name]
        g.recalcBounds(fb.font["glyf"])
        lsb = getattr(g, "xMin", 0) if g.numberOfContours else 0
        metrics[name] = (ADVANCE, lsb)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "familyName": "Zantiple Display",
        "styleName": "Regular",
        "uniqueFontIdentifier": "QuillwortLab: Zantiple Display: 1.0",
        "fullName": "Zantiple Display Regular",
        "psName": "ZantipleDisplay-Regular",
        "version": "Version 1.000",
        "copyright": "Copyright 2026 Quillwort Lab",
        "manufacturer": "Quillwort Lab",
    })
    fb.setupOS2(
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=DESCENT,
        sxHeight=560, sCapHeight=760, xAvgCharWidth=ADVANCE,
        fsSelection=0x40 | 0x80, achVendID="QWLB",
        version=4, usWeightClass=400,
        panose={"bFamilyType": 2, "bSerifStyle": 0, "bWeight": 5, "bProportion": 9,
                "bContrast": 0, "bStrokeVariation": 0, "bArmStyle": 0,
                "bLetterForm": 0, "bMidline": 0, "bXHeight": 0},
    )
    fb.setupPost(isFixedPitch=1, underlinePosition=-150, underlineThickness=60)
    head = fb.font["head"]
    head.created = FIXED_TIME
    head.modified = FIXED_TIME
    head.fontRevision = 1.0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    fb.save(OUT)
    return OUT


SAMPLES = ["start game", "board Editor", "sound volume: Max", "<< prev   next >>   start",
           "Select Tile", "Clear Current Board?"]


def preview(path="/tmp/art2/font.png"):
    """All characters and the game's sample lines at 22 px, green on black."""
    from PIL import Image, ImageDraw, ImageFont
    font = ImageFont.truetype(OUT, 22)
    rows = ["".join(chr(c) for c in range(32, 64)), "".join(chr(c) for c in range(64, 96)),
            "".join(chr(c) for c in range(96, 127)), ""] + SAMPLES
    im = Image.new("RGB", (18 * 34, 26 * len(rows) + 16), (0, 0, 0))
    d = ImageDraw.Draw(im)
    for i, line in enumerate(rows):
        d.text((8, 8 + 26 * i), line, font=font, fill=(10, 200, 10))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path)
    return path


if __name__ == "__main__":
    print(build())
    print(preview())
