"""Robots and projectiles of sprite sheet 1.

Robots face up (heading 0) in their frames; the game turns them. Their outlines
are collision shapes, so every size here is a pixel rectangle chosen to give
exactly the reach the board rules rely on: the green robot columns 6-39 and
rows 4-40, the blue robot columns 6-39 and rows 5-40.
"""

import numpy as np

from common_draw import (Geo, Layer, bevel, cover, groove, mix, rgb,
                         sd_box, sd_circle, sd_polygon, sd_px_box, union)

OUTLINE = rgb(12, 16, 14)
TREAD = rgb(40, 42, 46)
CLEAT = rgb(86, 90, 98)


def treads(L, g, r0, r1, phase):
    """Two tracks, columns 6-12 and 33-39, rows r0-r1; the cleats move by
    half their pitch between the two animation frames."""
    y = g.y + 23.0
    for c0 in (6, 33):
        track = sd_px_box(g, c0, r0, c0 + 6, r1, r=2.0)
        L.fill(cover(track), TREAD)
        cleat = (((y + 2.0 * phase) % 4.0) < 2.0) & (track < -1.0)
        L.fill(cleat * 1.0, CLEAT)
        wheel = np.abs(((y + 2.0 * phase) % 4.0) - 1.0) < 0.5
        L.shade(1.0 + 0.25 * wheel, where=(track < -1.0) * 1.0)
        L.shade(bevel(track, 2.0, 0.5), where=cover(track))
        L.fill(cover(np.abs(track + 0.5) - 0.5), OUTLINE)


def green_robot(phase):
    """A squat tank: square hull, round turret, one barrel to the front."""
    g = Geo()
    L = Layer()
    body, light = rgb(58, 178, 72), rgb(150, 240, 140)
    treads(L, g, 8, 40, phase)
    hull = sd_px_box(g, 11, 10, 34, 38, r=4.0)
    L.fill(cover(hull + 1.0), OUTLINE)
    L.fill(cover(hull), body)
    L.shade(bevel(hull, 3.0, 0.55), where=cover(hull))
    # A dark bumper across the front and vents at the rear.
    bumper = sd_px_box(g, 13, 10, 32, 12, r=1.0)
    L.fill(cover(bumper), rgb(30, 70, 36))
    for r in (33, 35):
        L.fill(cover(sd_px_box(g, 15, r, 30, r)), rgb(24, 64, 30))
    # Headlights make the front read at a glance.
    for c in (14, 29):
        lamp = sd_px_box(g, c, 10, c + 2, 11)
        L.fill(cover(lamp), rgb(255, 250, 190))
    barrel = sd_px_box(g, 21, 4, 24, 16, r=0.8)
    L.fill(cover(barrel), rgb(120, 128, 120))
    L.shade(bevel(barrel, 1.5, 0.6), where=cover(barrel))
    L.fill(cover(np.abs(barrel + 0.5) - 0.5), OUTLINE)
    L.fill(cover(sd_px_box(g, 21, 4, 24, 5)), rgb(70, 76, 70))
    turret = sd_circle(g, 0.0, 1.5, 8.5)
    L.fill(cover(turret + 1.0), OUTLINE)
    L.fill(cover(turret), mix(body, light, 0.25))
    L.shade(bevel(turret, 4.0, 0.7), where=cover(turret))
    hatch = sd_circle(g, 0.0, 3.0, 3.5)
    L.fill(cover(hatch), mix(body, rgb(0, 0, 0), 0.35))
    L.shade(groove(hatch, 1.2, 0.6), where=cover(hatch))
    visor = sd_box(g, 0.0, -4.0, 4.5, 1.2, r=1.0)
    L.fill(cover(visor), rgb(210, 255, 200))
    return L


def blue_robot(phase):
    """A wedge-nosed runner: pointed hull, glass dome, shorter tracks."""
    g = Geo()
    L = Layer()
    body, light = rgb(58, 122, 232), rgb(160, 205, 255)
    treads(L, g, 12, 40, phase)
    # Pixel coordinates of the hull outline, then made relative to the centre.
    pts = [(11.0, 39.0), (11.0, 17.0), (19.0, 5.0), (27.0, 5.0),
           (35.0, 17.0), (35.0, 39.0)]
    hull = sd_polygon(g, [(px - 23.0, py - 23.0) for px, py in pts])
    hull = np.maximum(hull, sd_px_box(g, 11, 5, 34, 39, r=3.0))
    L.fill(cover(hull + 1.0) * (g.y > -17.5), OUTLINE)
    L.fill(cover(hull), body)
    L.shade(bevel(hull, 3.0, 0.55), where=cover(hull))
    # A sensor strip across the nose is its front.
    strip = np.maximum(sd_box(g, 0.0, -13.0, 7.0, 1.3), hull + 2.0)
    L.fill(cover(strip), rgb(120, 255, 250))
    for side in (-1.0, 1.0):
        fin = sd_box(g, side * 9.0, 9.0, 1.2, 6.5, r=0.8)
        L.fill(cover(fin), rgb(30, 60, 130))
    dome = union(sd_circle(g, 0.0, 1.0, 7.0), sd_box(g, 0.0, 4.5, 7.0, 4.0, r=2.0))
    L.fill(cover(dome + 1.0), OUTLINE)
    glass = mix(rgb(40, 70, 150), light, np.clip(0.5 - (g.x + g.y) / 14.0, 0.0, 1.0))
    L.fill(cover(dome), glass)
    L.shade(bevel(dome, 3.0, 0.5), where=cover(dome))
    L.fill(cover(sd_circle(g, -2.5, -2.0, 1.6)), rgb(235, 245, 255))
    L.fill(cover(sd_px_box(g, 16, 36, 29, 37)), rgb(26, 50, 110))
    L.fill(cover(np.abs(hull + 0.5) - 0.5), OUTLINE)
    return L


def robot(team, phase):
    return green_robot(phase) if team == 0 else blue_robot(phase)


# ---------------------------------------------------------------- projectiles


def bar_frame(c0, r0, c1, r1, edge, core, tail):
    """A solid glowing bar (every pixel of the box opaque): hot core columns,
    coloured edges, dimmer towards the tail (the bottom, facing up)."""
    g = Geo()
    L = Layer()
    x, y = g.x + 23.0, g.y + 23.0
    inside = (x > c0) & (x < c1 + 1) & (y > r0) & (y < r1 + 1)
    width = (c1 - c0 + 1) / 2.0
    across = np.abs(x - (c0 + c1 + 1) / 2.0) / width
    along = np.clip((y - r0) / (r1 + 1 - r0), 0.0, 1.0)
    col = mix(core, edge, np.clip(across * 1.25 - 0.25, 0.0, 1.0) ** 1.2)
    col = mix(col, tail, along ** 2.5 * 0.8)
    tip = np.clip(1.0 - (y - r0) / 3.0, 0.0, 1.0) * np.clip(1.0 - (y - r0), 0, 1)
    col = mix(col, edge * 0.7, tip * across)
    L.fill(inside * 1.0, col)
    return L


def laser_bolt():
    """The board's laser bolt: an upright red bar 8 by 40, white-hot inside."""
    return bar_frame(19, 3, 26, 42, rgb(190, 18, 14), rgb(255, 236, 226),
                     rgb(150, 16, 10))


def green_shot():
    """The green robot's plasma shot: a bar 4 by 20."""
    return bar_frame(21, 13, 24, 32, rgb(40, 190, 64), rgb(225, 255, 225),
                     rgb(24, 120, 40))


def blue_shot(phase):
    """The blue robot's rocket, 10 wide and 24 high, its flame flickering."""
    g = Geo()
    L = Layer()
    rel = lambda pts: [(px - 23.0, py - 23.0) for px, py in pts]
    if phase == 0:
        flame = sd_polygon(g, rel([(21.0, 31.0), (25.0, 31.0), (24.6, 33.0), (24.0, 35.0),
                                   (22.0, 35.0), (21.4, 33.0)]))
        reach = 4.5
    else:
        flame = sd_polygon(g, rel([(21.5, 31.0), (24.5, 31.0), (24.0, 33.0), (23.6, 34.0),
                                   (22.4, 34.0), (22.0, 33.0)]))
        reach = 3.2
    heat = np.clip(1.0 - (g.y + 23.0 - 31.0) / reach, 0.0, 1.0)
    L.fill(cover(flame), mix(rgb(255, 110, 18), rgb(255, 248, 200), heat))
    fins = sd_polygon(g, rel([(20.0, 24.0), (26.0, 24.0), (28.0, 29.0), (28.0, 31.0),
                              (18.0, 31.0), (18.0, 29.0)]))
    L.fill(cover(fins), rgb(40, 90, 200))
    L.shade(bevel(fins, 1.2, 0.5), where=cover(fins))
    body = sd_polygon(g, rel([(22.0, 11.0), (24.0, 11.0), (26.0, 15.0), (26.0, 30.0),
                              (20.0, 30.0), (20.0, 15.0)]))
    shade = np.clip(0.5 - g.x / 6.0, 0.0, 1.0)
    L.fill(cover(body), mix(rgb(150, 165, 190), rgb(236, 242, 255), shade))
    band = np.maximum(body, np.abs(g.y + 23.0 - 18.5) - 1.0)
    L.fill(cover(band), rgb(60, 120, 230))
    nose = np.maximum(body, (g.y + 23.0) - 14.0)
    L.fill(cover(nose), rgb(46, 80, 170))
    L.fill(cover(sd_px_box(g, 21, 30, 24, 30)), rgb(70, 70, 76))
    return L
