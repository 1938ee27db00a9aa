"""Segment-display lettering shared by the display font, the title and the UI art.

A glyph is a list of strokes between nodes. x of a node is a fraction of the
letter body (0 left stem, 1 right stem); y is in font units on the stroke
centre line (baseline stroke at B, cap top at T, x-height at X, ...). Where
strokes meet or cross they are split, and every piece becomes one lit segment
with pointed ends and a small gap to its neighbours, the way a segment tube
draws letters. Dots are small octagons.

`outline(ch, mapper, w, t, g)` gives the polygons of a character in any output
space; the mapper places nodes, while stroke width, tip and gap stay in output
units, so the same letters serve a 22 px font and a 100 px title.
"""

import math

# Vertical levels (font units, stroke centre lines).
D = -175   # descender stroke
B = 55     # baseline stroke (its outer edge lies on the baseline)
H = 280    # middle of the x-height
X = 505    # x-height stroke
M = 380    # middle of the cap height
T = 705    # cap-height stroke
L, C, R = 0.0, 0.5, 1.0

_SYM_X = {"L": L, "C": C, "R": R}
_SYM_Y = {"D": D, "B": B, "H": H, "X": X, "M": M, "T": T}


def _num(tok, table):
    if tok in table:
        return float(table[tok])
    # "T+60" style offsets keep the table readable
    for op in ("+", "-"):
        if op in tok[1:]:
            i = tok.index(op, 1)
            base, off = tok[:i], float(tok[i + 1:])
            return _num(base, table) + (off if op == "+" else -off)
    return float(tok)


def _parse(spec):
    strokes, dots = [], []
    for item in spec.split():
        if item.startswith("*"):
            x, y = item[1:].split(",")
            dots.append((_num(x, _SYM_X), _num(y, _SYM_Y)))
            continue
        a, b = item.split(":")
        x0, y0 = a.split(",")
        x1, y1 = b.split(",")
        strokes.append((_num(x0, _SYM_X), _num(y0, _SYM_Y),
                        _num(x1, _SYM_X), _num(y1, _SYM_Y)))
    return strokes, dots


def _mirror(spec):
    out = []
    for item in spec.split():
        dot = item.startswith("*")
        body = item[1:] if dot else item
        pts = []
        for p in body.split(":"):
            x, y = p.split(",")
            pts.append("%g,%s" % (1.0 - _num(x, _SYM_X), y))
        out.append(("*" if dot else "") + ":".join(pts))
    return " ".join(out)


_G = {
    " ": "",
    # capitals
    "A": "L,B:L,T L,T:R,T R,T:R,B L,M:R,M",
    # B keeps a straight spine and a short upper bowl, unlike the 8
    "B": "L,B:L,T L,T:0.62,T 0.62,T:0.62,M L,M:R,M R,M:R,B L,B:R,B",
    "C": "L,B:L,T L,T:R,T R,T:R,540 L,B:R,B R,B:R,220",
    "D": "L,B:L,T L,T:0.68,T 0.68,T:R,555 R,555:R,205 R,205:0.68,B 0.68,B:L,B",
    "E": "L,B:L,T L,T:R,T L,M:0.8,M L,B:R,B",
    "F": "L,B:L,T L,T:R,T L,M:0.8,M",
    "G": "L,B:L,T L,T:R,T R,T:R,540 L,B:R,B R,B:R,M 0.45,M:R,M",
    "H": "L,B:L,T R,B:R,T L,M:R,M",
    "I": "0.15,T:0.85,T C,T:C,B 0.15,B:0.85,B",
    "J": "0.3,T:R,T R,T:R,B R,B:L,B L,B:L,250",
    "K": "L,B:L,T L,M:0.4,M 0.4,M:R,T 0.4,M:R,B",
    "L": "L,T:L,B L,B:R,B",
    "M": "L,B:L,T R,B:R,T L,T:C,420 C,420:R,T",
    "N": "L,B:L,T R,B:R,T L,T:R,B",
    "O": "L,B:L,T L,T:R,T R,T:R,B L,B:R,B",
    "P": "L,B:L,T L,T:R,T R,T:R,M L,M:R,M",
    "Q": "L,B:L,T L,T:R,T R,T:R,B L,B:R,B 0.5,260:R,B",
    "R": "L,B:L,T L,T:R,T R,T:R,M L,M:R,M 0.45,M:R,B",
    # S runs its spine on the slant, so it never reads as the square 5
    "S": "R,T:L,T L,T:L,600 L,600:R,170 R,170:R,B R,B:L,B R,T:R,620",
    "T": "L,T:R,T C,T:C,B",
    "U": "L,T:L,B L,B:R,B R,B:R,T",
    "V": "L,T:L,420 L,420:C,B C,B:R,420 R,420:R,T",
    "W": "L,T:L,B R,T:R,B L,B:C,340 C,340:R,B",
    "X": "L,T:R,B L,B:R,T",
    "Y": "L,T:C,M R,T:C,M C,M:C,B",
    "Z": "L,T:R,T R,T:L,B L,B:R,B",
    # digits, seven-segment with a few helpers against look-alikes
    "0": "L,B:L,M L,M:L,T L,T:R,T R,T:R,M R,M:R,B L,B:R,B 0.76,560:0.24,200",
    # 1 stands in the middle under a long flag, so "11" never reads as "77"
    "1": "C,B:C,M C,M:C,T 0.05,470:C,T",
    "2": "L,T:R,T R,T:R,M R,M:L,M L,M:L,B L,B:R,B",
    "3": "L,T:R,T R,T:R,M R,M:R,B 0.2,M:R,M L,B:R,B",
    "4": "L,T:L,M L,M:R,M R,T:R,M R,M:R,B",
    "5": "R,T:L,T L,T:L,M L,M:R,M R,M:R,B R,B:L,B",
    "6": "R,T:L,T L,T:L,M L,M:L,B L,B:R,B R,B:R,M R,M:L,M",
    # 7 bends its stem toward the foot of the cell: no foot bar, no upright
    "7": "L,T:R,T R,T:R,540 R,540:0.35,B L,T:L,570",
    # 8 pinches its upper loop in on both sides; B is straight on the left
    "8": "0.2,M:0.2,T 0.2,T:0.8,T 0.8,T:0.8,M L,M:R,M L,M:L,B R,M:R,B L,B:R,B",
    "9": "L,B:R,B R,B:R,M R,M:R,T R,T:L,T L,T:L,M L,M:R,M",
    # small letters: own shapes on the x-height, ascenders to the cap line
    "a": "L,X:R,X R,X:R,B R,B:L,B L,B:L,H L,H:R,H",
    "b": "L,T:L,B L,B:R,B R,B:R,X R,X:L,X",
    "c": "R,X:L,X L,X:L,B L,B:R,B",
    "d": "R,T:R,B R,B:L,B L,B:L,X L,X:R,X",
    "e": "L,H:R,H R,H:R,X R,X:L,X L,X:L,B L,B:R,B",
    "f": "0.35,B:0.35,T 0.35,T:R,T L,X:0.85,X",
    "g": "R,X:L,X L,X:L,H L,H:R,H R,X:R,D R,D:L,D",
    "h": "L,T:L,B L,X:R,X R,X:R,B",
    "i": "*C,645 0.15,X:C,X C,X:C,B 0.15,B:0.85,B",
    "j": "*0.7,645 0.3,X:0.7,X 0.7,X:0.7,D 0.7,D:0.05,D",
    "k": "L,T:L,B L,H:0.4,H 0.4,H:R,X 0.4,H:R,B",
    "l": "0.15,T:C,T C,T:C,B 0.15,B:0.85,B",
    "m": "L,X:L,B L,X:R,X C,X:C,B R,X:R,B",
    "n": "L,X:L,B L,X:R,X R,X:R,B",
    "o": "L,X:R,X R,X:R,B R,B:L,B L,B:L,X",
    "p": "L,X:L,D L,X:R,X R,X:R,B R,B:L,B",
    "q": "R,X:R,D R,X:L,X L,X:L,B L,B:R,B",
    "r": "L,X:L,B L,X:R,X R,X:R,330",
    "s": "R,X:L,X L,X:L,H L,H:R,H R,H:R,B R,B:L,B",
    "t": "0.3,640:0.3,B 0.3,B:R,B L,X:0.85,X",
    "u": "L,X:L,B L,B:R,B R,B:R,X",
    "v": "L,X:C,B C,B:R,X",
    "w": "L,X:L,B L,B:R,B R,B:R,X C,B:C,330",
    "x": "L,X:R,B L,B:R,X",
    "y": "L,X:L,B L,B:R,B R,X:R,D R,D:L,D",
    "z": "L,X:R,X R,X:L,B L,B:R,B",
    # punctuation
    "!": "C,T:C,250 *C,70",
    '"': "0.28,T:0.28,520 0.72,T:0.72,520",
    "#": "0.3,650:0.3,90 0.7,650:0.7,90 L,490:R,490 L,250:R,250",
    "$": "R,620:L,620 L,620:L,M L,M:R,M R,M:R,140 R,140:L,140 C,620:C,790 C,140:C,-35",
    "%": "*0.12,630 *0.88,130 R,T:L,B",
    "&": "0.25,T:0.7,T 0.25,T:0.25,490 0.7,T:0.7,490 0.25,490:R,B 0.7,490:L,260 L,260:L,B L,B:0.65,B 0.85,M:R,M",
    "'": "C,T:C,520",
    "(": "0.7,T:0.35,570 0.35,570:0.35,190 0.35,190:0.7,B",
    ")": None,  # mirror of "("
    "*": "C,610:C,230 0.17,515:0.83,325 0.17,325:0.83,515",
    "+": "C,560:C,120 0.05,340:0.95,340",
    ",": "0.6,170:0.3,-120",
    "-": "0.1,340:0.9,340",
    ".": "*C,70",
    "/": "R,T:L,B",
    ":": "*C,450 *C,70",
    ";": "*0.55,450 0.6,170:0.3,-120",
    "<": "0.85,610:0.12,340 0.12,340:0.85,70",
    "=": "0.08,440:0.92,440 0.08,240:0.92,240",
    ">": None,
    "?": "L,T:R,T R,T:R,M R,M:C,M C,M:C,240 L,T:L,560 *C,70",
    "@": "L,B:L,T L,T:R,T R,T:R,250 R,250:0.4,250 0.4,250:0.4,510 0.4,510:R,510 L,B:R,B",
    "[": "0.72,T:0.3,T 0.3,T:0.3,B 0.3,B:0.72,B",
    "\\": "L,T:R,B",
    "]": None,
    "^": "0.12,450:C,T C,T:0.88,450",
    "_": "L,-110:R,-110",
    "`": "0.05,T:0.6,520",
    "{": "0.75,T:0.45,T 0.45,T:0.45,B 0.45,M:0.15,M 0.45,B:0.75,B",
    "|": "C,T:C,-120",
    "}": None,
    "~": "0.05,300:0.35,430 0.35,430:0.65,300 0.65,300:0.95,430",
}
for _a, _b in ((")", "("), (">", "<"), ("]", "["), ("}", "{")):
    _G[_a] = _mirror(_G[_b])

GLYPHS = dict((ch, _parse(spec)) for ch, spec in _G.items())
# variants used by the large lettering only
GLYPHS["title-I"] = _parse("L,T:R,T C,T:C,B L,B:R,B")


def chars():
    """All printable ASCII characters, in code order."""
    return [chr(c) for c in range(32, 127)]


# ------------------------------------------------------------------ geometry


def _seg_intersect(a, b):
    """Parameters (s, u) where stroke a meets stroke b, or None (parallel)."""
    ax, ay, bx, by = a
    cx, cy, dx, dy = b
    rx, ry = bx - ax, by - ay
    sx, sy = dx - cx, dy - cy
    den = rx * sy - ry * sx
    if abs(den) < 1e-9:
        return None
    qx, qy = cx - ax, cy - ay
    s = (qx * sy - qy * sx) / den
    u = (qx * ry - qy * rx) / den
    return s, u


def split_strokes(strokes):
    """Pieces of the strokes, each (x0, y0, x1, y1, on0, on1).

    Strokes that cross are cut at the crossing. A stroke that ends on the
    side of another one is not cut into: its end is marked with the index of
    the stroke it butts against (on0/on1), so it can stop short of it.
    """
    eps = 1e-6
    cuts = [set() for _ in strokes]
    butt = [[None, None] for _ in strokes]
    for i, a in enumerate(strokes):
        for j, b in enumerate(strokes):
            if j <= i:
                continue
            r = _seg_intersect(a, b)
            if r is None:
                continue
            s, u = r
            if not (-eps <= s <= 1 + eps and -eps <= u <= 1 + eps):
                continue
            s_in = eps < s < 1 - eps
            u_in = eps < u < 1 - eps
            if s_in and u_in:
                cuts[i].add(round(s, 6))
                cuts[j].add(round(u, 6))
            elif s_in:
                butt[j][0 if u < 0.5 else 1] = i
            elif u_in:
                butt[i][0 if s < 0.5 else 1] = j
    out = []
    for k, (st, cs) in enumerate(zip(strokes, cuts)):
        ts = [0.0] + sorted(cs) + [1.0]
        x0, y0, x1, y1 = st
        for n, (t0, t1) in enumerate(zip(ts, ts[1:])):
            on0 = butt[k][0] if n == 0 else None
            on1 = butt[k][1] if n == len(ts) - 2 else None
            out.append((x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0,
                        x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1, on0, on1))
    return out


def _butt_back(end, toward, other, w, t, g):
    """How far an end at `end` (pointing away from `toward`) must draw back so
    that its pointed tip keeps a gap g off the side of the stroke `other`."""
    ux, uy = end[0] - toward[0], end[1] - toward[1]
    ln = math.hypot(ux, uy)
    ux, uy = ux / ln, uy / ln
    ox, oy = other[2] - other[0], other[3] - other[1]
    lo = math.hypot(ox, oy)
    nx, ny = -oy / lo, ox / lo
    sin_a = abs(ux * nx + uy * ny)
    if sin_a < 1e-6:
        return g
    cos_a = math.sqrt(max(0.0, 1.0 - sin_a * sin_a))
    tip = (w + g) / sin_a
    shoulder = (w * (1.0 + cos_a) + g) / sin_a - t
    return max(tip, shoulder, g)


def segment_polygon(p0, p1, w, t, g, g1=None):
    """A lit segment from p0 to p1: half width w, pointed tips of length t,
    the ends drawn back by g (and g1 at p1) from their nodes."""
    if g1 is None:
        g1 = g
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ln = math.hypot(dx, dy)
    if ln < 1e-9:
        return []
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    a = (p0[0] + ux * g, p0[1] + uy * g)
    b = (p1[0] - ux * g1, p1[1] - uy * g1)
    body = ln - g - g1
    if body <= 0:
        return []
    tt = min(t, body / 2.0 * 0.999)
    ww = w if tt >= t * 0.999 else w * max(tt / t, 0.35)
    return [
        a,
        (a[0] + ux * tt + nx * ww, a[1] + uy * tt + ny * ww),
        (b[0] - ux * tt + nx * ww, b[1] - uy * tt + ny * ww),
        b,
        (b[0] - ux * tt - nx * ww, b[1] - uy * tt - ny * ww),
        (a[0] + ux * tt - nx * ww, a[1] + uy * tt - ny * ww),
    ]


def dot_polygon(c, s):
    """An octagonal dot of half size s around c."""
    k = s * 0.42
    x, y = c
    return [(x - s + k, y - s), (x + s - k, y - s), (x + s, y - s + k), (x + s, y + s - k),
            (x + s - k, y + s), (x - s + k, y + s), (x - s, y + s - k), (x - s, y - s + k)]


def signed_area(poly):
    a = 0.0
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        a += x0 * y1 - x1 * y0
    return a / 2.0


def outline(ch, mapper, w, t, g, dot=None):
    """Polygons of character ch. mapper(fx, y_units) -> output point."""
    strokes, dots = GLYPHS[ch]
    mapped = [mapper(a, b) + mapper(c, d) for a, b, c, d in strokes]
    polys = []
    for x0, y0, x1, y1, on0, on1 in split_strokes(strokes):
        p0, p1 = mapper(x0, y0), mapper(x1, y1)
        g0 = _butt_back(p0, p1, mapped[on0], w, t, g) if on0 is not None else g
        g1 = _butt_back(p1, p0, mapped[on1], w, t, g) if on1 is not None else g
        p = segment_polygon(p0, p1, w, t, g0, g1)
        if p:
            polys.append(p)
    for x, y in dots:
        polys.append(dot_polygon(mapper(x, y), dot if dot else w * 1.12))
    return polys


def font_mapper(left=150.0, right=750.0):
    """Maps glyph nodes into font units (y up)."""
    def m(fx, y):
        return (left + (right - left) * fx, y)
    return m


def box_mapper(x0, x1, y_top, y_base):
    """Maps the cap box (stems at x0/x1, cap stroke at y_top, base stroke at
    y_base) into pixel space (y down)."""
    def m(fx, y):
        return (x0 + (x1 - x0) * fx, y_base + (y_top - y_base) * (y - B) / (T - B))
    return m
