"""Builds assets/graphx/zantiple_sf02.png: the side-panel pictures.

Cards, bar segments, segment glyphs, status plates and power panels, each at
the place where the game cuts it from the sheet; the rest is pure black.

Run from the repository root: /usr/bin/python3 tools/art/sheet2.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import ui_seg  # noqa: E402
from ui_common import (Mask, canvas, paint, rgb, round_rect_pts, text_mask,  # noqa: E402
                       text_width, to_image, save, hash_noise)
from ui_parts import (CHASE, DIGIT_SEGS, LIT, MINUS_RED, SEG5X9,  # noqa: E402
                      paint_segments, vgrad)

W, H = 640, 480

# ------------------------------------------------------------- sheet places


def card_pos(i):
    return 1 + 41 * i, 1


def bar_pos(i):
    return 495 + 9 * i, 1


def glyph_pos(i, blue):
    return 515 + 6 * i, 13 if blue else 1


def top_pos(i):
    return 393 + 65 * (i % 3), 25 + 29 * (i // 3)


def bottom_pos(i):
    return 1 + 65 * (i % 6), 25 + 50 * (i // 6)


SETS = ("green", "blue")

# --------------------------------------------------------------- 5x9 glyphs

# Card marks: body, corner and sign colours of the unmarked (red, dim) and the
# marked (bright, the robot's own) lamp.
MARK_OFF = (rgb(62, 14, 10), rgb(48, 10, 8), rgb(205, 48, 32))
MARK_ON = {"green": (rgb(80, 235, 100), rgb(50, 170, 66), rgb(225, 255, 225)),
           "blue": (rgb(80, 165, 255), rgb(40, 96, 180), rgb(225, 240, 255))}


def glyph(idx, colour):
    g = np.zeros((9, 5, 3))
    core, end = LIT[colour]
    if idx <= 9:
        paint_segments(g, 0, 0, DIGIT_SEGS[idx], core, end)
    elif idx <= 17:
        paint_segments(g, 0, 0, CHASE[idx - 10], core, end)
    elif idx == 18:
        # Not marked: the whole window a dim red lamp, its minus a little
        # brighter, so an unmarked card reads as off from across the desk.
        g[:, :] = MARK_OFF[0]
        g[[0, 0, 8, 8], [0, 4, 0, 4]] = MARK_OFF[1]
        g[4, :] = MARK_OFF[2]
    else:
        # Marked: the whole window lit bright in the robot's colour, a pale
        # plus cut into it.
        lamp, rim, plus = MARK_ON[colour]
        g[:, :] = lamp
        g[[0, 0, 8, 8], [0, 4, 0, 4]] = rim
        g[4, :] = plus
        g[1:8, 2] = plus
    return g


# --------------------------------------------------------------- bar frames


def bar(colour):
    hi = {"green": rgb(170, 255, 170), "blue": rgb(190, 230, 255)}[colour]
    mid = {"green": rgb(60, 225, 85), "blue": rgb(70, 160, 255)}[colour]
    low = {"green": rgb(20, 120, 40), "blue": rgb(25, 70, 170)}[colour]
    rim = {"green": rgb(12, 60, 22), "blue": rgb(14, 34, 90)}[colour]
    b = np.zeros((18, 8, 3))
    prof = [low, mid, hi, hi, mid, mid, low, low]
    for x in range(8):
        b[:, x] = prof[x]
    # slight fall-off towards the ends, like a lit tube
    t = np.abs(np.linspace(-1, 1, 18))[:, None]
    b = b * (1.0 - 0.25 * t[..., None] ** 3)
    b[0, :] = rim
    b[17, :] = rim
    b[:, 0] = rim
    b[:, 7] = rim
    b[1, 1:7] = np.maximum(b[1, 1:7], hi * 0.9)
    return b


# -------------------------------------------------------------------- cards

AMBER = rgb(255, 200, 48)
ORANGE = rgb(255, 140, 40)
CYAN = rgb(90, 225, 255)
RED = rgb(255, 72, 52)
SHIELD = rgb(120, 175, 255)
SAND = rgb(240, 214, 140)
PALE = rgb(225, 228, 232)


def card_face():
    c = np.zeros((21, 40, 3))
    body = Mask(40, 21).poly(round_rect_pts(0, 0, 40, 21, 3.2)).cov()
    rim_in = Mask(40, 21).poly(round_rect_pts(1, 1, 39, 20, 2.4)).cov()
    face = vgrad(rgb(58, 64, 76), rgb(30, 34, 42), 21)[:, None, :] * np.ones((1, 40, 1))
    grain = hash_noise(40, 21, 77) * 0.03 - 0.015
    face = np.clip(face + grain[..., None], 0, 1)
    edge = vgrad(rgb(150, 158, 172), rgb(40, 44, 52), 21)[:, None, :] * np.ones((1, 40, 1))
    paint(c, edge, body)
    paint(c, face, rim_in)
    return c, body


def draw_icon(c, colour, cov, shadow=True):
    if shadow:
        sh = np.zeros_like(cov)
        sh[1:, 1:] = cov[:-1, :-1]
        paint(c, rgb(10, 12, 16), sh * 0.8)
    paint(c, colour, cov)
    # a lighter rim on the lit side of the icon
    hi = np.clip(cov - np.pad(cov, ((1, 0), (1, 0)))[:-1, :-1], 0, 1)
    paint(c, np.clip(colour * 0.5 + 0.5, 0, 1), hi * 0.7)


def arrow_cov(cx, top, bottom, up=True, head_w=12.0, head_h=7.0, shaft=4.4):
    m = Mask(40, 21)
    if up:
        m.poly([(cx, top), (cx + head_w / 2, top + head_h), (cx + shaft / 2, top + head_h),
                (cx + shaft / 2, bottom), (cx - shaft / 2, bottom), (cx - shaft / 2, top + head_h),
                (cx - head_w / 2, top + head_h)])
    else:
        m.poly([(cx, bottom), (cx + head_w / 2, bottom - head_h), (cx + shaft / 2, bottom - head_h),
                (cx + shaft / 2, top), (cx - shaft / 2, top), (cx - shaft / 2, bottom - head_h),
                (cx - head_w / 2, bottom - head_h)])
    return m.cov()


def seg_digit_cov(ch, x0, x1, y_top, y_base):
    m = Mask(40, 21)
    mapper = ui_seg.box_mapper(x0, x1, y_top, y_base)
    for p in ui_seg.outline(ch, mapper, 1.15, 1.0, 0.25):
        m.poly(p)
    return m.cov()


def divider(c, x):
    c[4:17, x] = np.minimum(c[4:17, x], rgb(22, 24, 30))
    c[4:17, x + 1] = np.maximum(c[4:17, x + 1], rgb(70, 76, 88))


def card_move(count, up):
    c, body = card_face()
    col = AMBER if up else ORANGE
    draw_icon(c, col, arrow_cov(11.5, 3.0, 18.0, up))
    divider(c, 22)
    # a lone 1 sits on the middle of the number area, not on its right stem
    shift = -3.0 if count == 1 else 0.0
    draw_icon(c, PALE, seg_digit_cov(str(count), 28.0 + shift, 34.0 + shift, 4.2, 16.8))
    return c, body


def card_uturn():
    c, body = card_face()
    m = Mask(40, 21)
    # up the left, over the top and back down the right, head pointing down
    pts = [(12.0, 17.5)] + m.arc_pts(20.0, 9.0, 8.0, 180, 360, 24)[0:] + [(28.0, 11.0)]
    m.line(pts, 3.6, round_caps=False)
    m.poly([(22.2, 10.5), (33.8, 10.5), (28.0, 18.2)])
    draw_icon(c, CYAN, m.cov())
    return c, body


def card_turn(right):
    c, body = card_face()
    m = Mask(40, 21)
    # from the bottom, up, then round a quarter bend towards the side
    if right:
        pts = [(15.0, 18.0), (15.0, 12.0)] + m.arc_pts(21.0, 12.0, 6.0, 180, 270, 16) + [(24.5, 6.0)]
        m.line(pts, 3.6, round_caps=False)
        m.poly([(24.0, 0.8), (31.2, 6.0), (24.0, 11.2)])
    else:
        pts = [(25.0, 18.0), (25.0, 12.0)] + m.arc_pts(19.0, 12.0, 6.0, 360, 270, 16) + [(15.5, 6.0)]
        m.line(pts, 3.6, round_caps=False)
        m.poly([(16.0, 0.8), (8.8, 6.0), (16.0, 11.2)])
    draw_icon(c, CYAN, m.cov())
    return c, body


def card_fire():
    c, body = card_face()
    m = Mask(40, 21)
    cx, cy = 20.0, 10.5
    m.ring(cx, cy, 7.4, 5.4)
    m.ellipse(cx, cy, 1.9, 1.9)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a0, a1 = 3.2, 9.4
        m.line([(cx + dx * a0, cy + dy * a0), (cx + dx * a1, cy + dy * a1)], 1.6, round_caps=False)
    draw_icon(c, RED, m.cov())
    # heat streaks either side of the sight
    s = Mask(40, 21)
    for y in (7.5, 10.5, 13.5):
        s.line([(3.5 + abs(y - 10.5) * 0.6, y), (9.0, y)], 1.1)
        s.line([(31.0, y), (36.5 - abs(y - 10.5) * 0.6, y)], 1.1)
    paint(c, rgb(255, 150, 90), s.cov() * 0.8)
    return c, body


def card_shield():
    c, body = card_face()
    m = Mask(40, 21)
    cx = 20.0
    m.poly([(cx - 7.0, 2.5), (cx, 1.5), (cx + 7.0, 2.5), (cx + 7.0, 9.5), (cx + 5.0, 14.5),
            (cx, 19.0), (cx - 5.0, 14.5), (cx - 7.0, 9.5)])
    cov = m.cov()
    draw_icon(c, SHIELD, cov)
    inner = Mask(40, 21).poly([(cx, 4.0), (cx + 4.6, 4.6), (cx + 4.6, 9.6), (cx + 3.2, 13.2),
                               (cx, 16.4)]).cov()
    paint(c, rgb(200, 225, 255), inner * 0.85)
    # small arcs: the field
    f = Mask(40, 21)
    for side in (-1, 1):
        pts = f.arc_pts(cx, 10.5, 12.5, 180 - 35 if side < 0 else -35, 180 + 35 if side < 0 else 35, 10)
        f.line(pts, 1.2)
    paint(c, rgb(150, 200, 255), f.cov() * 0.75)
    return c, body


def hourglass_cov(cx):
    m = Mask(40, 21)
    m.rect(int(cx - 5), 2, int(cx + 5), 4)
    m.rect(int(cx - 5), 17, int(cx + 5), 19)
    m.poly([(cx - 4.2, 4), (cx + 4.2, 4), (cx + 0.9, 10.5), (cx + 4.2, 17), (cx - 4.2, 17),
            (cx - 0.9, 10.5)])
    return m


def card_wait(long_wait):
    c, body = card_face()
    cx = 9.0
    frame = Mask(40, 21)
    frame.rect(int(cx - 5), 2, int(cx + 5), 4)
    frame.rect(int(cx - 5), 17, int(cx + 5), 19)
    frame.line([(cx - 4.0, 4.2), (cx - 0.9, 10.5), (cx - 4.0, 16.8)], 1.0)
    frame.line([(cx + 4.0, 4.2), (cx + 0.9, 10.5), (cx + 4.0, 16.8)], 1.0)
    draw_icon(c, PALE, frame.cov())
    sand = Mask(40, 21)
    if long_wait:
        # plenty still to run: a full top bulb
        sand.poly([(cx - 3.0, 5.2), (cx + 3.0, 5.2), (cx + 0.6, 10.0), (cx - 0.6, 10.0)])
        sand.poly([(cx - 1.2, 16.0), (cx + 1.2, 16.0), (cx, 14.8)])
    else:
        sand.poly([(cx - 1.2, 8.2), (cx + 1.2, 8.2), (cx + 0.5, 10.0), (cx - 0.5, 10.0)])
        sand.poly([(cx - 3.2, 16.0), (cx + 3.2, 16.0), (cx + 1.0, 12.6), (cx - 1.0, 12.6)])
    sand.line([(cx, 10.0), (cx, 14.5)], 0.6)
    paint(c, SAND, sand.cov())
    divider(c, 18)
    word = "LONG" if long_wait else "SHORT"
    t = text_mask(word, "3x5")
    tw = t.shape[1]
    x0 = 20 + (19 - tw) // 2
    y0 = 5
    c[y0 + 1:y0 + 6, x0 + 1:x0 + 1 + tw][t > 0] = rgb(12, 14, 18)
    c[y0:y0 + 5, x0:x0 + tw][t > 0] = PALE
    # a scale of ticks under the word: long fills it, short only a part
    n = 5 if long_wait else 2
    for k in range(5):
        x = 21 + k * 3 + (1 if tw < 19 else 0)
        col = SAND if k < n else rgb(70, 74, 84)
        c[13:16, x:x + 2] = col
    return c, body


def cards():
    return [card_move(3, True), card_move(2, True), card_move(1, True),
            card_move(1, False), card_move(2, False), card_uturn(),
            card_turn(True), card_turn(False), card_fire(), card_shield(),
            card_wait(True), card_wait(False)]


# --------------------------------------------------------------- plate kit

STEEL_FACE = rgb(92, 98, 108)
STEEL_LIGHT = rgb(170, 176, 186)
STEEL_DARK = rgb(44, 47, 54)
STEEL_RIM = rgb(24, 26, 30)

PANEL_LIT = {"green": rgb(130, 255, 140), "blue": rgb(140, 210, 255)}
PANEL_GLASS = {"green": (rgb(12, 46, 22), rgb(6, 26, 12)),
               "blue": (rgb(10, 28, 52), rgb(6, 14, 32))}
PANEL_GHOST = {"green": rgb(28, 74, 40), "blue": rgb(24, 52, 86)}
# The counters' unlit segments: dark enough that a lit 1 never reads as an 8.
DIGIT_GHOST = {"green": rgb(13, 32, 19), "blue": rgb(12, 22, 40)}
OFF_GLASS = (rgb(22, 25, 28), rgb(13, 15, 17))
OFF_GHOST = rgb(40, 44, 48)


def plate_body(w, h):
    """A steel plate with bevelled edges and cut corners; returns (img, mask)."""
    p = np.zeros((h, w, 3))
    grain = (hash_noise(w, h, 901) - 0.5) * 0.035
    p[:] = np.clip(STEEL_FACE + grain[..., None], 0, 1)
    p[0, :] = STEEL_RIM
    p[h - 1, :] = STEEL_RIM
    p[:, 0] = STEEL_RIM
    p[:, w - 1] = STEEL_RIM
    p[1, 1:w - 1] = STEEL_LIGHT
    p[1:h - 1, 1] = STEEL_LIGHT
    p[h - 2, 2:w - 1] = STEEL_DARK
    p[2:h - 1, w - 2] = STEEL_DARK
    mask = np.ones((h, w))
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        mask[y, x] = 0.0
    return p, mask


def glass(p, x0, y0, w, h, lit, colour):
    top, bottom = PANEL_GLASS[colour] if lit else OFF_GLASS
    g = vgrad(top, bottom, h)[:, None, :] * np.ones((1, w, 1))
    g[1::2] *= 0.86  # scan lines
    # the recess edge around the glass
    p[y0 - 1, x0 - 1:x0 + w + 1] = STEEL_RIM
    p[y0 - 1:y0 + h + 1, x0 - 1] = STEEL_RIM
    p[y0 + h, x0 - 1:x0 + w + 1] = STEEL_LIGHT * 0.85
    p[y0 - 1:y0 + h + 1, x0 + w] = STEEL_LIGHT * 0.85
    p[y0:y0 + h, x0:x0 + w] = g
    # faint reflection across the upper glass
    p[y0, x0:x0 + w] = np.clip(p[y0, x0:x0 + w] + 0.05, 0, 1)


def put_text(p, text, x, y, colour, font="5x7", glow=None):
    t = text_mask(text, font)
    h, w = t.shape
    if glow is not None:
        g = np.zeros((h + 2, w + 2))
        for dy in (0, 1, 2):
            for dx in (0, 1, 2):
                g[dy:dy + h, dx:dx + w] = np.maximum(g[dy:dy + h, dx:dx + w], t)
        sub = p[y - 1:y + h + 1, x - 1:x + w + 1]
        sub[:] = np.clip(sub + glow[None, None, :] * g[..., None] * 0.22, 0, 1)
    sub = p[y:y + h, x:x + w]
    sub[t > 0] = colour
    return w


def put_text_centred(p, text, cx, y, colour, font="5x7", glow=None):
    w = text_width(text, font)
    return put_text(p, text, int(round(cx - w / 2.0)), y, colour, font, glow)


def led(p, x, y, on, colour):
    """A 2 x 3 indicator pip."""
    if on:
        p[y:y + 3, x:x + 2] = PANEL_LIT[colour]
        p[y + 1, x:x + 2] = np.clip(PANEL_LIT[colour] * 0.6 + 0.4, 0, 1)
    else:
        p[y:y + 3, x:x + 2] = OFF_GHOST


# ----------------------------------------------------------- status plates

TOP_W, TOP_H = 64, 28


def top_plate(kind, colour):
    """kind: 'standby', 'off-standby', 'prompt', 'running', 'off-running'."""
    p, mask = plate_body(TOP_W, TOP_H)
    # screws in the bezel corners
    for sx, sy in ((2, 2), (60, 2), (2, 24), (60, 24)):
        p[sy:sy + 2, sx:sx + 2] = rgb(60, 64, 72)
        p[sy, sx] = rgb(200, 204, 212)
    gx, gy, gw, gh = 5, 5, 54, 18
    if kind == "prompt":
        # the run button: raised and lit, inviting a click
        bx, by, bw, bh = 4, 4, 56, 20
        face_top = {"green": rgb(120, 245, 130), "blue": rgb(120, 195, 255)}[colour]
        face_bot = {"green": rgb(30, 150, 50), "blue": rgb(30, 90, 200)}[colour]
        ink = {"green": rgb(8, 40, 14), "blue": rgb(6, 20, 54)}[colour]
        p[by - 1, bx - 1:bx + bw + 1] = STEEL_RIM
        p[by + bh, bx - 1:bx + bw + 1] = STEEL_RIM
        p[by - 1:by + bh + 1, bx - 1] = STEEL_RIM
        p[by - 1:by + bh + 1, bx + bw] = STEEL_RIM
        face = vgrad(face_top, face_bot, bh)[:, None, :] * np.ones((1, bw, 1))
        p[by:by + bh, bx:bx + bw] = face
        p[by, bx:bx + bw] = np.clip(face_top * 0.5 + 0.5, 0, 1)
        p[by:by + bh, bx] = np.clip(face_top * 0.6 + 0.35, 0, 1)
        p[by + bh - 1, bx + 1:bx + bw] = face_bot * 0.6
        p[by + 1:by + bh, bx + bw - 1] = face_bot * 0.6
        # a play mark before RUN, PROGRAM below
        w1 = 4 + 3 + text_width("RUN")
        x1 = int(round(bx + (bw - w1) / 2.0))
        for k, n in enumerate((1, 2, 3, 4, 3, 2, 1)):
            p[by + 2 + k, x1:x1 + n] = ink
        put_text(p, "RUN", x1 + 7, by + 2, ink)
        put_text_centred(p, "PROGRAM", bx + bw / 2.0, by + 11, ink)
        return p, mask
    lit = kind in ("standby", "running")
    glass(p, gx, gy, gw, gh, lit, colour)
    word = "STANDBY" if kind.endswith("standby") else "RUNNING"
    ink = PANEL_LIT[colour] if lit else OFF_GHOST
    ghost = PANEL_GHOST[colour] if lit else OFF_GHOST
    cx = gx + gw / 2.0
    put_text_centred(p, word, cx, gy + 6, ink, glow=PANEL_LIT[colour] if lit else None)
    # indicator pips: standby one steady pip each side, running a chase mark
    led(p, gx + 2, gy + 8, lit, colour)
    led(p, gx + gw - 4, gy + 8, lit, colour)
    # a thin status rule under the word
    rule_y = gy + 15
    for x in range(gx + 8, gx + gw - 8):
        dashed = word == "RUNNING" and (x - gx) % 4 >= 2
        on = lit and not dashed
        p[rule_y, x] = (PANEL_LIT[colour] * (0.55 if word == "STANDBY" else 0.9)) if on else ghost
    return p, mask


def top_frames():
    kinds = [("standby", "green"), ("off-standby", "green"), ("prompt", "green"),
             ("running", "green"), ("standby", "blue"), ("off-standby", "blue"),
             ("prompt", "blue"), ("running", "blue"), ("off-running", "green")]
    return [top_plate(k, c) for k, c in kinds]


# ------------------------------------------------------------- power panels

BOT_W, BOT_H = 64, 49
BAR_SLOTS = [(3 + 10 * k, 3) for k in range(6)]
DIGIT_AT = [(46, 36), (54, 36)]
UPPER_Y, LOWER_Y = 26, 37


def bar_tray(p, colour):
    # one dark tray holding the six slots, separators between them
    p[2:22, 2:62] = STEEL_RIM
    p[21, 2:62] = STEEL_LIGHT * 0.8
    p[2:22, 61] = STEEL_LIGHT * 0.8
    cell = {"green": (rgb(20, 44, 26), rgb(10, 24, 14)), "blue": (rgb(16, 30, 52), rgb(8, 16, 30))}[colour]
    for x, y in BAR_SLOTS:
        g = vgrad(cell[0], cell[1], 18)[:, None, :] * np.ones((1, 8, 1))
        p[y:y + 18, x:x + 8] = g
        p[y:y + 18, x] = cell[1] * 0.8
        p[y, x:x + 8] = cell[1] * 0.8
        # the unlit tube's faint highlight column
        p[y + 2:y + 16, x + 3] = cell[0] * 1.25


def digit_field(p, colour, lit):
    x0, y0 = DIGIT_AT[0][0] - 2, DIGIT_AT[0][1] - 2
    w, h = 17, 13
    p[y0:y0 + h, x0:x0 + w] = rgb(4, 10, 6) if colour == "green" else rgb(4, 6, 14)
    p[y0, x0:x0 + w] = STEEL_RIM
    p[y0:y0 + h, x0] = STEEL_RIM
    p[y0 + h - 1, x0:x0 + w] = PANEL_GHOST[colour] if lit else OFF_GHOST
    p[y0:y0 + h, x0 + w - 1] = PANEL_GHOST[colour] if lit else OFF_GHOST
    ghost = DIGIT_GHOST[colour] if lit else OFF_GHOST
    for dx, dy in DIGIT_AT:
        for s in "abcdefg":
            for x, y in SEG5X9[s]:
                p[dy + y, dx + x] = ghost


def bottom_panel(kind, colour):
    """kind: charging, system, online, off, prom, left."""
    p, mask = plate_body(BOT_W, BOT_H)
    bar_tray(p, colour)
    lit = kind != "off"
    gx, gy, gw, gh = 3, 24, 58, 22
    glass(p, gx, gy, gw, gh, lit, colour)
    on = PANEL_LIT[colour]
    ghost = PANEL_GHOST[colour] if lit else OFF_GHOST
    glow = PANEL_LIT[colour]
    cx = gx + gw / 2.0
    if kind in ("charging", "system", "off", "online"):
        upper = "SYSTEM"
        lower = "ONLINE" if kind == "online" else "CHARGING"
        up_on = kind in ("system", "online")
        lo_on = kind in ("charging", "online")
        put_text_centred(p, upper, cx, UPPER_Y, on if up_on else ghost, glow=glow if up_on else None)
        put_text_centred(p, lower, cx, LOWER_Y, on if lo_on else ghost, glow=glow if lo_on else None)
        return p, mask
    put_text(p, "POWER", gx + 4, UPPER_Y, on, glow=glow)
    put_text(p, "PROM" if kind == "prom" else "LEFT", gx + 4, LOWER_Y, on, glow=glow)
    # a small right-pointing rule between word and digits
    for x in range(gx + 30, gx + 38):
        p[LOWER_Y + 3, x] = ghost
    p[LOWER_Y + 2, gx + 37] = ghost
    p[LOWER_Y + 4, gx + 37] = ghost
    digit_field(p, colour, True)
    return p, mask


def bottom_frames():
    order = ["charging", "system", "online", "off", "prom", "left"]
    out = []
    for colour in SETS:
        for k in order:
            out.append(bottom_panel(k, colour))
    return out


# -------------------------------------------------------------------- build


def place(sheet, pic, mask, x, y):
    h, w = pic.shape[:2]
    region = sheet[y:y + h, x:x + w]
    m = mask[..., None]
    region[:] = region * (1 - m) + pic * m


def build():
    sheet = canvas(W, H)
    keep = np.zeros((H, W), dtype=bool)  # where frames lie (the rest stays black)

    def put(pic, mask, x, y):
        place(sheet, pic, mask, x, y)
        keep[y:y + pic.shape[0], x:x + pic.shape[1]] |= mask > 0.5

    for i, (c, body) in enumerate(cards()):
        put(c, body, *card_pos(i))
    for i, colour in enumerate(SETS):
        put(bar(colour), np.ones((18, 8)), *bar_pos(i))
    for blue, colour in enumerate(SETS):
        for i in range(20):
            g = glyph(i, colour)
            put(g, (g.max(axis=2) > 0).astype(float), *glyph_pos(i, blue))
    for i, (p, m) in enumerate(top_frames()):
        put(p, m, *top_pos(i))
    for i, (p, m) in enumerate(bottom_frames()):
        put(p, m, *bottom_pos(i))
    img = to_image(sheet, floor=12)
    arr = np.asarray(img).copy()
    arr[~keep] = 0
    img = Image.fromarray(arr, "RGB")
    return img


if __name__ == "__main__":
    out = build()
    print(save(out, "zantiple_sf02.png", preview_scale=3))
