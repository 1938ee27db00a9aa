"""Drawing helpers for the interface art (sheet 2, frame, title, logo, icons).

Pictures are float RGB arrays (h, w, 3) in 0..1. Shapes are drawn as
coverage masks with Pillow at a supersampled size and box-filtered down, then
painted onto the picture. Pure black is the game's transparency, so every
visible pixel is lifted off black and `to_image` can cut soft edges that fall
on black to either nothing or a clearly visible pixel.

Noise comes from an integer hash, so the output is the same everywhere.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GRAPHX = os.path.join(ROOT, "assets", "graphx")
PREVIEW = "/tmp/art2"

SS = 8  # supersampling factor of coverage masks


def rgb(r, g, b):
    return np.array([r, g, b], dtype=np.float64) / 255.0


def canvas(w, h, colour=(0, 0, 0)):
    im = np.zeros((h, w, 3), dtype=np.float64)
    im[:, :] = np.array(colour, dtype=np.float64) / 255.0
    return im


def paint(im, colour, cov, x=0, y=0):
    """Lay colour (rgb array, or an (h, w, 3) array) over im with coverage cov,
    cov placed with its top left at (x, y)."""
    h, w = cov.shape
    sub = im[y:y + h, x:x + w]
    c = np.asarray(colour, dtype=np.float64)
    a = cov[..., None]
    sub[:] = sub * (1.0 - a) + c * a
    return im


def add_light(im, colour, cov, x=0, y=0):
    """Additive glow."""
    h, w = cov.shape
    sub = im[y:y + h, x:x + w]
    sub[:] = np.clip(sub + np.asarray(colour) * cov[..., None], 0.0, 1.0)
    return im


# ----------------------------------------------------------- coverage masks


class Mask:
    """A supersampled drawing surface that yields coverage at 1x."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("L", (w * ss, h * ss), 0)
        self.d = ImageDraw.Draw(self.img)

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def poly(self, pts, value=255):
        self.d.polygon(self._p(pts), fill=value)
        return self

    def rect(self, x0, y0, x1, y1, value=255):
        """Pixel-exact filled rectangle covering pixels x0..x1-1, y0..y1-1."""
        s = self.ss
        self.d.rectangle((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), fill=value)
        return self

    def ellipse(self, cx, cy, rx, ry, value=255):
        s = self.ss
        self.d.ellipse(((cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1),
                       fill=value)
        return self

    def ring(self, cx, cy, r_out, r_in):
        self.ellipse(cx, cy, r_out, r_out, 255)
        self.ellipse(cx, cy, r_in, r_in, 0)
        return self

    def line(self, pts, width, value=255, round_caps=True):
        s = self.ss
        pp = self._p(pts)
        self.d.line(pp, fill=value, width=max(1, int(round(width * s))), joint="curve")
        if round_caps:
            r = width * s / 2.0
            for x, y in (pp[0], pp[-1]):
                self.d.ellipse((x - r, y - r, x + r, y + r), fill=value)
        return self

    def arc_pts(self, cx, cy, r, a0, a1, n=48):
        """Points of an arc (degrees, 0 = right, clockwise on screen)."""
        out = []
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return out

    def cov(self):
        small = self.img.reduce(self.ss)
        return np.asarray(small, dtype=np.float64) / 255.0


def round_rect_pts(x0, y0, x1, y1, r, n=6):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0),
                       (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def grow(cov, r=1):
    """Dilate a coverage mask by r pixels (max filter, square)."""
    out = cov.copy()
    h, w = cov.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            sh = np.zeros_like(cov)
            ys0, ys1 = max(0, dy), h + min(0, dy)
            xs0, xs1 = max(0, dx), w + min(0, dx)
            sh[ys0:ys1, xs0:xs1] = cov[ys0 - dy:ys1 - dy, xs0 - dx:xs1 - dx]
            out = np.maximum(out, sh)
    return out


def blur(cov, r):
    """Box blur, applied three times (close to a Gaussian)."""
    a = cov.astype(np.float64)
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r, r)
            p = np.pad(a, pad, mode="constant")
            c = np.cumsum(p, axis=axis)
            c = np.insert(c, 0, 0.0, axis=axis)
            n = a.shape[axis]
            if axis == 0:
                a = (c[2 * r + 1:2 * r + 1 + n] - c[:n]) / (2 * r + 1)
            else:
                a = (c[:, 2 * r + 1:2 * r + 1 + n] - c[:, :n]) / (2 * r + 1)
    return a


# -------------------------------------------------------------------- noise


def hash_noise(w, h, seed, x0=0, y0=0):
    """Deterministic white noise in 0..1 from an integer hash."""
    ys, xs = np.mgrid[y0:y0 + h, x0:x0 + w].astype(np.uint64)
    v = (xs * np.uint64(374761393) + ys * np.uint64(668265263)
         + np.uint64(seed) * np.uint64(2246822519)) & np.uint64(0xFFFFFFFF)
    v = ((v ^ (v >> np.uint64(13))) * np.uint64(1274126177)) & np.uint64(0xFFFFFFFF)
    v = v ^ (v >> np.uint64(16))
    return (v & np.uint64(0xFFFF)).astype(np.float64) / 65535.0


class Rand:
    """Small deterministic generator (a linear congruential one)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def randint(self, a, b):
        return a + int(self.next() * (b - a + 1))

    def choice(self, seq):
        return seq[int(self.next() * len(seq))]


# ------------------------------------------------------------ pixel letters

_F57 = {
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    ">": ".#... ..#.. ...#. ....# ...#. ..#.. .#...",
    "-": "..... ..... ..... .###. ..... ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
    ":": "..... .##.. .##.. ..... .##.. .##.. .....",
    " ": "..... ..... ..... ..... ..... ..... .....",
}
FONT5X7 = dict((k, v.replace(" ", "")) for k, v in _F57.items())

FONT3X5 = {
    "A": "###" "#.#" "###" "#.#" "#.#",
    "C": "###" "#.." "#.." "#.." "###",
    "G": "###" "#.." "#.#" "#.#" "###",
    "H": "#.#" "#.#" "###" "#.#" "#.#",
    "I": "###" ".#." ".#." ".#." "###",
    "L": "#.." "#.." "#.." "#.." "###",
    "N": "##." "#.#" "#.#" "#.#" "#.#",
    "O": "###" "#.#" "#.#" "#.#" "###",
    "R": "##." "#.#" "##." "#.#" "#.#",
    "S": "###" "#.." "###" "..#" "###",
    "T": "###" ".#." ".#." ".#." ".#.",
    "U": "#.#" "#.#" "#.#" "#.#" "###",
    "P": "###" "#.#" "###" "#.." "#..",
    "E": "###" "#.." "##." "#.." "###",
    "0": "###" "#.#" "#.#" "#.#" "###",
    "1": ".#." "##." ".#." ".#." "###",
    "2": "###" "..#" "###" "#.." "###",
    "3": "###" "..#" ".##" "..#" "###",
    "4": "#.#" "#.#" "###" "..#" "..#",
    "5": "###" "#.." "###" "..#" "###",
    "6": "###" "#.." "###" "#.#" "###",
    "7": "###" "..#" "..#" ".#." ".#.",
    "8": "###" "#.#" "###" "#.#" "###",
    "9": "###" "#.#" "###" "..#" "###",
    " ": "...............",
}


def text_mask(text, font="5x7", spacing=1):
    """Coverage of a line of pixel letters (1.0 on lit pixels)."""
    table, gw, gh = (FONT5X7, 5, 7) if font == "5x7" else (FONT3X5, 3, 5)
    w = max(0, len(text) * (gw + spacing) - spacing)
    out = np.zeros((gh, w), dtype=np.float64)
    for i, ch in enumerate(text):
        bits = table[ch]
        for k, b in enumerate(bits[:gw * gh]):
            if b == "#":
                out[k // gw, i * (gw + spacing) + k % gw] = 1.0
    return out


def text_width(text, font="5x7", spacing=1):
    gw = 5 if font == "5x7" else 3
    return max(0, len(text) * (gw + spacing) - spacing)


# ------------------------------------------------------------------ output


def to_image(im, floor=10, cut=None):
    """Float RGB to an 8-bit image with controlled darks.

    Any pixel whose brightest channel would come out below `cut` (default:
    floor / 2) becomes pure black (transparent); any other pixel is lifted so
    that its brightest channel is at least `floor`, keeping it visibly opaque.
    """
    if cut is None:
        cut = floor / 2.0
    a = np.clip(im * 255.0, 0.0, 255.0)
    mx = a.max(axis=2)
    out = np.rint(a)
    dark = (mx >= cut) & (mx < floor)
    if dark.any():
        scale = floor / np.maximum(mx[dark], 1e-6)
        out[dark] = np.rint(a[dark] * scale[:, None])
        out[dark] = np.maximum(out[dark], 1)
    out[mx < cut] = 0
    # a visible pixel must never round to pure black
    vis = mx >= cut
    zero = vis & (out.max(axis=2) == 0)
    out[zero] = 1
    return Image.fromarray(out.astype(np.uint8), "RGB")


def save(img, name, preview_scale=0):
    path = os.path.join(GRAPHX, name)
    os.makedirs(GRAPHX, exist_ok=True)
    img.save(path, optimize=False)
    if preview_scale:
        os.makedirs(PREVIEW, exist_ok=True)
        img.resize((img.width * preview_scale, img.height * preview_scale),
                   Image.NEAREST).save(os.path.join(PREVIEW, name))
    return path
