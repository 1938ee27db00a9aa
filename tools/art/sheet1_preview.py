"""Previews of sprite sheet 1 for judging it by eye (never committed): the
sheet and its frames enlarged, and mock boards drawn the way the game draws
them, with its mask, alpha and additive blends, tints, turns and scales.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw

from common_draw import Rand

BOARD1 = [
    [1, 1, 1, 1, 61, 62, 1, 1, 1, 1],
    [84, 1, 7, 1, 61, 62, 1, 12, 1, 86],
    [1, 1, 1, 1, 107, 108, 1, 1, 1, 1],
    [110, 1, 28, (1, 3), 2, 2, 2, 1, 1, 109],
    [62, 6, 1, 1, (1, 4), 5, 1, 1, 6, 61],
    [62, 6, 1, 1, 5, (1, 4), 1, 1, 6, 61],
    [108, 1, 1, 2, 2, 2, (1, 3), 26, 1, 107],
    [1, 1, 1, 1, 109, 110, 1, 1, 1, 1],
    [87, 1, 12, 1, 61, 62, 1, 7, 1, 85],
    [1, 1, 1, 1, 61, 62, 1, 1, 1, 1],
]

SHOWCASE = [
    [1, 21, 1, 31, 1, 2, 2, 39, 51, 51],
    [1, 1, 1, 47, 1, 1, 1, 1, 1, 1],
    [22, 1, 1, 47, 1, (1, 13), 1, (1, 14), 1, 24],
    [1, (1, 3), (1, 4), 35, 1, 5, 7, 8, 9, 10],
    [84, 1, 1, 1, 1, 11, 12, 15, 83, 86],
    [85, 6, 6, 26, 27, 28, 29, 1, 1, 87],
    [1, 1, 1, 1, 1, 23, 1, 51, 51, 43],
    [1, 109, 59, 110, 1, 0, 1, 64, 63, 1],
    [1, 61, 0, 62, 1, 1, 1, 66, 65, 1],
    [1, 107, 60, 108, 1, 0, 1, 1, 1, 1],
]

SHOCK = set(range(31, 55))


def cell_centre(r, c):
    return 113 + 46 * c, 33 + 46 * r


class Screen:
    """A 640x480 float picture with the game's drawing operations."""

    def __init__(self):
        self.px = np.zeros((480, 640, 3))

    def draw(self, frame, x, y, blend="mask", alpha=1.0, tint=(255, 255, 255),
             rot=0.0, sx=1.0, sy=1.0):
        reach = int(math.ceil(33 * max(sx, sy))) + 2
        x0, x1 = max(int(x) - reach, 0), min(int(x) + reach, 640)
        y0, y1 = max(int(y) - reach, 0), min(int(y) + reach, 480)
        if x0 >= x1 or y0 >= y1:
            return
        ys, xs = np.mgrid[y0:y1, x0:x1].astype(np.float64)
        dx, dy = xs + 0.5 - int(x), ys + 0.5 - int(y)
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        u = (dx * c + dy * s) / sx + 23.0
        v = (-dx * s + dy * c) / sy + 23.0
        iu, iv = np.floor(u).astype(int), np.floor(v).astype(int)
        ok = (iu >= 0) & (iu < 46) & (iv >= 0) & (iv < 46)
        src = np.zeros(ok.shape + (3,))
        src[ok] = frame[iv[ok], iu[ok]] / 255.0
        ok &= src.max(axis=2) > 0
        col = src * (np.array(tint) / 255.0)
        dst = self.px[y0:y1, x0:x1]
        if blend == "mask":
            dst[ok] = col[ok]
        elif blend == "alpha":
            dst[ok] = col[ok] * alpha + dst[ok] * (1.0 - alpha)
        else:
            dst[ok] = np.minimum(dst[ok] + col[ok] * alpha, 1.0)

    def image(self, scale=1):
        img = Image.fromarray(np.rint(self.px * 255).astype(np.uint8), "RGB")
        if scale != 1:
            img = img.resize((640 * scale, 480 * scale), Image.NEAREST)
        return img


def draw_board(scr, frames, layout, in_game=True, phase=0, shock_on=True, rot_angle=0):
    blocks = []
    for r, row in enumerate(layout):
        for c, cell in enumerate(row):
            t1, t2 = cell if isinstance(cell, tuple) else (cell, 0)
            x, y = cell_centre(r, c)
            if in_game and t2 == 3:
                blocks.append((x, y))
                t2 = 0
            if in_game and t1 in SHOCK:
                if shock_on:
                    scr.draw(frames[t1 + phase], x, y)
                else:
                    scr.draw(frames[1], x, y)
                    if t1 < 47:
                        scr.draw(frames[55 + (t1 - 31) // 4], x, y)
                continue
            scr.draw(frames[t1], x, y)
            if t2 in (13, 14) and in_game:
                scr.draw(frames[t2], x, y, rot=rot_angle if t2 == 14 else -rot_angle)
            elif t2:
                scr.draw(frames[t2], x, y)
    for x, y in blocks:
        scr.draw(frames[3], x, y)


def explosion(scr, frames, x, y, update):
    """The explosion as its update number `update` (1-based) draws it."""
    fire = 98 if update < 10 else 99 + (update - 10) // 10
    if update < 80:
        scr.draw(frames[fire], x, y, blend="add", alpha=0.6)
    sc = 1.5 + 0.02 * (update - 1)
    al = 1.0 - 0.01 * (update - 1)
    scr.draw(frames[16], x, y, blend="alpha", alpha=al, rot=10 * (update - 1), sx=sc, sy=sc)


def burst(scr, frames, x, y, cc, age, seed):
    rand = Rand(seed)
    tint = (50, 100, 225) if cc == 0 else (225, 100, 100)
    for _ in range(31):
        spd, rot, sc = rand.uniform(1, 4), rand.uniform(0, 360), rand.uniform(0.2, 0.6)
        px = x + spd * age * math.sin(math.radians(rot))
        py = y - spd * age * math.cos(math.radians(rot))
        scr.draw(frames[98], px, py, blend="add", alpha=max(1.0 - 0.01 * age, 0),
                 tint=tint, sx=sc + 0.2, sy=sc + 0.2)


def robots(scr, frames, green, blue, tread=0, shield=None):
    for (x, y, rot), base, team in ((green, 88, 0), (blue, 92, 1)):
        if x is None:
            continue
        scr.draw(frames[base + tread], x, y, rot=rot)
        if shield == team:
            tint = (20, 250, 100) if team == 0 else (20, 100, 250)
            scr.draw(frames[17 + tread], x, y, blend="add", alpha=0.6, tint=tint,
                     sx=1.31, sy=1.27)


def scene_board1(frames):
    scr = Screen()
    draw_board(scr, frames, BOARD1)
    robots(scr, frames, (113, 79, 180), (527, 401, 0), shield=0)
    return scr


def scene_showcase(frames, phase=0, shock_on=True):
    scr = Screen()
    draw_board(scr, frames, SHOWCASE, phase=phase, shock_on=shock_on, rot_angle=30)
    robots(scr, frames, (159, 217, 90), (389, 309, 270), shield=1)
    # A bolt leaving the right-firing cannon with its after-images.
    bx, by = cell_centre(2, 0)
    for k in range(6, 0, -1):
        scr.draw(frames[25], bx + 64 - 8 * k, by, blend="add", alpha=1.0 - 0.02 * k * 4,
                 rot=90, sx=0.8 - 0.02 * k * 4, sy=0.8 - 0.02 * k * 4)
    scr.draw(frames[25], bx + 64, by, rot=90)
    # A green shot heading up with its trail.
    gx, gy = 205, 260
    for k in range(8, 0, -1):
        scr.draw(frames[91], gx, gy + 6 * k, blend="add", alpha=1 - 0.02 * k * 3,
                 sx=1 - 0.02 * k * 3, sy=1 - 0.02 * k * 3)
    scr.draw(frames[91], gx, gy)
    # A blue rocket heading left with smoke puffs.
    rx, ry = 300, 355
    for k in range(10, 0, -1):
        sc = 0.4 + 0.02 * k * 3
        scr.draw(frames[97], rx + 6 * k, ry, blend="alpha", alpha=1 - 0.02 * k * 3,
                 rot=37 * k, sx=sc, sy=sc)
    scr.draw(frames[95], rx, ry, rot=270)
    explosion(scr, frames, 481, 171, 24)
    burst(scr, frames, 435, 263, 1, 14, 5)
    burst(scr, frames, 251, 125, 0, 6, 6)
    scr.draw(frames[106], *cell_centre(9, 9))
    return scr


def explosion_strip(frames):
    """An explosion's life in twelve steps, shields and bursts, over floor."""
    scr = Screen()
    for r in range(11):
        for c in range(14):
            scr.draw(frames[1], 23 + 46 * c, 23 + 46 * r)
    for k, u in enumerate([1, 6, 12, 20, 30, 42, 52, 62, 72, 80, 90, 100]):
        explosion(scr, frames, 60 + 104 * (k % 6), 70 + 125 * (k // 6), u)
    for k in range(8):
        scr.draw(frames[17 + k % 4], 50 + 76 * k, 330, blend="add", alpha=0.6,
                 tint=(20, 250, 100) if k % 2 else (20, 100, 250), sx=1.3, sy=1.3)
    for k in range(6):
        burst(scr, frames, 60 + 104 * k, 425, k % 2, 3 + 8 * k, 40 + k)
    return scr


def frames_sheet(frames, scale=4):
    """Every frame enlarged over a checkerboard (where black is transparent)."""
    cell = 46 * scale + 14
    cols = 13
    rows = (len(frames) + cols - 1) // cols
    img = Image.new("RGB", (cols * cell, rows * cell), (60, 60, 60))
    draw = ImageDraw.Draw(img)
    yy, xx = np.mgrid[0:46 * scale, 0:46 * scale]
    checker = np.where(((xx // 8 + yy // 8) % 2)[..., None] == 0, 40, 70).astype(np.uint8)
    checker = np.repeat(checker, 3, axis=2)
    for i, pic in frames.items():
        big = np.repeat(np.repeat(pic, scale, axis=0), scale, axis=1)
        m = big.max(axis=2) > 0
        out = checker.copy()
        out[m] = big[m]
        x, y = (i % cols) * cell, (i // cols) * cell
        img.paste(Image.fromarray(out, "RGB"), (x + 7, y + 12))
        draw.text((x + 8, y), str(i), fill=(255, 255, 0))
    return img


def write_all(frames, sheet, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    Image.fromarray(sheet, "RGB").resize((1280, 960), Image.NEAREST).save(
        os.path.join(out_dir, "sheet_x2.png"))
    frames_sheet(frames).save(os.path.join(out_dir, "frames_x4.png"))
    b1 = scene_board1(frames)
    b1.image().save(os.path.join(out_dir, "board1.png"))
    b1.image(2).save(os.path.join(out_dir, "board1_x2.png"))
    show = scene_showcase(frames)
    show.image().save(os.path.join(out_dir, "showcase.png"))
    show.image(2).save(os.path.join(out_dir, "showcase_x2.png"))
    scene_showcase(frames, phase=2, shock_on=False).image(2).save(
        os.path.join(out_dir, "showcase_off_x2.png"))
    explosion_strip(frames).image(2).save(os.path.join(out_dir, "effects_x2.png"))
    print("sheet1: previews in %s" % out_dir)
