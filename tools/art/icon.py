"""Builds assets/graphx/icon.png: the window icon, 64 x 64 RGBA.

A steel robot head with a glowing segment Z on its visor and a hazard-striped
chin, on a transparent background.

Run from the repository root: /usr/bin/python3 tools/art/icon.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import ui_seg  # noqa: E402
from ui_common import GRAPHX, PREVIEW, Mask, blur, rgb, round_rect_pts  # noqa: E402

S = 64


def layer():
    return np.zeros((S, S, 3)), np.zeros((S, S))


def over(rgb_a, cov, colour):
    """Paint colour (or colour array) with coverage cov over an RGBA pair."""
    img, alpha = rgb_a
    c = np.asarray(colour, dtype=np.float64)
    if c.ndim == 1:
        c = c[None, None, :]
    a = cov[..., None]
    img[:] = img * (1 - a) + c * a
    alpha[:] = alpha + cov * (1 - alpha)


def build():
    pic = layer()
    ys = np.linspace(0, 1, S)[:, None, None] * np.ones((1, S, 1))

    # antenna: stalk and lamp
    stalk = Mask(S, S).line([(32, 14), (32, 6)], 2.6).cov()
    over(pic, stalk, rgb(150, 156, 166))
    lamp_glow = blur(Mask(S, S).ellipse(32, 5, 5.5, 5.5).cov(), 1)
    over(pic, lamp_glow * 0.5, rgb(60, 200, 80))
    over(pic, Mask(S, S).ellipse(32, 5, 3.6, 3.6).cov(), rgb(120, 255, 140))
    over(pic, Mask(S, S).ellipse(31, 4, 1.3, 1.3).cov(), rgb(235, 255, 235))

    # ear bolts
    for x0 in (3, 53):
        ear = Mask(S, S).poly(round_rect_pts(x0, 27, x0 + 8, 45, 2.5)).cov()
        over(pic, ear, rgb(20, 22, 26))
        inner = Mask(S, S).poly(round_rect_pts(x0 + 1, 28, x0 + 7, 44, 2.0)).cov()
        over(pic, inner, rgb(120, 126, 136) * 1.0)
        for y in (31, 36, 41):
            over(pic, Mask(S, S).rect(x0 + 2, y, x0 + 6, y + 1).cov(), rgb(60, 64, 72))

    # head: dark rim, bevelled steel
    head_out = Mask(S, S).poly(round_rect_pts(7, 13, 57, 60, 8)).cov()
    over(pic, head_out, rgb(18, 20, 24))
    head = Mask(S, S).poly(round_rect_pts(8.5, 14.5, 55.5, 58.5, 7)).cov()
    steel = rgb(190, 196, 206) * (1 - ys) + rgb(78, 84, 94) * ys
    over(pic, head, steel)
    face = Mask(S, S).poly(round_rect_pts(10.5, 16.5, 53.5, 57, 5.5)).cov()
    over(pic, face, rgb(138, 144, 154) * (1 - ys) + rgb(70, 76, 86) * ys)

    # visor with the glowing Z
    visor_rim = Mask(S, S).poly(round_rect_pts(13, 20, 51, 45, 4.5)).cov()
    over(pic, visor_rim, rgb(16, 18, 22))
    visor = Mask(S, S).poly(round_rect_pts(14.5, 21.5, 49.5, 43.5, 3.5)).cov()
    over(pic, visor, rgb(14, 44, 26) * (1 - ys) + rgb(6, 20, 12) * ys)
    z = Mask(S, S)
    mapper = ui_seg.box_mapper(23.5, 40.5, 25.5, 39.5)
    for p in ui_seg.outline("Z", mapper, 2.1, 2.0, 0.5):
        z.poly(p)
    zc = z.cov()
    over(pic, np.clip(blur(zc, 1) * 0.9, 0, 1) * visor, rgb(40, 190, 70))
    over(pic, zc, rgb(150, 255, 160))
    glare = Mask(S, S).poly([(16, 22.5), (27, 22.5), (20, 29.5), (16, 29.5)]).cov()
    over(pic, glare * 0.18 * visor, rgb(255, 255, 255))

    # hazard-striped chin plate
    chin_rim = Mask(S, S).rect(15, 47, 49, 55).cov()
    over(pic, chin_rim, rgb(18, 20, 24))
    yy, xx = np.mgrid[0:S, 0:S]
    stripes = ((xx + yy) // 4) % 2 == 0
    chin = Mask(S, S).rect(16, 48, 48, 54).cov()
    col = np.where(stripes[..., None], rgb(240, 192, 30)[None, None, :], rgb(30, 28, 22)[None, None, :])
    over(pic, chin, col)

    img, alpha = pic
    # the layers were laid premultiplied; PNG wants straight colour
    straight = np.where(alpha[..., None] > 1e-6, img / np.maximum(alpha[..., None], 1e-6), 0.0)
    rgba = np.dstack([np.clip(straight, 0, 1), np.clip(alpha, 0, 1)])
    out = Image.fromarray(np.rint(rgba * 255).astype(np.uint8), "RGBA")
    return out


if __name__ == "__main__":
    img = build()
    os.makedirs(GRAPHX, exist_ok=True)
    path = os.path.join(GRAPHX, "icon.png")
    img.save(path, optimize=False)
    os.makedirs(PREVIEW, exist_ok=True)
    prev = Image.new("RGBA", (64 * 6, 64 * 3), (60, 70, 80, 255))
    prev.alpha_composite(img.resize((192, 192), Image.NEAREST), (0, 0))
    prev.alpha_composite(img, (220, 20))
    prev.alpha_composite(img.resize((32, 32), Image.LANCZOS), (300, 30))
    prev.alpha_composite(img.resize((16, 16), Image.LANCZOS), (345, 38))
    prev.save(os.path.join(PREVIEW, "icon.png"))
    print(path)
