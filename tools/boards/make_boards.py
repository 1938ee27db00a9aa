#!/usr/bin/python3
"""Build the 30 standard boards from their text layouts.

Run from the repository root:  /usr/bin/python3 tools/boards/make_boards.py
Reads   tools/boards/layouts/boardNN.txt  (legend in tools/boards/README.md)
Writes  assets/maps/zantiple/boardN.dat   (800 bytes: 100 cells row by row,
        each tile1 then tile2 as int32 little-endian)

Void cells get their floor-lip code from the cells around them, so a layout
never has to spell out edge codes. The output depends on the layouts only.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import tiles as T  # noqa: E402
from check_boards import is_floorlike, lip_code, static_errors  # noqa: E402

LAYOUT_DIR = os.path.join(HERE, "layouts")
OUT_DIR = os.path.join("assets", "maps", "zantiple")
BOARD_COUNT = 30
N = 10

VOID = "void"   # marker for cells whose edge code is derived

# token -> (tile1, tile2)
TOKENS = {
    "-": (T.FLOOR, 0),
    "#": (T.WALL, 0),
    "P": (T.FLOOR, T.BLOCK),        # pushable block ("plug")
    "X": (T.FLOOR, T.CRATE),
    "O": (T.PIT, 0),
    "R": (T.ROLLERS, 0),
    "d": (T.DOOR_CLOSED, 0),        # pit door, closed at the start
    "D": (T.DOOR_OPEN, 0),          # pit door, open at the start
    "(": (T.FLOOR, T.ROTATOR_LEFT),     # anticlockwise
    ")": (T.FLOOR, T.ROTATOR_RIGHT),    # clockwise
    "^": (T.SLIDER_UP, 0), ">": (T.SLIDER_RIGHT, 0),
    "v": (T.SLIDER_DOWN, 0), "<": (T.SLIDER_LEFT, 0),
    "L^": (T.LASER_UP, 0), "L>": (T.LASER_RIGHT, 0),
    "Lv": (T.LASER_DOWN, 0), "L<": (T.LASER_LEFT, 0),
    "Z^": (T.SHOCK_UP, 0), "Z>": (T.SHOCK_RIGHT, 0),
    "Zv": (T.SHOCK_DOWN, 0), "Z<": (T.SHOCK_LEFT, 0),
    "|": (T.BEAM_V, 0),
    "=": (T.BEAM_H, 0),
    "g": (T.P1_START, 0), "b": (T.P2_START, 0),
    "G": (T.P1_CHARGE, 0), "B": (T.P2_CHARGE, 0),
}


class LayoutError(Exception):
    pass


def parse_token(tok, where):
    if tok == ".":
        return VOID
    if tok in TOKENS:
        return TOKENS[tok]
    # Explicit code, for a hand-picked edge: "62" or "1/3".
    parts = tok.split("/")
    if 1 <= len(parts) <= 2 and all(p.isdigit() for p in parts):
        t1 = int(parts[0])
        t2 = int(parts[1]) if len(parts) == 2 else 0
        return (t1, t2)
    raise LayoutError(f"{where}: unknown token {tok!r}")


def read_layout(path):
    """Return (title, grid) where grid[r][c] is VOID or (tile1, tile2)."""
    title = ""
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line:
                continue
            if line.startswith("title:"):
                title = line[len("title:"):].strip()
                continue
            if line.startswith("note:"):
                continue
            toks = line.split()
            if len(toks) != N:
                raise LayoutError(f"{path}:{lineno}: {len(toks)} tokens, want {N}")
            rows.append([parse_token(t, f"{path}:{lineno}") for t in toks])
    if len(rows) != N:
        raise LayoutError(f"{path}: {len(rows)} rows, want {N}")
    return title, rows


def edge_code(grid, r, c):
    """The lip code for void cell (r, c), or None for a shape no code draws."""
    def floorlike(rr, cc):
        if not (0 <= rr < N and 0 <= cc < N) or grid[rr][cc] == VOID:
            return False
        return is_floorlike(grid[rr][cc][0])

    return lip_code(floorlike, r, c)


def build(grid, path):
    cells = []
    problems = []
    for r in range(N):
        for c in range(N):
            cell = grid[r][c]
            if cell == VOID:
                code = edge_code(grid, r, c)
                if code is None:
                    problems.append(f"{path}: void at row {r} col {c}: floor on opposite sides, "
                                    f"three sides or two diagonals; write the code you want in its place")
                    code = 0
                cells.append((code, 0))
            else:
                cells.append(cell)
    return cells, problems


def encode(cells):
    return b"".join(struct.pack("<ii", t1, t2) for t1, t2 in cells)


def layout_path(n):
    return os.path.join(LAYOUT_DIR, f"board{n:02d}.txt")


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    failures = []
    built = {}
    for n in range(1, BOARD_COUNT + 1):
        path = layout_path(n)
        try:
            _, grid = read_layout(path)
        except (OSError, LayoutError) as e:
            failures.append(str(e))
            continue
        cells, problems = build(grid, path)
        failures += problems + [f"{path}: {e}" for e in static_errors(cells)]
        built[n] = cells
    if failures:
        for f in failures:
            print(f, file=sys.stderr)
        print(f"{len(failures)} problem(s); no board written", file=sys.stderr)
        return 1
    for n, cells in built.items():
        data = encode(cells)
        assert len(data) == 800
        with open(os.path.join(OUT_DIR, f"board{n}.dat"), "wb") as f:
            f.write(data)
    print(f"wrote {len(built)} boards to {OUT_DIR}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
