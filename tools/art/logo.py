"""Builds assets/graphx/qllogo.png: the Quillwort Lab studio emblem, 420 x 236.

A round badge with a laboratory flask from which a quillwort (a small water
plant with quill-like leaves) grows, over the studio's name in our own
geometric lettering, on black (shown centred and faded out by the game).

Run from the repository root: /usr/bin/python3 tools/art/logo.py
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the tree free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

from ui_common import Mask, blur, canvas, paint, add_light, rgb, save, to_image  # noqa: E402

W, H = 420, 236
CX, CY = 210.0, 78.0      # badge centre
R_OUT = 64.0

# ------------------------------------------------------------ lettering


def _arc(cx, cy, rx, ry, a0, a1, n=40):
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def letter_strokes(ch, h):
    """Centre-line polylines of a letter of height h; returns (width, strokes)."""
    if ch == "Q":
        w = 0.98 * h
        return w, [_arc(w / 2, h / 2, w / 2, h / 2, 0, 360, 72),
                   [(0.62 * w, 0.66 * h), (1.02 * w, 1.06 * h)]]
    if ch == "U":
        w = 0.78 * h
        r = w / 2
        return w, [[(0, 0), (0, h - r)] + _arc(r, h - r, r, r, 180, 0, 30)[0:] + [(w, 0)]]
    if ch == "I":
        return 0.0, [[(0, 0), (0, h)]]
    if ch == "L":
        w = 0.6 * h
        return w, [[(0, 0), (0, h), (w, h)]]
    if ch == "W":
        w = 1.22 * h
        return w, [[(0, 0), (0.25 * w, h), (0.5 * w, 0.28 * h), (0.75 * w, h), (w, 0)]]
    if ch == "O":
        w = 0.98 * h
        return w, [_arc(w / 2, h / 2, w / 2, h / 2, 0, 360, 72)]
    if ch == "R":
        w = 0.7 * h
        r = 0.27 * h
        bowl = [(0, 0), (w - r, 0)] + _arc(w - r, r, r, r, -90, 90, 20) + [(0, 2 * r)]
        return w, [[(0, h), (0, 0)], bowl, [(w - r - 0.05 * h, 2 * r), (w, h)]]
    if ch == "T":
        w = 0.76 * h
        return w, [[(0, 0), (w, 0)], [(w / 2, 0), (w / 2, h)]]
    if ch == "A":
        w = 0.9 * h
        return w, [[(0, h), (w / 2, 0), (w, h)], [(0.2 * w, 0.68 * h), (0.8 * w, 0.68 * h)]]
    if ch == "B":
        r1, r2 = 0.25 * h, 0.25 * h
        w = 0.66 * h
        up = [(0, 0), (w - r1 - 0.06 * h, 0)] + _arc(w - r1 - 0.06 * h, r1, r1, r1, -90, 90, 18) + [(0, 2 * r1)]
        lo = [(0, 2 * r1), (w - r2, 2 * r1)] + _arc(w - r2, 2 * r1 + r2, r2, r2, -90, 90, 18) + [(0, h)]
        return w, [[(0, 0), (0, h)], up, lo]
    raise KeyError(ch)


def word_mask(text, x_centre, y_top, h, stroke, tracking):
    sizes = [letter_strokes(c, h) for c in text]
    total = sum(w for w, _ in sizes) + tracking * (len(text) - 1)
    x = x_centre - total / 2.0
    m = Mask(W, H)
    for w, strokes in sizes:
        for st in strokes:
            m.line([(x + px, y_top + py) for px, py in st], stroke)
        x += w + tracking
    return m.cov(), x_centre - total / 2.0, x_centre + total / 2.0


# --------------------------------------------------------------- emblem


def quad(p0, p1, p2, n=40):
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return pts


def cubic(p0, p1, p2, p3, n=40):
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def leaf_polygon(pts, w0, w1):
    """A tapering ribbon along a polyline, w0 wide at the start, w1 at the end."""
    left, right = [], []
    n = len(pts)
    for i, (x, y) in enumerate(pts):
        j0, j1 = max(0, i - 1), min(n - 1, i + 1)
        dx, dy = pts[j1][0] - pts[j0][0], pts[j1][1] - pts[j0][1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        t = i / (n - 1)
        hw = (w0 * (1 - t) + w1 * t) / 2.0
        left.append((x + nx * hw, y + ny * hw))
        right.append((x - nx * hw, y - ny * hw))
    return left + right[::-1]


def emblem(im):
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float64) + 0.5
    r = np.hypot(xs - CX, ys - CY)

    # a soft halo and the badge disc
    disc = Mask(W, H).ellipse(CX, CY, R_OUT, R_OUT).cov()
    halo = blur(disc, 6)
    add_light(im, rgb(20, 90, 80) * 0.55, halo)
    t = np.clip(r / R_OUT, 0, 1)[..., None]
    disc_col = rgb(18, 70, 64) * (1 - t) + rgb(6, 28, 28) * t
    paint(im, disc_col, disc)
    # rings: gold outside, a fine pale one inside
    paint(im, rgb(214, 178, 92), Mask(W, H).ring(CX, CY, R_OUT, R_OUT - 3.2).cov())
    paint(im, rgb(255, 228, 150), Mask(W, H).ring(CX, CY - 0.6, R_OUT - 0.6, R_OUT - 1.6).cov() * 0.5)
    paint(im, rgb(110, 200, 180), Mask(W, H).ring(CX, CY, R_OUT - 6.5, R_OUT - 7.7).cov() * 0.8)
    # little dots round the ring, like rivets
    for k in range(24):
        a = math.radians(k * 15 + 7.5)
        px, py = CX + (R_OUT - 4.9) * math.cos(a), CY + (R_OUT - 4.9) * math.sin(a)
        if k % 6 == 0:
            paint(im, rgb(255, 230, 160), Mask(W, H).ellipse(px, py, 0.9, 0.9).cov())

    # the flask: round body and a neck, glass drawn over what it holds
    bx, by, br = CX, CY + 20.0, 27.0
    nx0, nx1, ny0 = CX - 8.0, CX + 8.0, CY - 30.0
    inside = Mask(W, H)
    inside.ellipse(bx, by, br, br)
    inside.rect(int(nx0), int(ny0), int(nx1), int(by - br + 6))
    inside_cov = inside.cov()
    paint(im, rgb(30, 90, 90), inside_cov * 0.35)
    # liquid in the bulb, with a gently curved surface
    level = by - 6.0
    liquid = Mask(W, H).ellipse(bx, by, br - 1.5, br - 1.5).cov()
    surf = np.clip(ys - (level + 1.2 * np.sin((xs - bx) / 7.0)), 0, 1)
    liquid = liquid * surf
    tl = np.clip((ys - level) / (br + 6.0), 0, 1)[..., None]
    paint(im, rgb(50, 190, 170) * (1 - tl) + rgb(14, 90, 96) * tl, liquid * 0.92)
    surface_line = liquid * np.clip(1.0 - np.abs(ys - (level + 1.2 * np.sin((xs - bx) / 7.0)) - 0.8), 0, 1)
    paint(im, rgb(150, 240, 220), surface_line * 0.8)

    # the quillwort: a corm in the water, quills rising through the neck
    base = (bx, by + 12.0)
    n = 11
    mouth = ny0 + 4.0
    order = sorted(range(n), key=lambda k: -abs(k - (n - 1) / 2))
    for k in order:
        u = (k - (n - 1) / 2.0) / ((n - 1) / 2.0)          # -1 .. 1 across the fan
        a = math.radians(66.0 * u)
        reach = 33.0 + 9.0 * abs(math.sin(a))
        tip = (bx + reach * math.sin(a), mouth + 6.0 - reach * math.cos(a))
        spread = 4.6 * u
        # up through the neck together, then fanning out above its mouth
        pts = cubic((base[0] + 0.8 * spread, base[1]), (bx + spread * 0.6, by - 10.0),
                    (bx + spread, mouth - 2.0), tip, 56)
        poly = leaf_polygon(pts, 3.4, 0.7)
        cov = Mask(W, H).poly(poly).cov()
        shade = 0.15 * ((k * 7) % 3)
        ts = np.clip((base[1] - ys) / 80.0, 0, 1)[..., None]
        col = rgb(44, 140, 62) * (1 - ts) + rgb(176, 244, 120) * ts
        paint(im, col * (1 - shade), cov)
        # a fine light midrib on the lit side
        rib = Mask(W, H).line([(x - 0.5, y - 0.3) for x, y in pts[10:-6]], 0.5).cov()
        paint(im, rgb(210, 255, 170), rib * 0.45)
    corm = Mask(W, H).ellipse(base[0], base[1] + 1.5, 9.5, 6.0).cov()
    paint(im, rgb(132, 116, 62), corm)
    paint(im, rgb(196, 176, 100), Mask(W, H).ellipse(base[0] - 2.5, base[1] - 0.5, 4.5, 2.2).cov() * 0.8)
    for dx in (-6, -2, 3, 7):
        root = Mask(W, H).line([(base[0] + dx * 0.6, base[1] + 6), (base[0] + dx, base[1] + 10.5)], 0.9).cov()
        paint(im, rgb(170, 150, 90), root * 0.8)
    # bubbles
    for (dx, dy, rr) in ((-13, 4, 2.0), (-9, -2, 1.3), (12, 8, 1.7), (15, 1, 1.0)):
        paint(im, rgb(190, 250, 240), Mask(W, H).ring(bx + dx, by + dy, rr + 0.6, rr - 0.3).cov() * 0.8)

    # the glass itself
    glass = Mask(W, H)
    glass.ring(bx, by, br + 1.4, br - 1.0)
    glass_cov = glass.cov()
    # cut the top of the bulb's ring where the neck joins
    neck_gap = Mask(W, H).rect(int(nx0) + 1, int(by - br - 3), int(nx1), int(by - br + 4)).cov()
    glass_cov = np.clip(glass_cov - neck_gap, 0, 1)
    for x in (nx0, nx1):
        glass_cov = np.maximum(glass_cov, Mask(W, H).line([(x, ny0 + 2), (x, by - br + 2.2)], 2.4,
                                                         round_caps=False).cov())
    glass_cov = np.maximum(glass_cov, Mask(W, H).line([(nx0 - 3.5, ny0), (nx1 + 3.5, ny0)], 2.6).cov())
    paint(im, rgb(196, 240, 236), glass_cov * 0.9)
    # glints on the glass
    glint = Mask(W, H).line(_arc(bx, by, br - 4.5, br - 4.5, 200, 245, 16), 1.6).cov()
    paint(im, rgb(255, 255, 255), glint * 0.75)
    paint(im, rgb(255, 255, 255), Mask(W, H).line([(nx0 + 2.8, ny0 + 5), (nx0 + 2.8, ny0 + 14)], 1.1).cov() * 0.6)


# ------------------------------------------------------------------ build


def build():
    im = canvas(W, H)
    emblem(im)

    # studio name
    cap = 32.0
    y_top = 160.0
    cov, x0, x1 = word_mask("QUILLWORT", W / 2.0, y_top, cap, 4.4, 10.0)
    ys = np.linspace(0, 1, H)[:, None, None]
    tt = np.clip((ys * H - y_top) / cap, 0, 1)
    name_col = rgb(226, 255, 236) * (1 - tt) + rgb(112, 214, 168) * tt
    shadow = np.zeros_like(cov)
    shadow[2:, 2:] = cov[:-2, :-2]
    paint(im, rgb(8, 40, 34), shadow * 0.9)
    paint(im, name_col * np.ones((1, W, 1)), cov)

    # "LAB" in gold between two rules
    lab_h = 12.0
    lab_y = 206.0
    lab, lx0, lx1 = word_mask("LAB", W / 2.0, lab_y, lab_h, 2.2, 12.0)
    paint(im, rgb(226, 190, 104), lab)
    rules = Mask(W, H)
    mid = lab_y + lab_h / 2.0
    rules.line([(x0 + 2, mid), (lx0 - 14, mid)], 1.6)
    rules.line([(lx1 + 14, mid), (x1 - 2, mid)], 1.6)
    for x in (lx0 - 8, lx1 + 8):
        rules.poly([(x, mid - 2.6), (x + 2.6, mid), (x, mid + 2.6), (x - 2.6, mid)])
    paint(im, rgb(200, 166, 88), rules.cov())

    return to_image(im, floor=10, cut=5)


if __name__ == "__main__":
    print(save(build(), "qllogo.png", preview_scale=2))
