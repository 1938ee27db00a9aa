"""Drawing toolkit shared by the sprite-sheet generators.

Shapes are signed distance fields over pixel centres (negative inside), turned
into anti-aliased coverage and laid onto premultiplied RGBA layers. A layer is
flattened to RGB where pure black means transparent: a pixel is either clearly
inside a shape (kept at its own colour, never blended towards black) or pure
black, so the opaque outline of every sprite is exactly what its shapes say.

Randomness comes from an integer hash, not from a library generator, so the
pictures stay the same on every machine and every NumPy version.
"""

import math

import numpy as np

# Direction towards the light, in screen coordinates (y down): the top left.
LIGHT = np.array([-1.0, -1.0]) / math.sqrt(2.0)


def rgb(r, g, b):
    """A colour as three floats in 0..1."""
    return np.array([r, g, b], dtype=np.float64) / 255.0


def mix(a, b, t):
    """Linear blend of two colours (or colour arrays) by t (scalar or array)."""
    t = np.asarray(t, dtype=np.float64)
    if t.ndim:
        t = t[..., None]
    return a * (1.0 - t) + b * t


def ramp(stops, t):
    """Colour gradient: stops is [(position, colour), ...] in rising order."""
    t = np.clip(np.asarray(t, dtype=np.float64), stops[0][0], stops[-1][0])
    out = np.zeros(t.shape + (3,))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        sel = (t >= p0) & (t <= p1)
        k = (t[sel] - p0) / max(p1 - p0, 1e-9)
        out[sel] = c0 * (1.0 - k[..., None]) + c1 * k[..., None]
    return out


# --------------------------------------------------------------- coordinates


class Geo:
    """Pixel-centre coordinates of a frame relative to a centre point.

    `turned(heading)` gives the coordinates of a frame whose local 'up' points
    along the screen heading (degrees clockwise from up), so a device is drawn
    once facing up and appears in any of the four headings exactly.
    """

    def __init__(self, w=46, h=46, cx=None, cy=None):
        self.w, self.h = w, h
        cx = w / 2.0 if cx is None else cx
        cy = h / 2.0 if cy is None else cy
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        self.x = xs + 0.5 - cx
        self.y = ys + 0.5 - cy

    def _copy(self, x, y):
        g = Geo.__new__(Geo)
        g.w, g.h, g.x, g.y = self.w, self.h, x, y
        return g

    def turned(self, heading):
        exact = {0: (1.0, 0.0), 90: (0.0, 1.0), 180: (-1.0, 0.0), 270: (0.0, -1.0)}
        c, s = exact.get(heading % 360, (math.cos(math.radians(heading)),
                                         math.sin(math.radians(heading))))
        return self._copy(self.x * c + self.y * s, -self.x * s + self.y * c)

    def mirrored_x(self):
        return self._copy(-self.x, self.y)

    def radius(self):
        return np.hypot(self.x, self.y)

    def angle(self):
        """Angle in degrees clockwise from up, 0..360."""
        return np.degrees(np.arctan2(self.x, -self.y)) % 360.0


def px_box(c0, r0, c1, r1, w=46, h=46):
    """Centre and half sizes (relative to the frame centre) of the box that
    covers pixel columns c0..c1 and rows r0..r1 inclusive."""
    return ((c0 + c1 + 1) / 2.0 - w / 2.0, (r0 + r1 + 1) / 2.0 - h / 2.0,
            (c1 - c0 + 1) / 2.0, (r1 - r0 + 1) / 2.0)


# ---------------------------------------------------------- distance fields


def sd_circle(g, cx, cy, r):
    return np.hypot(g.x - cx, g.y - cy) - r


def sd_box(g, cx, cy, hw, hh, r=0.0):
    qx = np.abs(g.x - cx) - (hw - r)
    qy = np.abs(g.y - cy) - (hh - r)
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    return outside + np.minimum(np.maximum(qx, qy), 0.0) - r


def sd_px_box(g, c0, r0, c1, r1, r=0.0):
    """Box over inclusive pixel columns/rows, in an unturned frame."""
    cx, cy, hw, hh = px_box(c0, r0, c1, r1, g.w, g.h)
    return sd_box(g, cx, cy, hw, hh, r)


def sd_segment(g, ax, ay, bx, by):
    px, py = g.x - ax, g.y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / max(dx * dx + dy * dy, 1e-12), 0.0, 1.0)
    return np.hypot(px - dx * t, py - dy * t)


def sd_polyline(g, pts):
    d = np.full(g.x.shape, np.inf)
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        d = np.minimum(d, sd_segment(g, ax, ay, bx, by))
    return d


def sd_polygon(g, pts):
    """Signed distance to a simple polygon given as [(x, y), ...]."""
    n = len(pts)
    d = (g.x - pts[0][0]) ** 2 + (g.y - pts[0][1]) ** 2
    sign = np.ones(g.x.shape)
    j = n - 1
    for i in range(n):
        vix, viy = pts[i]
        vjx, vjy = pts[j]
        ex, ey = vjx - vix, vjy - viy
        wx, wy = g.x - vix, g.y - viy
        t = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0)
        bx, by = wx - ex * t, wy - ey * t
        d = np.minimum(d, bx * bx + by * by)
        c1 = g.y >= viy
        c2 = g.y < vjy
        c3 = ex * wy > ey * wx
        flip = (c1 & c2 & c3) | (~c1 & ~c2 & ~c3)
        sign = np.where(flip, -sign, sign)
        j = i
    return sign * np.sqrt(d)


def sd_arc(g, r, a0, a1, thick):
    """Band of half-thickness `thick` along a circle of radius r about the
    local origin, from angle a0 to a1 (degrees clockwise from up)."""
    ang = g.angle()
    span = (a1 - a0) % 360.0
    inside = ((ang - a0) % 360.0) <= span
    band = np.abs(g.radius() - r) - thick

    def end(a):
        t = math.radians(a)
        return np.hypot(g.x - r * math.sin(t), g.y + r * math.cos(t)) - thick

    return np.where(inside, band, np.minimum(end(a0), end(a1)))


def union(*ds):
    return np.minimum.reduce(ds)


def cover(d, soft=1.0):
    """Anti-aliased coverage of a distance field (1 inside, 0 outside)."""
    return np.clip(0.5 - d / soft, 0.0, 1.0)


# ----------------------------------------------------------------- lighting


def normals(d):
    """Outward unit normals of a distance field, per pixel."""
    gy, gx = np.gradient(d)
    n = np.hypot(gx, gy) + 1e-9
    return gx / n, gy / n


def facing(d):
    """How much the outward normal faces the light: -1..1."""
    nx, ny = normals(d)
    return nx * LIGHT[0] + ny * LIGHT[1]


def bevel(d, width, strength):
    """Brightness factor of a raised edge of `width` pixels inside the shape:
    bright where the rim faces the light, dark where it faces away."""
    rim = np.clip(1.0 + d / width, 0.0, 1.0) * (d < 0.5)
    return 1.0 + strength * facing(d) * rim


def groove(d, width, strength):
    """Brightness factor of a sunken edge (a recess): the reverse of bevel."""
    return bevel(d, width, -strength)


# -------------------------------------------------------------------- noise


_M32 = np.uint64(0xFFFFFFFF)


def hash_u01(ix, iy, seed=0):
    """Integer hash of lattice points to floats in 0..1."""
    ix = np.asarray(ix, dtype=np.int64).astype(np.uint64)
    iy = np.asarray(iy, dtype=np.int64).astype(np.uint64)
    h = (ix * np.uint64(374761393) + iy * np.uint64(668265263)
         + np.uint64((seed * 2654435761) & 0xFFFFFFFF)) & _M32
    h = ((h ^ (h >> np.uint64(13))) * np.uint64(1274126177)) & _M32
    h = (h ^ (h >> np.uint64(16))) & _M32
    return h.astype(np.float64) / 4294967296.0


def value_noise(x, y, scale, seed=0):
    """Smooth value noise in 0..1 with features about `scale` pixels apart."""
    fx, fy = x / scale, y / scale
    ix, iy = np.floor(fx), np.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx = tx * tx * (3 - 2 * tx)
    ty = ty * ty * (3 - 2 * ty)
    a = hash_u01(ix, iy, seed)
    b = hash_u01(ix + 1, iy, seed)
    c = hash_u01(ix, iy + 1, seed)
    d = hash_u01(ix + 1, iy + 1, seed)
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def fbm(x, y, scale, seed=0, octaves=3):
    """Fractal sum of value noise, 0..1."""
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total = total + amp * value_noise(x, y, scale / (2 ** o), seed + 101 * o)
        norm += amp
        amp *= 0.5
    return total / norm


class Rand:
    """Small deterministic scalar generator (splitmix64)."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019) & (2 ** 64 - 1)

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & (2 ** 64 - 1)
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & (2 ** 64 - 1)
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & (2 ** 64 - 1)
        return ((z ^ (z >> 31)) >> 11) / float(2 ** 53)

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# ------------------------------------------------------------------- layers


class Layer:
    """Premultiplied RGBA picture in floats."""

    def __init__(self, w=46, h=46):
        self.w, self.h = w, h
        self.c = np.zeros((h, w, 3))
        self.a = np.zeros((h, w))

    def fill(self, cov, colour):
        """Lay a colour (one colour or a per-pixel array) over the layer."""
        cov = np.clip(np.broadcast_to(cov, (self.h, self.w)), 0.0, 1.0)
        col = np.broadcast_to(colour, (self.h, self.w, 3))
        k = cov[..., None]
        self.c = col * k + self.c * (1.0 - k)
        self.a = cov + self.a * (1.0 - cov)
        return self

    def over(self, top):
        """Lay another layer over this one."""
        k = top.a[..., None]
        self.c = top.c + self.c * (1.0 - k)
        self.a = top.a + self.a * (1.0 - top.a)
        return self

    def shade(self, factor, where=1.0):
        """Multiply the colour by a brightness factor (lighting)."""
        f = 1.0 + (np.asarray(factor, dtype=np.float64) - 1.0) * where
        self.c = self.c * np.broadcast_to(f, (self.h, self.w))[..., None]
        return self

    def glow(self, light):
        """Add light (an RGB array) onto whatever is already opaque."""
        self.c = self.c + light * self.a[..., None]
        return self

    def colour(self):
        """Straight (not premultiplied) colour."""
        return self.c / np.maximum(self.a, 1e-9)[..., None]


def flatten(layer, floor_level=6):
    """Masked RGB: a pixel is opaque when the layer covers at least half of it,
    and then keeps its own colour (raised off pure black if need be)."""
    mask = layer.a >= 0.5
    col = np.clip(np.rint(layer.colour() * 255.0), 0, 255).astype(np.uint8)
    too_dark = mask & (col.max(axis=2) < floor_level)
    col[too_dark] = np.maximum(col[too_dark], floor_level)
    col[~mask] = 0
    return col


def flatten_light(light):
    """RGB of a frame meant for additive drawing: light fades to pure black,
    which draws nothing anyway."""
    return np.clip(np.rint(light * 255.0), 0, 255).astype(np.uint8)


def opaque(frame):
    """Boolean mask of the pixels that count (not pure black)."""
    return frame.max(axis=2) > 0


def extents(frame):
    """(first column, last column, first row, last row) of the opaque pixels,
    or None for a frame with none."""
    m = opaque(frame)
    if not m.any():
        return None
    cols = np.flatnonzero(m.any(axis=0))
    rows = np.flatnonzero(m.any(axis=1))
    return int(cols[0]), int(cols[-1]), int(rows[0]), int(rows[-1])
