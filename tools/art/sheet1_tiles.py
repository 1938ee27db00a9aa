"""Board tiles of sprite sheet 1: floor plates, walls, blocks, crates, holes,
doors, rollers, rotators, sliders, cannons, shock beams, edges and pads.

Every tile that stands in the floor layer is a whole 46x46 picture (the black
background must not show through a plate); overlays and the shock housings
leave black around them so the floor drawn first shows.
"""

import math

import numpy as np

from common_draw import (Geo, Layer, Rand, bevel, cover, facing, fbm, groove,
                         mix, rgb, sd_arc, sd_box, sd_circle,
                         sd_polygon, sd_polyline, sd_px_box, union,
                         value_noise)

# Palette: a dark, slightly blue steel board with yellow hazard paint.
STEEL_LO = rgb(58, 63, 71)
STEEL_HI = rgb(78, 84, 93)
SEAM = rgb(27, 30, 35)
OUTLINE = rgb(16, 18, 21)
HAZARD_YELLOW = rgb(232, 182, 34)
HAZARD_DARK = rgb(30, 28, 26)
SHAFT = rgb(74, 78, 86)
RED_LENS = rgb(255, 62, 44)
ARC_CORE = rgb(235, 248, 255)
ARC_GLOW = rgb(60, 150, 255)
ARC_HALO = rgb(130, 210, 255)
GREEN_TEAM = (rgb(62, 190, 78), rgb(170, 255, 160))
BLUE_TEAM = (rgb(60, 128, 236), rgb(165, 210, 255))

# Stripes whose period divides a cell's diagonal shift, so that neighbouring
# striped cells line up.
STRIPE_PERIOD = 46.0 / (math.sqrt(2.0) * 3.0)


def hazard_stripes(g, phase=0.0):
    """Coverage (0..1) of the yellow bands of 45-degree hazard paint."""
    u = ((g.x + g.y + 46.0) / math.sqrt(2.0) / STRIPE_PERIOD + phase) % 1.0
    d = (np.abs(u - 0.5) - 0.25) * STRIPE_PERIOD
    return cover(d)


def paint_hazard(layer, g, where, dim=1.0):
    band = hazard_stripes(g)
    col = mix(HAZARD_DARK, HAZARD_YELLOW * dim, band)
    grime = fbm(g.x + 7, g.y + 3, 6.0, seed=77)
    col = col * (0.85 + 0.25 * grime)[..., None]
    layer.fill(where, col)


# --------------------------------------------------------------- the floor


def floor_layer(seed=0):
    """A bevelled steel plate with a seam all round and four rivets."""
    g = Geo()
    L = Layer()
    x, y = g.x + 23.0, g.y + 23.0
    mottle = fbm(x + 46 * seed, y + 17 * seed, 14.0, seed=11, octaves=3)
    brushed = value_noise(x * 0.25 + 3, y * 3.0, 1.0, seed=23)
    base = mix(STEEL_LO, STEEL_HI, 0.35 + 0.5 * mottle)
    base = base * (0.96 + 0.06 * brushed)[..., None]
    # A faint tread pattern: raised diagonal dashes, alternating.
    cx = np.floor(x / 7.6)
    cy = np.floor(y / 7.6)
    lx = x - (cx + 0.5) * 7.6
    ly = y - (cy + 0.5) * 7.6
    alt = ((cx + cy) % 2) * 2 - 1
    along = (lx + alt * ly) / math.sqrt(2.0)
    across = (ly - alt * lx) / math.sqrt(2.0)
    dash = np.hypot(along - np.clip(along, -1.6, 1.6), across) - 0.75
    L.fill(1.0, base)
    L.shade(1.0 + 0.12 * cover(dash) * (0.5 + facing(dash)))
    plate = sd_px_box(g, 1, 1, 44, 44, r=1.0)
    L.shade(bevel(plate, 2.6, 0.42))
    L.fill(cover(-plate), SEAM)
    for sx in (-17.0, 17.0):
        for sy in (-17.0, 17.0):
            rivet(L, g, sx, sy, 1.7)
    return L


def rivet(layer, g, cx, cy, r, colour=None):
    colour = rgb(104, 110, 120) if colour is None else colour
    d = sd_circle(g, cx, cy, r)
    ring = sd_circle(g, cx + 0.4, cy + 0.4, r + 0.7)
    layer.fill(cover(ring) * 0.6, OUTLINE)
    layer.fill(cover(d), colour)
    layer.shade(bevel(d, r, 0.8), where=cover(d))


def floor():
    return floor_layer()


# ------------------------------------------------------------- solid tiles


def wall():
    """A raised slab of hazard paint on a dark plinth; solid to every edge."""
    g = Geo()
    L = Layer()
    x, y = g.x + 23.0, g.y + 23.0
    L.fill(1.0, mix(rgb(40, 43, 49), rgb(52, 56, 63), fbm(x, y, 9.0, seed=5)))
    L.shade(bevel(sd_px_box(g, 0, 0, 45, 45), 2.0, 0.5))
    top = sd_px_box(g, 3, 3, 41, 41, r=2.0)
    shadow = sd_px_box(g, 5, 5, 44, 44, r=2.5)
    L.fill(cover(shadow + 0.5) * 0.75, rgb(14, 15, 17))
    paint_hazard(L, g, cover(top))
    L.shade(bevel(top, 3.0, 0.55), where=cover(top))
    L.fill(cover(np.abs(top + 0.5) - 0.5), OUTLINE)
    for sx in (-14.5, 14.5):
        for sy in (-14.5, 14.5):
            rivet(L, g, sx, sy, 1.6, rgb(140, 140, 132))
    return L


def block():
    """The pushable block: a heavy steel cube with a socket in its face."""
    g = Geo()
    L = Layer()
    x, y = g.x + 23.0, g.y + 23.0
    body = sd_px_box(g, 4, 4, 42, 42, r=3.0)
    side = mix(rgb(92, 98, 108), rgb(110, 116, 126), fbm(x, y, 8.0, seed=31))
    L.fill(cover(body), side)
    L.shade(bevel(body, 5.0, 0.75), where=cover(body))
    face = sd_px_box(g, 10, 10, 36, 36, r=2.0)
    brushed = value_noise(x * 3.0, y * 0.3, 1.0, seed=37)
    top = mix(rgb(132, 138, 148), rgb(152, 158, 168), brushed)
    L.fill(cover(face), top)
    L.shade(groove(face, 1.5, 0.5), where=cover(face + 1.5))
    # Corner marks in hazard yellow make it read as movable equipment.
    for sx in (-1.0, 1.0):
        for sy in (-1.0, 1.0):
            tri = sd_polygon(g, [(sx * 13.0, sy * 13.0), (sx * 13.0, sy * 6.0),
                                 (sx * 6.0, sy * 13.0)])
            L.fill(cover(tri), HAZARD_YELLOW * 0.9)
    socket = sd_circle(g, 0.0, 0.0, 6.0)
    L.fill(cover(socket), rgb(46, 49, 55))
    L.shade(groove(socket, 2.0, 0.8), where=cover(socket))
    pin = union(sd_box(g, 0, 0, 3.6, 1.0), sd_box(g, 0, 0, 1.0, 3.6))
    L.fill(cover(pin), rgb(150, 156, 166))
    L.fill(cover(np.abs(body + 0.5) - 0.5), OUTLINE)
    return L


def crate():
    """A wooden crate (frame, planks and a brace); shots break it."""
    g = Geo()
    L = Layer()
    x, y = g.x + 23.0, g.y + 23.0
    outer = sd_px_box(g, 3, 3, 43, 43, r=1.0)
    inner = sd_px_box(g, 9, 9, 37, 37)
    grain_h = value_noise(x * 0.35, y * 4.0, 1.0, seed=41)
    grain_v = value_noise(x * 4.0, y * 0.35, 1.0, seed=43)
    wood_lo, wood_hi = rgb(128, 82, 40), rgb(176, 122, 64)
    # Planks inside run across; boards of the frame run along each side.
    plank_row = np.floor((y - 9.0) / 7.0)
    plank = mix(wood_lo, wood_hi, 0.3 + 0.5 * grain_h
                + 0.15 * np.cos(plank_row * 2.1))
    L.fill(cover(outer), plank * 0.8)
    L.fill(cover(inner), plank)
    gaps = (((y - 9.0) % 7.0) < 0.8) & (inner < 0)
    L.fill(gaps * 1.0, rgb(70, 42, 18))
    horizontal = np.abs(g.y) > np.abs(g.x + 0.5 * np.sign(g.x))
    frame_wood = np.where(horizontal[..., None],
                          mix(wood_lo, wood_hi, 0.45 + 0.5 * grain_h),
                          mix(wood_lo, wood_hi, 0.45 + 0.5 * grain_v))
    ring = np.maximum(outer, -inner)
    L.fill(cover(ring), frame_wood * 1.05)
    L.shade(bevel(outer, 3.0, 0.45), where=cover(ring))
    L.shade(groove(inner, 2.0, 0.55), where=cover(inner + 2.0))
    brace = sd_polyline(g, [(-14.0, 14.0), (14.0, -14.0)]) - 3.2
    L.fill(cover(np.maximum(brace, inner)), mix(wood_lo, wood_hi, 0.6 + 0.4 * grain_v))
    L.shade(bevel(brace, 2.0, 0.5), where=cover(np.maximum(brace, inner)))
    L.fill(cover(np.maximum(np.abs(brace) - 0.5, inner)), rgb(70, 42, 18))
    for sx in (-16.0, 16.0):
        for sy in (-16.0, 16.0):
            L.fill(cover(sd_circle(g, sx, sy, 1.1)), rgb(190, 190, 180))
    L.fill(cover(np.abs(outer + 0.5) - 0.5), rgb(52, 30, 12))
    L.fill(cover(np.abs(inner - 0.5) - 0.5), rgb(62, 36, 14))
    return L


# -------------------------------------------------------------- holes, doors

PIT_RIM = (5, 5, 40, 40)
PIT_HOLE = (9, 9, 36, 36)


def shaft(layer, g, hole, depth=4.0):
    """The inside of a square hole: walls that fade into black depth."""
    inward = -hole
    lit = 0.4 - 0.35 * facing(hole)
    light = SHAFT * (lit * np.exp(-np.maximum(inward, 0) / depth))[..., None]
    layer.fill(cover(hole), light)


def pit_frame(hole_fill=None):
    g = Geo()
    L = floor_layer(seed=3)
    rim = sd_px_box(g, *PIT_RIM, r=3.0)
    hole = sd_px_box(g, *PIT_HOLE, r=1.5)
    L.shade(groove(rim, 1.5, 0.5), where=cover(rim + 1.5))
    paint_hazard(L, g, cover(rim))
    L.shade(bevel(rim, 1.5, 0.3), where=cover(rim))
    L.fill(cover(np.abs(rim + 0.5) - 0.5), OUTLINE)
    if hole_fill is None:
        shaft(L, g, hole)
    else:
        hole_fill(L, g, hole)
    L.fill(cover(np.abs(hole - 0.5) - 0.5), OUTLINE)
    return L, g, hole


def pit():
    return pit_frame()[0]


DOOR_STUB = 5.0  # what an open leaf keeps showing on each side


def door(step):
    """Pit door at step 0 (closed, code 7) to 5 (open, code 12): two leaves
    that telescope apart along steel guide rails. Open, each leaf still shows
    as a striped stub at the hole's side and the rails cross its ends, so an
    open door never reads as a plain pit, which has neither."""
    L, g, hole = pit_frame()
    x, y = g.x + 23.0, g.y + 23.0
    open_frac = step / 5.0
    half = DOOR_STUB + (14.0 - DOOR_STUB) * (1.0 - open_frac)
    # Guide rails along the top and bottom of the hole, lit steel.
    for side in (-1.0, 1.0):
        rail = np.maximum(sd_box(g, 0.0, side * 12.0, 14.0, 1.6), hole)
        L.fill(cover(rail), rgb(150, 156, 166))
        L.shade(bevel(rail, 1.0, 0.5), where=cover(rail))
        L.fill(cover(np.maximum(np.abs(rail + 0.5) - 0.5, hole + 0.5)), OUTLINE)
    edge = 14.0 - half  # the leading edge's distance from the centre
    ribs = 0.9 + 0.1 * np.cos(y * 2.0 * math.pi / 4.0)
    steel = mix(rgb(112, 116, 124), rgb(134, 138, 146),
                value_noise(x * 0.4, y * 2.0, 1.0, seed=51))
    for side in (-1.0, 1.0):
        leaf = np.maximum(sd_box(g, side * (edge + 14.0) / 2.0, 0.0,
                                 (14.0 - edge) / 2.0, 14.0), hole)
        L.fill(cover(leaf), steel * ribs[..., None])
        lead = np.maximum(leaf, np.abs(g.x) - edge - 3.0)
        paint_hazard(L, g, cover(lead), dim=1.0)
        L.shade(bevel(leaf, 1.6, 0.5), where=cover(leaf))
        L.fill(cover(np.maximum(np.abs(leaf + 0.5) - 0.5, hole + 0.5)), OUTLINE)
    return L


def filled_pit():
    """A pit with a block sunk flush into it: plain floor to walk on."""
    def plug(L, g, hole):
        x, y = g.x + 23.0, g.y + 23.0
        top = mix(rgb(106, 112, 122), rgb(124, 130, 140),
                  value_noise(x * 3.0, y * 0.3, 1.0, seed=37))
        L.fill(cover(hole), top)
        L.shade(groove(hole, 2.5, 0.6), where=cover(hole))
        socket = sd_circle(g, 0.0, 0.0, 5.0)
        L.fill(cover(socket), rgb(52, 55, 61))
        L.shade(groove(socket, 1.5, 0.7), where=cover(socket))
    return pit_frame(plug)[0]


# -------------------------------------------------------------- moving floor


def rollers():
    """A bed of big chrome balls in sockets: it rolls a robot on the way it
    is going, whichever way that is."""
    g = Geo()
    L = floor_layer(seed=4)
    tray = sd_px_box(g, 3, 3, 42, 42, r=3.0)
    L.fill(cover(tray), rgb(26, 28, 33))
    L.shade(groove(tray, 2.0, 0.6), where=cover(tray + 2.0))
    for i in (-13.0, 0.0, 13.0):
        for j in (-13.0, 0.0, 13.0):
            socket = sd_circle(g, i, j, 6.3)
            L.fill(cover(socket), rgb(14, 15, 18))
            ball = sd_circle(g, i, j, 5.4)
            dx, dy = g.x - i, g.y - j
            r = np.clip(np.hypot(dx, dy) / 5.4, 0.0, 1.0)
            lit = np.clip(0.55 - 0.45 * (dx + dy) / 7.6, 0.0, 1.0) * np.sqrt(1.0 - r * r)
            col = rgb(48, 52, 60) + (rgb(196, 202, 212) - rgb(48, 52, 60)) * lit[..., None]
            spec = np.exp(-(((dx + 2.0) ** 2 + (dy + 2.0) ** 2) / 2.2))
            col = col + rgb(70, 70, 70) * spec[..., None]
            L.fill(cover(ball), col)
    L.fill(cover(np.abs(tray + 0.5) - 0.5), OUTLINE)
    return L


# The two senses of turn each have their own paint, so left and right read
# apart before the arrow's way round does.
ROTATOR_PAINT = {False: rgb(190, 110, 255), True: rgb(250, 168, 34)}


def rotator(clockwise):
    """A turntable overlay with one big arrow round it showing its turn:
    violet anticlockwise (left), amber clockwise (right)."""
    g0 = Geo()
    g = g0 if clockwise else g0.mirrored_x()
    L = Layer()
    disc = sd_circle(g0, 0.0, 0.0, 20.4)
    ang = g0.angle()
    swirl = value_noise(ang * 0.6, g0.radius() * 0.6, 1.0, seed=61)
    plate = mix(rgb(78, 84, 92), rgb(100, 106, 116), swirl)
    L.fill(cover(disc), plate)
    L.shade(bevel(disc, 3.0, 0.6), where=cover(disc))
    rim = np.abs(disc + 3.2) - 0.6
    L.fill(cover(rim), rgb(40, 43, 49))
    paint = ROTATOR_PAINT[clockwise]
    start, end, r = 300.0, 170.0, 11.5
    arc = sd_arc(g, r, start, end, 2.6)
    a = math.radians(end)
    px, py = r * math.sin(a), -r * math.cos(a)
    tx, ty = math.cos(a), math.sin(a)
    nx, ny = math.sin(a), -math.cos(a)
    head = sd_polygon(g, [(px + tx * 9.0, py + ty * 9.0),
                          (px + nx * 7.5 - tx * 1.0, py + ny * 7.5 - ty * 1.0),
                          (px - nx * 7.5 - tx * 1.0, py - ny * 7.5 - ty * 1.0)])
    shape = np.minimum(arc, head)
    L.fill(cover(shape - 1.0), rgb(26, 18, 30))
    L.fill(cover(shape), paint)
    L.shade(bevel(shape, 1.5, 0.5), where=cover(shape))
    hub = sd_circle(g0, 0.0, 0.0, 4.2)
    L.fill(cover(hub + 1.0), OUTLINE)
    L.fill(cover(hub), mix(rgb(130, 136, 146), paint, 0.35))
    L.shade(bevel(hub, 2.5, 0.7), where=cover(hub))
    L.fill(cover(np.abs(disc + 0.5) - 0.5), OUTLINE)
    return L


def slider(heading):
    """A conveyor belt with chevrons: pushes a robot one cell along."""
    g = Geo()
    gl = g.turned(heading)
    L = floor_layer(seed=5)
    belt = sd_box(gl, 0.0, 0.0, 14.5, 22.0)
    ribs = 0.8 + 0.2 * (np.abs(((gl.y + 23.0) % 4.0) - 2.0) < 0.9)
    L.fill(cover(belt), rgb(40, 42, 46) * ribs[..., None])
    L.shade(groove(belt, 1.5, 0.4), where=cover(belt))
    for side in (-1.0, 1.0):
        rail = sd_box(gl, side * 16.5, 0.0, 2.2, 22.0)
        L.fill(cover(rail), rgb(118, 124, 134))
        L.shade(bevel(rail, 1.2, 0.5), where=cover(rail))
        L.fill(cover(np.abs(rail + 0.4) - 0.4), OUTLINE)
    for cy in (-9.0, 5.0):
        chev = sd_polyline(gl, [(-9.0, cy + 6.0), (0.0, cy - 3.0), (9.0, cy + 6.0)]) - 2.6
        L.fill(cover(chev - 1.0), rgb(24, 20, 8))
        L.fill(cover(chev), rgb(248, 204, 44))
        L.shade(bevel(chev, 1.4, 0.5), where=cover(chev))
    return L


# --------------------------------------------------------------- laser cannon


def laser_cannon(heading):
    """A turret whose barrel points along the heading, red lens at the muzzle."""
    g = Geo()
    gl = g.turned(heading)
    L = floor_layer(seed=6)
    mount = sd_box(gl, 0.0, 3.0, 16.0, 16.0, r=5.0)
    L.fill(cover(mount + 1.5) * 0.8, rgb(14, 15, 17))
    L.fill(cover(mount), rgb(54, 57, 64))
    paint_hazard(L, g, cover(np.maximum(mount, -(mount + 3.0))))
    L.shade(bevel(mount, 2.0, 0.55), where=cover(mount))
    L.fill(cover(np.abs(mount + 0.5) - 0.5), OUTLINE)
    barrel = sd_box(gl, 0.0, -10.5, 4.6, 11.5, r=1.0)
    L.fill(cover(barrel + 1.0), OUTLINE)
    L.fill(cover(barrel), rgb(92, 96, 106))
    L.shade(bevel(barrel, 2.5, 0.6), where=cover(barrel))
    turret = sd_circle(gl, 0.0, 3.0, 10.0)
    L.fill(cover(turret + 1.0), OUTLINE)
    L.fill(cover(turret), rgb(76, 80, 90))
    L.shade(bevel(turret, 3.5, 0.7), where=cover(turret))
    for k in (-2.5, 0.0, 2.5):
        L.fill(cover(sd_box(gl, 0.0, 6.0 + k, 5.0, 0.55)), rgb(30, 32, 36))
    muzzle = sd_box(gl, 0.0, -19.5, 5.8, 2.6, r=1.0)
    L.fill(cover(muzzle), rgb(60, 63, 70))
    L.fill(cover(np.abs(muzzle + 0.4) - 0.4), OUTLINE)
    lens = sd_box(gl, 0.0, -19.5, 3.4, 1.2)
    halo = np.exp(-np.maximum(lens, 0.0) / 2.5)
    L.glow(RED_LENS[None, None, :] * (0.55 * halo)[..., None] * 0.6)
    L.fill(cover(lens), mix(RED_LENS, rgb(255, 210, 190), 0.3))
    eye = sd_circle(gl, 0.0, 3.0, 2.4)
    L.fill(cover(eye), RED_LENS)
    L.fill(cover(sd_circle(gl, -0.7, 2.3, 0.9)), rgb(255, 220, 210))
    return L


# ------------------------------------------------------------ shock devices

SHOCK_HEADING = {31: 180, 35: 0, 39: 90, 43: 270}
ELECTRODE = (0.0, -5.0)


def shock_housing(heading, live):
    """The coil housing of a shock cannon, emitting along the heading; black
    around it, to be laid over the floor."""
    g = Geo()
    gl = g.turned(heading)
    L = Layer()
    body = sd_box(gl, 0.0, 12.5, 17.0, 9.0, r=3.0)
    L.fill(cover(body + 1.0), OUTLINE)
    L.fill(cover(body), rgb(62, 66, 76))
    paint_hazard(L, g, cover(np.maximum(body, -(body + 2.6))))
    L.shade(bevel(body, 2.5, 0.6), where=cover(body))
    L.fill(cover(np.abs(body + 0.5) - 0.5), OUTLINE)
    deck = sd_box(gl, 0.0, 12.5, 12.0, 5.0, r=1.5)
    L.fill(cover(deck), rgb(46, 49, 56))
    for k in (-8.0, -4.0, 0.0, 4.0, 8.0):
        L.fill(cover(sd_box(gl, k, 12.5, 0.7, 3.5)), rgb(28, 30, 34))
    lamp = sd_circle(gl, 12.5, 16.5, 1.6)
    L.fill(cover(lamp), rgb(150, 220, 255) if live else rgb(50, 60, 72))
    neck = sd_box(gl, 0.0, 1.5, 4.0, 5.5)
    L.fill(cover(neck + 1.0), OUTLINE)
    L.fill(cover(neck), rgb(84, 88, 98))
    L.shade(bevel(neck, 2.0, 0.6), where=cover(neck))
    for cy in (4.8, 1.8, -1.2):
        coil = sd_box(gl, 0.0, cy, 6.2, 1.0, r=0.9)
        L.fill(cover(coil + 0.6), rgb(60, 30, 12))
        L.fill(cover(coil), rgb(206, 122, 52))
        L.shade(bevel(coil, 1.0, 0.6), where=cover(coil))
    ball = sd_circle(gl, ELECTRODE[0], ELECTRODE[1], 4.6)
    L.fill(cover(ball + 1.0), OUTLINE)
    if live:
        L.fill(cover(ball), rgb(200, 236, 255))
        L.shade(bevel(ball, 3.0, 0.3), where=cover(ball))
    else:
        L.fill(cover(ball), rgb(96, 108, 124))
        L.shade(bevel(ball, 3.0, 0.7), where=cover(ball))
    return L


def bolt_path(rand, a, b, spread, depth=5):
    """A jagged path from a to b by midpoint displacement (ends stay put)."""
    pts = [a, b]
    for level in range(depth):
        out = [pts[0]]
        amp = spread / (1.7 ** level)
        for p, q in zip(pts, pts[1:]):
            mx, my = (p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0
            dx, dy = q[0] - p[0], q[1] - p[1]
            n = math.hypot(dx, dy) or 1.0
            off = rand.uniform(-amp, amp)
            out += [(mx - dy / n * off, my + dx / n * off), q]
        pts = out
    return pts


def arcs(layer, gl, paths, strength=1.0):
    """Electric arcs along paths: a blue glow, a pale halo, a white core."""
    d = np.full(gl.x.shape, np.inf)
    for path in paths:
        d = np.minimum(d, sd_polyline(gl, path))
    glow = (ARC_GLOW[None, None, :] * (0.5 * np.exp(-d / 2.0))[..., None]
            + ARC_HALO[None, None, :] * (0.5 * np.exp(-d / 1.0))[..., None])
    layer.glow(glow * strength)
    layer.fill(cover(d - 0.55), ARC_CORE)
    return d


def beam(vertical, phase):
    """A live shock beam crossing the cell from edge to edge."""
    g = Geo()
    gl = g if vertical else g.turned(90)
    L = floor_layer(seed=7)
    rand = Rand(1000 + 10 * phase + (0 if vertical else 500))
    paths = [bolt_path(rand, (0.0, -23.5), (0.0, 23.5), 7.0) for _ in range(2)]
    paths.append(bolt_path(rand, (0.0, -23.5), (0.0, 23.5), 3.0))
    arcs(L, gl, paths)
    return L


def shock_cannon(code, phase):
    """A live shock cannon: floor, housing and arcs from its electrode out of
    the cell's front edge, where a beam cell takes them on."""
    heading = SHOCK_HEADING[code]
    g = Geo()
    gl = g.turned(heading)
    L = floor_layer(seed=8)
    L.over(shock_housing(heading, live=True))
    rand = Rand(2000 + 10 * phase + code)
    ex, ey = ELECTRODE
    paths = [bolt_path(rand, (ex, ey - 3.0), (0.0, -23.5), 5.0, depth=4) for _ in range(2)]
    # Small sparks crawling over the electrode.
    for _ in range(2):
        a = rand.uniform(0.0, 2.0 * math.pi)
        paths.append(bolt_path(rand, (ex + 3.5 * math.sin(a), ey - 3.5 * math.cos(a)),
                               (ex + 7.0 * math.sin(a + 0.6), ey - 7.0 * math.cos(a + 0.6)),
                               1.5, depth=2))
    halo = np.exp(-np.maximum(sd_circle(gl, ex, ey, 4.6), 0.0) / 2.5)
    L.glow(ARC_GLOW[None, None, :] * (0.35 * halo)[..., None])
    arcs(L, gl, paths)
    return L


def shock_off(code):
    return shock_housing(SHOCK_HEADING[code], live=False)


# ------------------------------------------------------------ edges of holes

# Floor left standing in an edge tile, as pixel rectangles; the rest is hole.
LEDGE = 9
EDGE_SHAPES = {
    59: [(0, 0, 45, LEDGE)],                       # top edge
    60: [(0, 45 - LEDGE, 45, 45)],                 # bottom edge
    61: [(0, 0, LEDGE, 45)],                       # left edge
    62: [(45 - LEDGE, 0, 45, 45)],                 # right edge
    63: [(0, 45 - LEDGE, LEDGE, 45)],              # corner bottom left
    64: [(45 - LEDGE, 45 - LEDGE, 45, 45)],        # corner bottom right
    65: [(0, 0, LEDGE, LEDGE)],                    # corner top left
    66: [(45 - LEDGE, 0, 45, LEDGE)],              # corner top right
    107: [(0, 0, LEDGE, 45), (0, 45 - LEDGE, 45, 45)],    # left and bottom
    108: [(45 - LEDGE, 0, 45, 45), (0, 45 - LEDGE, 45, 45)],  # right and bottom
    109: [(0, 0, LEDGE, 45), (0, 0, 45, LEDGE)],          # left and top
    110: [(45 - LEDGE, 0, 45, 45), (0, 0, 45, LEDGE)],    # right and top
}


def edge(code):
    """A hole with a ledge of floor along some sides: hazard lip, then a cliff
    falling into black."""
    g = Geo()
    ground = union(*[sd_px_box(g, *r) for r in EDGE_SHAPES[code]])
    plate = floor_layer(seed=9)
    lit = 0.42 + 0.3 * facing(ground)
    depth = np.maximum(ground, 0.0)
    cliff = SHAFT * (lit * np.exp(-depth / 2.2) * (depth < 7.0))[..., None]
    k = cover(ground)[..., None]
    col = plate.colour() * k + cliff * (1.0 - k)
    visible = (ground < 0.5) | (cliff.max(axis=2) * 255.0 >= 0.5)
    L = Layer()
    L.a = visible * 1.0
    L.c = col * L.a[..., None]
    lip = np.maximum(ground, -(ground + 3.0))
    paint_hazard(L, g, cover(lip))
    L.shade(bevel(ground, 1.5, 0.35), where=cover(ground))
    L.fill(cover(np.abs(ground + 0.5) - 0.5), OUTLINE)
    return L


# ------------------------------------------------------------- debris, pads


def debris():
    """Floor scorched where a crate burst, splinters strewn about."""
    g = Geo()
    L = floor_layer(seed=10)
    x, y = g.x + 23.0, g.y + 23.0
    burn = fbm(x, y, 9.0, seed=91, octaves=3)
    r = g.radius()
    scorch = np.clip(1.15 - r / 19.0 + (burn - 0.5) * 0.9, 0.0, 1.0)
    L.shade(1.0 - 0.68 * scorch)
    L.glow(rgb(40, 16, 0)[None, None, :] * (scorch * (1 - scorch) * 0.6)[..., None])
    rand = Rand(83)
    for _ in range(11):
        cx, cy = rand.uniform(-16, 16), rand.uniform(-16, 16)
        a = rand.uniform(0, math.pi)
        ln = rand.uniform(2.5, 6.0)
        dx, dy = math.cos(a) * ln, math.sin(a) * ln
        sp = sd_polyline(g, [(cx - dx, cy - dy), (cx + dx, cy + dy)]) - rand.uniform(0.7, 1.3)
        wood = mix(rgb(96, 60, 28), rgb(160, 110, 58), rand.next())
        L.fill(cover(sp + 0.7) * 0.7, rgb(20, 14, 8))
        L.fill(cover(sp), wood)
        L.shade(bevel(sp, 1.0, 0.4), where=cover(sp))
    for _ in range(4):
        cx, cy = rand.uniform(-15, 15), rand.uniform(-15, 15)
        L.fill(cover(sd_circle(g, cx, cy, 0.9)), rgb(170, 170, 160))
    return L


def pad(team, charge):
    """Start pad (a landing ring) or charge pad (a lightning bolt) in the
    team's colour."""
    g = Geo()
    base, bright = GREEN_TEAM if team == 0 else BLUE_TEAM
    L = floor_layer(seed=12 + team)
    plate = sd_px_box(g, 4, 4, 41, 41, r=4.0)
    L.fill(cover(plate + 1.0), OUTLINE)
    L.fill(cover(plate), mix(rgb(34, 38, 44), base, 0.22))
    L.shade(groove(plate, 2.0, 0.5), where=cover(plate))
    border = np.abs(plate + 2.2) - 0.9
    L.glow(base[None, None, :] * (0.35 * np.exp(-np.maximum(border, 0) / 1.5))[..., None]
           * (plate < 0)[..., None])
    L.fill(cover(border), bright * 0.9)
    if charge:
        for sx in (-1.0, 1.0):
            for sy in (-1.0, 1.0):
                c = sd_box(g, sx * 13.0, sy * 13.0, 2.6, 2.6, r=0.8)
                L.fill(cover(c), rgb(196, 120, 52))
                L.shade(bevel(c, 1.2, 0.6), where=cover(c))
                L.fill(cover(np.abs(c + 0.4) - 0.4), OUTLINE)
        bolt = sd_polygon(g, [(3.5, -15.0), (-8.5, 2.0), (-1.0, 2.0), (-4.0, 15.0),
                              (8.5, -3.0), (1.0, -3.0)])
        halo = np.exp(-np.maximum(bolt, 0.0) / 2.5)
        L.glow(base[None, None, :] * (0.6 * halo)[..., None])
        L.fill(cover(bolt - 1.0), OUTLINE)
        L.fill(cover(bolt), bright)
        L.fill(cover(bolt + 1.6), mix(bright, rgb(255, 255, 255), 0.6))
    else:
        ring = np.abs(sd_circle(g, 0.0, 0.0, 11.0)) - 1.8
        L.glow(base[None, None, :] * (0.45 * np.exp(-np.maximum(ring, 0) / 2.0))[..., None])
        L.fill(cover(ring), bright)
        for a in range(4):
            t = math.radians(45 + 90 * a)
            sx, sy = math.sin(t), -math.cos(t)
            tick = sd_polyline(g, [(sx * 14.5, sy * 14.5), (sx * 19.0, sy * 19.0)]) - 1.5
            L.fill(cover(tick), bright * 0.85)
        dot = sd_circle(g, 0.0, 0.0, 3.2)
        L.fill(cover(dot), bright)
        L.fill(cover(dot + 1.4), rgb(255, 255, 255))
    return L
