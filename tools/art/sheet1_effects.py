"""Effect frames of sprite sheet 1: explosion ring, shield, smoke puff, fire
and the editor's cell cursor.

The game tints and blends these, so they are drawn light or grey: the shield,
the fire and the particle (fire frame 0) are drawn additively and may fade to
black; the ring and the puff are alpha-blended and keep light colours up to a
hard edge, so no dark fringe shows over the board.
"""

import math

import numpy as np

from common_draw import (Geo, Layer, Rand, bevel, cover, fbm, ramp, rgb,
                         sd_circle, sd_px_box, union, value_noise)


def ring():
    """A shock ring with a few breaks, so that its turning shows."""
    g = Geo()
    L = Layer()
    r = g.radius()
    ang = g.angle()
    band = np.abs(r - 14.5) - 1.5
    breaks = np.zeros_like(r)
    for centre in (40.0, 170.0, 285.0):
        da = np.abs(((ang - centre) + 180.0) % 360.0 - 180.0)
        breaks = np.maximum(breaks, (da < 7.0) * 1.0)
    shape = (band < 0.0) & (breaks < 0.5)
    inner = np.clip(1.0 - (r - 13.0) / 3.0, 0.0, 1.0)
    flicker = value_noise(ang / 10.0, r * 0.3, 1.0, seed=16)
    level = 0.74 + 0.18 * inner + 0.08 * flicker
    L.fill(shape * 1.0, rgb(255, 246, 222) * level[..., None])
    return L


def shield(step):
    """A bubble: bright rim, faint triangular mesh, a glint that goes round
    with the four steps. Grey, for the team colour to tint additively."""
    g = Geo()
    r = g.radius()
    ang = g.angle()
    rim = np.exp(-((r - 18.0) / 1.5) ** 2)
    inside = np.clip(1.0 - (r - 18.0) / 1.0, 0.0, 1.0)
    mesh = np.zeros_like(r)
    for a in (0.0, 60.0, 120.0):
        t = math.radians(a + 15.0 * step)
        p = g.x * math.cos(t) + g.y * math.sin(t)
        mesh = np.maximum(mesh, np.exp(-(((p + 100.0) % 6.0 - 3.0) / 0.45) ** 2))
    depth = (r / 18.0) ** 3
    glint_at = (315.0 + 90.0 * step) % 360.0
    da = np.abs(((ang - glint_at) + 180.0) % 360.0 - 180.0)
    glint = np.exp(-(da / 28.0) ** 2) * np.exp(-((r - 15.5) / 2.0) ** 2)
    sparkle = value_noise(g.x * 0.7 + step * 17.0, g.y * 0.7, 1.0, seed=170 + step)
    level = (0.85 * rim + inside * (0.10 + 0.22 * mesh * (0.35 + 0.65 * depth))
             + 0.75 * glint + 0.12 * rim * sparkle)
    level = level * (r < 21.5)
    return np.clip(level, 0.0, 1.0)[..., None] * rgb(255, 255, 255)[None, None, :]


def puff():
    """A small lumpy cloud of grey smoke."""
    g = Geo()
    L = Layer()
    rand = Rand(97)
    blobs = [sd_circle(g, 0.0, 0.0, 7.5)]
    for k in range(6):
        a = math.radians(60.0 * k + rand.uniform(-15, 15))
        d = rand.uniform(4.5, 6.5)
        blobs.append(sd_circle(g, d * math.sin(a), -d * math.cos(a), rand.uniform(4.0, 5.5)))
    cloud = union(*blobs)
    lump = fbm(g.x + 23.0, g.y + 23.0, 5.0, seed=98)
    level = 0.62 + 0.22 * lump - 0.012 * (g.x + g.y)
    L.fill(cover(cloud), rgb(226, 226, 222) * np.clip(level, 0.45, 0.95)[..., None])
    L.shade(bevel(cloud, 3.0, 0.18), where=cover(cloud))
    return L


FIRE = [(0.0, rgb(0, 0, 0)), (0.18, rgb(110, 18, 4)), (0.42, rgb(240, 96, 14)),
        (0.68, rgb(255, 200, 70)), (0.9, rgb(255, 246, 210)), (1.0, rgb(255, 255, 255))]


def fire(step):
    """Explosion fire, step 0 to 7. Step 0 is a neutral white flash (it is
    also the particle, which the game tints); later steps are a fireball that
    swells, breaks up and cools from the middle."""
    g = Geo()
    r = g.radius()
    if step == 0:
        level = np.exp(-(r / 4.0) ** 2) + 0.4 * np.exp(-r / 4.5)
        level = level * (r < 14.0)
        return np.clip(level, 0.0, 1.0)[..., None] * rgb(255, 255, 255)[None, None, :]
    radius = 13.0 + 1.3 * step
    turb = fbm(g.x / radius * 9.0 + 40.0 * step, g.y / radius * 9.0 + 13.0 * step,
               4.0, seed=980 + step, octaves=3)
    heat = (1.0 - r / radius) * 1.9 + (turb - 0.5) * 1.2
    core_cooling = (step / 7.0) * 0.8 * np.exp(-(r / (radius * 0.5)) ** 2)
    heat = (heat - core_cooling) * (1.15 - 0.08 * step)
    heat = np.clip(heat, 0.0, 1.0) * (r < 22.5)
    return ramp(FIRE, heat)


def cursor():
    """Editor cursor: bright corner brackets on a thin frame, open inside."""
    g = Geo()
    L = Layer()
    outer = sd_px_box(g, 0, 0, 45, 45)
    frame = np.maximum(outer, -(outer + 1.0))
    L.fill(cover(frame), rgb(230, 220, 120))
    arms = []
    for sx in (-1.0, 1.0):
        for sy in (-1.0, 1.0):
            cx, cy = sx * 23.0, sy * 23.0
            arms.append(np.maximum(np.abs(g.x - cx + sx * 5.5) - 5.5,
                                   np.abs(g.y - cy + sy * 1.5) - 1.5))
            arms.append(np.maximum(np.abs(g.x - cx + sx * 1.5) - 1.5,
                                   np.abs(g.y - cy + sy * 5.5) - 5.5))
    brackets = union(*arms)
    L.fill(cover(brackets - 1.0) * (outer < -1.0), rgb(20, 20, 12))
    L.fill(cover(brackets), rgb(255, 244, 130))
    return L
