#!/usr/bin/python3
"""Generates sprite sheet 1 (assets/graphx/zantiple_sf01.png): the 111 frames
of the tile sheet, 46x46 each, 13 a row at a 47-pixel pitch from (1, 1).

Pure black is transparency in the game and the opaque pixels are collision
shapes, so before writing the picture the generator checks the reach of every
frame the board rules depend on and refuses to write a sheet that breaks one.

    /usr/bin/python3 tools/art/sheet1.py [--out FILE] [--preview DIR]

The output depends on nothing but this code: running it twice gives the same
bytes.
"""

import argparse
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from common_draw import extents, flatten, flatten_light, opaque  # noqa: E402
import sheet1_actors as actors  # noqa: E402
import sheet1_effects as effects  # noqa: E402
import sheet1_tiles as tiles  # noqa: E402

SHEET_W, SHEET_H = 640, 480
FRAME = 46
PITCH = 47
PER_ROW = 13
FRAME_COUNT = 111
# Grid lines between frames: not black, so a frame cut one pixel off shows it.
GRID = (128, 0, 128)
DEFAULT_OUT = os.path.join(HERE, "..", "..", "assets", "graphx", "zantiple_sf01.png")


def frame_origin(i):
    return 1 + PITCH * (i % PER_ROW), 1 + PITCH * (i // PER_ROW)


def build_frames():
    """All 111 frames as 46x46x3 uint8 arrays; unused frames stay black."""
    f = {i: np.zeros((FRAME, FRAME, 3), np.uint8) for i in range(FRAME_COUNT)}
    f[1] = flatten(tiles.floor())
    f[2] = flatten(tiles.wall())
    f[3] = flatten(tiles.block())
    f[4] = flatten(tiles.crate())
    f[5] = flatten(tiles.pit())
    f[6] = flatten(tiles.rollers())
    for step in range(6):
        f[7 + step] = flatten(tiles.door(step))
    f[13] = flatten(tiles.rotator(clockwise=False))
    f[14] = flatten(tiles.rotator(clockwise=True))
    f[15] = flatten(tiles.filled_pit())
    f[16] = flatten(effects.ring())
    for step in range(4):
        f[17 + step] = flatten_light(effects.shield(step))
    for k, heading in enumerate((0, 90, 180, 270)):
        f[21 + k] = flatten(tiles.laser_cannon(heading))
        f[26 + k] = flatten(tiles.slider(heading))
    f[25] = flatten(actors.laser_bolt())
    for code in (31, 35, 39, 43):
        for phase in range(4):
            f[code + phase] = flatten(tiles.shock_cannon(code, phase))
    for phase in range(4):
        f[47 + phase] = flatten(tiles.beam(True, phase))
        f[51 + phase] = flatten(tiles.beam(False, phase))
    for k, code in enumerate((31, 35, 39, 43)):
        f[55 + k] = flatten(tiles.shock_off(code))
    for code in tiles.EDGE_SHAPES:
        f[code] = flatten(tiles.edge(code))
    f[83] = flatten(tiles.debris())
    f[84] = flatten(tiles.pad(0, charge=False))
    f[85] = flatten(tiles.pad(1, charge=False))
    f[86] = flatten(tiles.pad(0, charge=True))
    f[87] = flatten(tiles.pad(1, charge=True))
    for phase in range(2):
        f[88 + phase] = flatten(actors.robot(0, phase))
        f[92 + phase] = flatten(actors.robot(1, phase))
        f[95 + phase] = flatten(actors.blue_shot(phase))
    f[91] = flatten(actors.green_shot())
    f[97] = flatten(effects.puff())
    for step in range(8):
        f[98 + step] = flatten_light(effects.fire(step))
    f[106] = flatten(effects.cursor())
    return f


def solid_bar(frame, c0, c1, r0, r1):
    """Whether the opaque pixels are exactly the full box."""
    m = opaque(frame)
    box = np.zeros_like(m)
    box[r0:r1 + 1, c0:c1 + 1] = True
    return bool((m == box).all())


def check(frames):
    """The reach of the frames that the board rules rely on. Returns a list of
    problems, empty when the sheet is sound."""
    problems = []

    def expect(i, want, what):
        got = extents(frames[i])
        if got != want:
            problems.append("frame %d (%s): reach %s, wanted %s (cols, rows)" % (i, what, got, want))

    full = (0, 45, 0, 45)
    if opaque(frames[0]).any():
        problems.append("frame 0 must be all black")
    if not opaque(frames[1]).all():
        problems.append("frame 1 (floor) must have no black pixel")
    for i in [2, 21, 22, 23, 24] + list(range(31, 55)):
        expect(i, full, "solid tile")
    got = extents(frames[3])
    if got is None or got[0] < 4 or got[1] > 42 or got[2] < 4 or got[3] > 42:
        problems.append("frame 3 (block) must lie within 4..42, has %s" % (got,))
    expect(4, (3, 43, 3, 43), "crate")
    for i in (88, 89):
        expect(i, (6, 39, 4, 40), "green robot")
    for i in (92, 93):
        expect(i, (6, 39, 5, 40), "blue robot")
    if np.array_equal(opaque(frames[88]), opaque(frames[92])):
        problems.append("the two robots must have different outlines")
    for i, box, what in ((25, (19, 26, 3, 42), "laser bolt 8x40"),
                         (91, (21, 24, 13, 32), "green shot 4x20")):
        if not solid_bar(frames[i], *box):
            problems.append("frame %d must be a solid %s at %s, has %s"
                            % (i, what, box, extents(frames[i])))
    expect(95, (18, 27, 11, 34), "blue shot 10x24")
    # Pictures laid over the floor or another frame must leave black round them.
    for i in (3, 4, 13, 14, 55, 56, 57, 58, 88, 92, 106):
        if opaque(frames[i]).all():
            problems.append("frame %d covers its whole square" % i)
    # Every floor-layer tile hides the board's black background entirely.
    for i in [1, 5, 6, 15, 83, 84, 85, 86, 87] + list(range(7, 13)) + list(range(26, 30)):
        if not opaque(frames[i]).all():
            problems.append("floor tile %d lets the black show through" % i)
    return problems


def assemble(frames):
    sheet = np.zeros((SHEET_H, SHEET_W, 3), np.uint8)
    rows = (FRAME_COUNT + PER_ROW - 1) // PER_ROW
    right, bottom = PITCH * PER_ROW, PITCH * rows
    for k in range(PER_ROW + 1):
        sheet[0:bottom + 1, PITCH * k] = GRID
    for k in range(rows + 1):
        sheet[PITCH * k, 0:right + 1] = GRID
    for i, pic in frames.items():
        x, y = frame_origin(i)
        sheet[y:y + FRAME, x:x + FRAME] = pic
    return sheet


def cut(sheet):
    """The frames as the game cuts them out of the sheet."""
    frames = {}
    for i in range(FRAME_COUNT):
        x, y = frame_origin(i)
        frames[i] = sheet[y:y + FRAME, x:x + FRAME]
    return frames


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="PNG to write")
    ap.add_argument("--preview", metavar="DIR", help="also write enlarged previews and mock boards")
    args = ap.parse_args(argv)

    frames = build_frames()
    sheet = assemble(frames)
    problems = check(cut(sheet))
    if problems:
        for p in problems:
            print("sheet1: " + p, file=sys.stderr)
        return 1
    out = os.path.normpath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    Image.fromarray(sheet, "RGB").save(out, compress_level=9)
    print("sheet1: wrote %s" % out)
    if args.preview:
        import sheet1_preview
        sheet1_preview.write_all(frames, sheet, args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
