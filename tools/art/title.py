"""Builds assets/graphx/zp_title.png: the game's name in segment lettering.

The menu draws it tinted grey (180, 180, 180), so it is drawn bright; the same
segment shapes as the display font, large, slanted a little, bevelled and
glowing on black.

Run from the repository root: /usr/bin/python3 tools/art/title.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import ui_seg  # noqa: E402
from ui_common import Mask, blur, canvas, grow, rgb, save, to_image  # noqa: E402

W, H = 328, 108
WORD = "ZANTIPLE"

HALF = 4.6      # stroke half width (px)
TIP = 4.6
GAP = 1.3
BODY_W = 26.0   # stem centre to stem centre
PITCH = 39.0
Y_TOP, Y_BASE = 22.0, 82.0
SLANT = 0.12    # x shift per px of height


def letter_polys():
    total = PITCH * (len(WORD) - 1) + BODY_W
    x_start = (W - total) / 2.0
    yc = (Y_TOP + Y_BASE) / 2.0
    polys = []
    for i, ch in enumerate(WORD):
        x0 = x_start + PITCH * i
        base = ui_seg.box_mapper(x0, x0 + BODY_W, Y_TOP, Y_BASE)

        def mapper(fx, y, base=base):
            px, py = base(fx, y)
            return px + (yc - py) * SLANT, py

        # the title's I takes full-width bars, so it cannot pass for a "!"
        key = "title-I" if ch == "I" else ch
        polys.extend(ui_seg.outline(key, mapper, HALF, TIP, GAP))
    return polys


def build():
    m = Mask(W, H)
    for p in letter_polys():
        m.poly(p)
    cov = m.cov()
    im = canvas(W, H)

    # outer glow and a dark green outline that holds the letters off the glow
    halo = blur(grow(cov, 2), 3)
    im += rgb(20, 150, 50)[None, None, :] * np.clip(halo * 0.55, 0, 1)[..., None]
    edge = np.clip(blur(grow(cov, 1), 1) * 1.6, 0, 1)
    im[:] = im * (1 - edge[..., None]) + rgb(8, 46, 18) * edge[..., None]

    # body: a vertical sweep from pale lime at the top to deep green
    ys = np.linspace(0.0, 1.0, H)[:, None]
    t = np.clip((ys * H - Y_TOP + HALF) / (Y_BASE - Y_TOP + 2 * HALF), 0, 1)
    top, mid, low = rgb(215, 255, 200), rgb(90, 245, 110), rgb(30, 170, 70)
    body = np.where(t[..., None] < 0.5,
                    top * (1 - t[..., None] * 2) + mid * (t[..., None] * 2),
                    mid * (2 - t[..., None] * 2) + low * (t[..., None] * 2 - 1))
    body = body * np.ones((1, W, 1))
    # a bright core along each segment and a bevel: lit upper left, shaded lower right
    core = np.clip((blur(cov, 1) - 0.55) * 2.5, 0, 1)
    body = body + rgb(60, 30, 60) * core[..., None] * 0.6
    up = np.zeros_like(cov)
    up[1:, 1:] = cov[:-1, :-1]
    lit_edge = np.clip(cov - up, 0, 1)
    dn = np.zeros_like(cov)
    dn[:-1, :-1] = cov[1:, 1:]
    dark_edge = np.clip(cov - dn, 0, 1)
    body = body * (1 - lit_edge[..., None]) + rgb(240, 255, 235) * lit_edge[..., None]
    body = body * (1 - 0.5 * dark_edge[..., None]) + rgb(10, 90, 30) * 0.5 * dark_edge[..., None]
    im[:] = im * (1 - cov[..., None]) + np.clip(body, 0, 1) * cov[..., None]

    return to_image(im, floor=12, cut=7)


if __name__ == "__main__":
    print(save(build(), "zp_title.png", preview_scale=3))
