"""Builds assets/graphx/pointer.png: the mouse pointer, 20 x 20.

An arrow pointing up and left with its tip on pixel (0, 0), a near-white body
and a near-black outline (never pure black, which would be transparent): the
light body reads over the dark board and the pits, the dark outline over the
green panels, the robots, the yellow striping and the lit displays.

Run from the repository root: /usr/bin/python3 tools/art/pointer.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from ui_common import Mask, rgb, save  # noqa: E402

W = H = 20
# the body; its outline is one pixel round it, so the tip's outline is (0, 0)
ARROW = [(0.9, 0.9), (0.9, 15.6), (4.5, 11.9), (7.7, 18.7), (10.1, 17.7),
         (7.0, 11.1), (12.0, 11.1)]

OUTLINE = rgb(16, 16, 20)
BODY_TOP = rgb(255, 255, 255)
BODY_LOW = rgb(214, 218, 226)
SHADE = rgb(150, 156, 168)


def erode(a):
    out = a.copy()
    out[1:, :] &= a[:-1, :]
    out[:-1, :] &= a[1:, :]
    out[:, 1:] &= a[:, :-1]
    out[:, :-1] &= a[:, 1:]
    return out


def dilate(a):
    out = a.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            sh = np.zeros_like(a)
            sh[max(0, dy):H + min(0, dy), max(0, dx):W + min(0, dx)] = \
                a[max(0, -dy):H + min(0, -dy), max(0, -dx):W + min(0, -dx)]
            out |= sh
    return out


def build():
    inner = Mask(W, H).poly(ARROW).cov() >= 0.5
    inner[1, 1] = True
    shape = dilate(inner)
    im = np.zeros((H, W, 3))
    im[shape] = OUTLINE
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float64)
    t = np.clip((xs + ys) / 26.0, 0, 1)[..., None]
    body = BODY_TOP * (1 - t) + BODY_LOW * t
    im[inner] = body[inner]
    # shade the right-hand side of the body a little: light from the top left
    edge = inner & ~erode(inner)
    right = np.zeros_like(inner)
    right[:, :-1] = ~inner[:, 1:] & inner[:, :-1]
    below = np.zeros_like(inner)
    below[:-1, :] = ~inner[1:, :] & inner[:-1, :]
    im[edge & (right | below)] = SHADE
    out = np.rint(np.clip(im, 0, 1) * 255).astype(np.uint8)
    return Image.fromarray(out, "RGB")


if __name__ == "__main__":
    print(save(build(), "pointer.png", preview_scale=8))
