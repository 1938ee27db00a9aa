"""Pieces of the side-panel art that sheet 2 and the frame picture share.

The chip windows of the frame picture show the same unlit segments that the
glyph frames light, so a mark or idle light drawn over a window reads as one
segment tube; both come from SEG5X9 here.
"""

import numpy as np

from ui_common import rgb

# Pixels of the seven segments in a 5 x 9 glyph cell.
SEG5X9 = {
    "a": [(x, 0) for x in (1, 2, 3)],
    "b": [(4, y) for y in (1, 2, 3)],
    "c": [(4, y) for y in (5, 6, 7)],
    "d": [(x, 8) for x in (1, 2, 3)],
    "e": [(0, y) for y in (5, 6, 7)],
    "f": [(0, y) for y in (1, 2, 3)],
    "g": [(x, 4) for x in (1, 2, 3)],
}
DIGIT_SEGS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]
# The idle lights chase one segment round the figure eight.
CHASE = ["a", "b", "g", "e", "d", "c", "g", "f"]

# Lit colours of the two robots' displays: core and the dimmer segment ends.
LIT = {
    "green": (rgb(120, 255, 130), rgb(70, 215, 90)),
    "blue": (rgb(130, 205, 255), rgb(70, 150, 240)),
}
MINUS_RED = (rgb(255, 80, 60), rgb(220, 40, 30))

# Unlit segments and the glass behind them, as the chip windows show them.
GHOST = {"green": rgb(30, 58, 36), "blue": rgb(28, 42, 66)}
GLASS = {"green": rgb(9, 17, 12), "blue": rgb(8, 12, 20)}


def seg_pixels(segs):
    out = []
    for s in segs:
        out.extend(SEG5X9[s])
    return out


def paint_segments(im, x0, y0, segs, core, end):
    """Light segments of a 5 x 9 cell; the middle pixel of each is the core."""
    for s in segs:
        px = SEG5X9[s]
        for k, (x, y) in enumerate(px):
            im[y0 + y, x0 + x] = core if k == 1 else end


def vgrad(c0, c1, n):
    t = np.linspace(0.0, 1.0, n)[:, None]
    return c0[None, :] * (1 - t) + c1[None, :] * t
