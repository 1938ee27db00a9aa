"""Screen places where the game draws the side-panel pictures (top-left corners).

The frame picture is built around these, the mock screen draws at them and
the check script tests the frame beneath them.
"""

SCREEN_W, SCREEN_H = 640, 480
BOARD = (90, 10, 550, 470)          # x0, y0, x1, y1 (exclusive): transparent centre
CARD_W, CARD_H = 40, 21
GLYPH_W, GLYPH_H = 5, 9
PLATE_W, PLATE_H = 64, 28
PANEL_W, PANEL_H = 64, 49
BAR_W, BAR_H = 8, 18


def card(side, i):
    return (26 if side == 0 else 576), 8 + 37 * i


def mark(side, i):
    return (17 if side == 0 else 618), 14 + 37 * i


def light(side, i):
    x, y = mark(side, i)
    if side == 0 and i == 1:
        y += 1
    return x, y


def window(side, i):
    """The chip's segment window: where the idle light sits."""
    return light(side, i)


def plate(side):
    return (8, 386) if side == 0 else (568, 386)


def panel(side):
    return (8, 423) if side == 0 else (568, 423)


def bar(side, k):
    return ((11 if side == 0 else 571) + 10 * k), 426


def digits(side):
    return ((54, 459), (62, 459)) if side == 0 else ((614, 459), (622, 459))
