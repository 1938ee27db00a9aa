"""Builds assets/graphx/zp_bkdrop.png: the screen frame around the board.

Two green circuit-board columns hold each robot's ten card sockets (with the
chip whose segment window shows the mark or idle light), the status-plate and
power-panel recesses; hazard stripes run round the board, whose area stays
pure black (the board shows through it).

Run from the repository root: /usr/bin/python3 tools/art/frame.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import ui_layout as L  # noqa: E402
from ui_common import (Rand, blur, canvas, hash_noise, rgb, save, text_mask,  # noqa: E402
                       text_width, to_image)
from ui_parts import GHOST, GLASS, seg_pixels  # noqa: E402

W, H = L.SCREEN_W, L.SCREEN_H
PCB_W = 78                      # circuit board width of a column
RAIL = 2                        # steel rail between board and stripes
STRIPE = 10                     # hazard band width

PCB = rgb(20, 66, 38)
PCB_DARK = rgb(12, 44, 25)
TRACE = rgb(38, 108, 58)
TRACE_HI = rgb(54, 132, 74)
COPPER = rgb(176, 150, 72)
COPPER_DARK = rgb(96, 78, 34)
SILK = rgb(214, 222, 210)
YELLOW = rgb(238, 190, 26)
STRIPE_DARK = rgb(34, 31, 24)
RIM = rgb(12, 14, 16)
STEEL = rgb(104, 110, 120)
STEEL_HI = rgb(176, 182, 192)
STEEL_LO = rgb(52, 56, 62)
CHIP = rgb(30, 31, 36)
CHIP_HI = rgb(62, 64, 72)
CHIP_LO = rgb(16, 17, 20)
PIN = rgb(168, 170, 176)


# ------------------------------------------------------------ circuit board


def pcb_column(seed):
    """The bare board of one column, drawn as the left one (outer edge x 0)."""
    h, w = H, PCB_W
    col = np.zeros((h, w, 3))
    n1 = blur(hash_noise(w, h, seed), 3)
    n1 = (n1 - n1.mean()) / (n1.std() + 1e-9)
    fine = hash_noise(w, h, seed + 1) - 0.5
    t = np.linspace(0.0, 1.0, h)[:, None, None]
    base = PCB[None, None, :] * (1.04 - 0.1 * t)
    col[:] = base + (PCB - PCB_DARK)[None, None, :] * (0.35 * n1[..., None]) + 0.012 * fine[..., None]
    # the board's outer edge and its top and bottom edges
    col[:, 0] = PCB_DARK * 0.8
    col[:, 1] = PCB * 1.15
    col[0, :] = PCB_DARK * 0.8
    col[h - 1, :] = PCB_DARK * 0.8
    return np.clip(col, 0, 1)


def hline(im, x0, x1, y, c):
    if x0 > x1:
        x0, x1 = x1, x0
    im[y, x0:x1 + 1] = c


def vline(im, x, y0, y1, c):
    if y0 > y1:
        y0, y1 = y1, y0
    im[y0:y1 + 1, x] = c


def trace(im, pts, c=TRACE):
    """A one-pixel copper trace through points joined by straight or 45 degree runs."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        n = max(abs(dx), abs(dy))
        sx = (dx > 0) - (dx < 0)
        sy = (dy > 0) - (dy < 0)
        for k in range(n + 1):
            x = x0 + (sx * k if abs(dx) >= k else dx)
            y = y0 + (sy * k if abs(dy) >= k else dy)
            if 0 <= x < im.shape[1] and 0 <= y < im.shape[0]:
                im[y, x] = c


def via(im, x, y):
    im[y - 1:y + 2, x - 1:x + 2] = COPPER
    im[y, x] = COPPER_DARK * 0.5
    im[y - 1, x - 1] = COPPER * 1.1


def smd(im, x, y, horizontal=True, body=rgb(40, 36, 30)):
    """A tiny two-pad part."""
    if horizontal:
        im[y:y + 2, x:x + 5] = body
        im[y:y + 2, x] = PIN
        im[y:y + 2, x + 4] = PIN
        im[y, x + 1:x + 4] = body * 1.6
    else:
        im[y:y + 5, x:x + 2] = body
        im[y, x:x + 2] = PIN
        im[y + 4, x:x + 2] = PIN
        im[y + 1:y + 4, x] = body * 1.6


def board_wiring(col, rnd):
    """Traces, vias and parts between the sockets of a column (left layout)."""
    # two bus lines down the outer edge
    for x in (3, 5):
        vline(col, x, 4, 377, TRACE)
    for i in range(10):
        y0 = 8 + 37 * i
        # chip pins to the bus
        for k, dy in enumerate((4, 7, 10, 13, 16)):
            y = y0 + dy + (1 if i == 1 else 0)
            hline(col, 6 if k % 2 else 4, 8, y, TRACE)
        # socket contacts out to the stripe side
        for k, dy in enumerate((3, 7, 11, 15)):
            y = y0 + dy
            xe = 70 + (k % 2) * 2
            trace(col, [(68, y), (xe, y), (xe + 3, y + 3), (xe + 3, y + 9 + k)], TRACE)
        # the gap below the socket: a row of parts and a crossing trace
        gy = y0 + 24
        if i < 9:
            trace(col, [(12, gy + 3), (20, gy + 3), (24, gy + 7), (44, gy + 7), (48, gy + 3), (60, gy + 3)])
            via(col, 12, gy + 3)
            via(col, 60, gy + 3)
            xs = 27 + rnd.randint(0, 4)
            for k in range(rnd.randint(2, 3)):
                smd(col, xs + 7 * k, gy + 3, True,
                    rnd.choice([rgb(40, 36, 30), rgb(120, 96, 60), rgb(36, 48, 70)]))
            via(col, 64 + rnd.randint(0, 2), gy + 8)
    # wiring of the lower area towards the plate and the panel
    for x in (3, 5):
        trace(col, [(x, 377), (x, 381), (x + 4, 385)])


# ------------------------------------------------------------------ sockets


def socket(im, x, y, outer_left=True, outer_right=True):
    """The card bed at the card's place (x, y) and its rim one or two pixels out."""
    cw, ch = L.CARD_W, L.CARD_H
    # rim
    x0 = x - (2 if outer_left else 1)
    x1 = x + cw + (1 if outer_right else 0)
    im[y - 2:y + ch + 2, x0:x1 + 1] = RIM
    im[y - 1, x0 + 1:x1] = STEEL_LO
    im[y - 1:y + ch + 1, x - 1] = STEEL_LO
    im[y + ch, x0 + 1:x1] = STEEL_HI * 0.8
    if outer_right:
        im[y - 1:y + ch + 1, x + cw] = STEEL_HI * 0.8
    # the bed: dark, with guide grooves and contacts at the inner end
    bed = np.zeros((ch, cw, 3))
    g = np.linspace(0.0, 1.0, ch)[:, None, None]
    bed[:] = rgb(30, 34, 36) * (1.0 - 0.25 * g)
    bed[2, :] = rgb(40, 45, 48)
    bed[ch - 3, :] = rgb(40, 45, 48)
    bed[0, :] = rgb(18, 20, 22)
    bed[:, 0] = rgb(18, 20, 22)
    im[y:y + ch, x:x + cw] = bed


def contacts(im, x, y, at_right):
    """Gold contacts of an empty socket."""
    cx = x + L.CARD_W - 4 if at_right else x + 2
    for k in range(5):
        yy = y + 5 + 3 * k
        im[yy, cx:cx + 2] = COPPER
        im[yy, cx + (1 if at_right else 0)] = COPPER * 1.15


def chip(im, wx, wy, colour, pins_left):
    """The little display chip whose segment window is at (wx, wy)."""
    if pins_left:
        x0, x1 = wx - 6, wx + 6
    else:
        x0, x1 = wx - 2, wx + 10
    y0, y1 = wy - 4, wy + 12
    im[y0:y1 + 1, x0:x1 + 1] = CHIP
    im[y0, x0:x1 + 1] = CHIP_HI
    im[y0:y1 + 1, x0] = CHIP_HI
    im[y1, x0:x1 + 1] = CHIP_LO
    im[y0:y1 + 1, x1] = CHIP_LO
    # pin-one dot
    px = x0 + 2 if pins_left else x1 - 2
    im[y0 + 2, px] = rgb(90, 92, 100)
    # pins
    for dy in (0, 3, 6, 9, 12):
        yy = y0 + 2 + dy
        if pins_left:
            im[yy, x0 - 3:x0] = PIN
            im[yy, x0 - 3] = PIN * 0.7
        else:
            im[yy, x1 + 1:x1 + 4] = PIN
            im[yy, x1 + 3] = PIN * 0.7
    # window: rim, glass and the unlit segments
    im[wy - 1:wy + 10, wx - 1:wx + 6] = CHIP_LO * 0.7
    im[wy:wy + 9, wx:wx + 5] = GLASS[colour]
    for x, y in seg_pixels("abcdefg"):
        im[wy + y, wx + x] = GHOST[colour]
    im[wy + 10, wx - 1:wx + 6] = CHIP_HI * 0.9


def silk_text(im, text, x, y, font="3x5", colour=SILK):
    t = text_mask(text, font)
    h, w = t.shape
    sub = im[y:y + h, x:x + w]
    sub[t > 0] = colour
    return w


def recess(im, x, y, w, h, label):
    """The empty place of a plate or panel: a dark steel pocket with screws."""
    im[y - 2:y + h + 2, x - 2:x + w + 2] = RIM
    im[y - 1, x - 1:x + w + 1] = STEEL_LO
    im[y - 1:y + h + 1, x - 1] = STEEL_LO
    im[y + h, x - 1:x + w + 1] = STEEL_HI * 0.85
    im[y - 1:y + h + 1, x + w] = STEEL_HI * 0.85
    floor = np.zeros((h, w, 3))
    g = np.linspace(0, 1, h)[:, None, None]
    floor[:] = rgb(40, 44, 50) * (1.0 - 0.3 * g)
    floor += (hash_noise(w, h, 31 + x)[..., None] - 0.5) * 0.03
    im[y:y + h, x:x + w] = np.clip(floor, 0, 1)
    # engraved label, dark with a light lower edge
    t = text_mask(label, "5x7")
    tw = t.shape[1]
    tx, ty = x + (w - tw) // 2, y + (h - 7) // 2
    im[ty + 1:ty + 8, tx:tx + tw][t > 0] = rgb(66, 70, 78)
    im[ty:ty + 7, tx:tx + tw][t > 0] = rgb(24, 26, 30)
    for sx, sy in ((x + 2, y + 2), (x + w - 4, y + 2), (x + 2, y + h - 4), (x + w - 4, y + h - 4)):
        im[sy:sy + 2, sx:sx + 2] = rgb(70, 74, 82)
        im[sy, sx] = rgb(150, 154, 162)


# ------------------------------------------------------------------ stripes


def hazard(im):
    """Yellow and black bands round the board, the stripes running at 45 degrees."""
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float64)
    period = 16.0
    # anti-aliased stripes from the distance to the nearest stripe edge
    u = np.mod(xs + ys + 1.0, period)
    d = np.minimum(np.abs(u - 0.0), np.abs(u - period / 2))
    d = np.minimum(d, np.abs(u - period))
    inside = (u < period / 2)
    cov = np.clip(d / 1.0, 0.0, 1.0)
    ymix = np.where(inside, 0.5 + 0.5 * cov, 0.5 - 0.5 * cov)
    stripes = YELLOW[None, None, :] * ymix[..., None] + STRIPE_DARK[None, None, :] * (1 - ymix[..., None])
    band = np.zeros((H, W), dtype=bool)
    bx0, by0, bx1, by1 = L.BOARD
    band[0:H, bx0 - STRIPE:bx0] = True
    band[0:H, bx1:bx1 + STRIPE] = True
    band[0:by0, bx0 - STRIPE:bx1 + STRIPE] = True
    band[by1:H, bx0 - STRIPE:bx1 + STRIPE] = True
    # shading across the band: raised in the middle, falling into the board
    dist = np.full((H, W), 99.0)
    dist = np.where(band & (xs < bx0), bx0 - 1 - xs, dist)
    dist = np.where(band & (xs >= bx1), np.minimum(dist, xs - bx1), dist)
    dist = np.where(band & (ys < by0), np.minimum(dist, by0 - 1 - ys), dist)
    dist = np.where(band & (ys >= by1), np.minimum(dist, ys - by1), dist)
    shade = 0.78 + 0.22 * np.clip(dist / 3.0, 0, 1)
    grit = 1.0 + (hash_noise(W, H, 5) - 0.5) * 0.08
    out = stripes * (shade * grit)[..., None]
    im[band] = np.clip(out[band], 0, 1)
    # a dark lip where the band drops to the board, and its light outer edge
    lip = band & (dist == 0)
    im[lip] = im[lip] * 0.45 + rgb(10, 9, 6) * 0.55


def rail(im, x):
    im[:, x] = STEEL_HI
    im[:, x + 1] = STEEL_LO


# ------------------------------------------------------------------- build


def build():
    im = canvas(W, H)
    left = pcb_column(101)
    board_wiring(left, Rand(7))
    right = pcb_column(202)
    board_wiring(right, Rand(11))
    im[:, 0:PCB_W] = left
    im[:, W - PCB_W:W] = right[:, ::-1]
    rail(im, PCB_W)
    rail(im, W - PCB_W - RAIL)
    im[:, W - PCB_W - RAIL] = STEEL_LO
    im[:, W - PCB_W - 1] = STEEL_HI
    hazard(im)

    for side, colour in ((0, "green"), (1, "blue")):
        for i in range(10):
            cx, cy = L.card(side, i)
            wx, wy = L.window(side, i)
            if side == 0:
                socket(im, cx, cy, True, True)
                contacts(im, cx, cy, True)
                chip(im, wx, wy, colour, True)
            else:
                socket(im, cx, cy, True, False)
                contacts(im, cx, cy, False)
                chip(im, wx, wy, colour, False)
            # slot number on the inner side
            num = "%d" % (i + 1)
            nw = text_width(num, "3x5")
            if side == 0:
                nx = 73 - nw // 2
            else:
                nx = W - 73 - (nw + 1) // 2
            silk_text(im, num, nx, cy + 1)
        # column name and its coloured lamp
        name = "GREEN" if side == 0 else "BLUE"
        lamp = rgb(90, 240, 110) if side == 0 else rgb(100, 180, 255)
        px, py = L.plate(side)
        tw = text_width(name)
        tx = px + (L.PLATE_W - tw) // 2 + 4
        silk_text(im, name, tx, 368, "5x7")
        im[368:375, tx - 8:tx - 3] = lamp * 0.55
        im[369:374, tx - 7:tx - 4] = lamp
        im[369, tx - 7] = np.clip(lamp * 0.5 + 0.5, 0, 1)
        silk_text(im, "P%d" % (side + 1), px + L.PLATE_W - 9 if side == 0 else px + 1, 378)
        recess(im, px, py, L.PLATE_W, L.PLATE_H, "STATUS")
        qx, qy = L.panel(side)
        recess(im, qx, qy, L.PANEL_W, L.PANEL_H, "POWER")

    # the board area stays exactly transparent
    bx0, by0, bx1, by1 = L.BOARD
    img = to_image(im, floor=12)
    arr = np.asarray(img).copy()
    arr[by0:by1, bx0:bx1] = 0
    return Image.fromarray(arr, "RGB")


if __name__ == "__main__":
    print(save(build(), "zp_bkdrop.png"))
