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
LAYOUT_DIR = os.path.join(HERE, "layouts")
OUT_DIR = os.path.join("assets", "maps", "zantiple")
BOARD_COUNT = 30
N = 10

VOID = "void"   # marker for cells whose edge code is derived

# token -> (tile1, tile2)
TOKENS = {
    "-": (1, 0),            # floor
    "#": (2, 0),            # fixed wall
    "P": (1, 3),            # pushable block ("plug")
    "X": (1, 4),            # crate
    "O": (5, 0),            # pit
    "R": (6, 0),            # rollers
    "d": (7, 0),            # pit door, closed at the start
    "D": (12, 0),           # pit door, open at the start
    "(": (1, 13),           # rotator, anticlockwise
    ")": (1, 14),           # rotator, clockwise
    "^": (26, 0), ">": (27, 0), "v": (28, 0), "<": (29, 0),          # sliders
    "L^": (21, 0), "L>": (22, 0), "Lv": (23, 0), "L<": (24, 0),      # laser cannons
    "Z^": (36, 0), "Z>": (39, 0), "Zv": (31, 0), "Z<": (43, 0),      # shock cannons
    "|": (47, 0),           # vertical shock beam
    "=": (51, 0),           # horizontal shock beam
    "g": (84, 0), "b": (85, 0),     # start pads
    "G": (86, 0), "B": (87, 0),     # charge pads
}

# Codes a standard board may hold: 0 and the editor's palette.
EDITOR_CODES = [1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 21, 22, 23, 24, 26, 27, 28, 29,
                31, 36, 39, 43, 47, 51, 59, 60, 61, 62, 63, 64, 65, 66,
                107, 108, 109, 110, 84, 85, 86, 87]
OVERLAYS = {3, 4, 13, 14}
EDGE_CODES = set(range(59, 67)) | {107, 108, 109, 110}

# Lip codes by the orthogonal sides that meet floor.
SIDE_CODE = {
    frozenset(): 0,
    frozenset({"top"}): 59, frozenset({"bottom"}): 60,
    frozenset({"left"}): 61, frozenset({"right"}): 62,
    frozenset({"left", "bottom"}): 107, frozenset({"right", "bottom"}): 108,
    frozenset({"top", "left"}): 109, frozenset({"top", "right"}): 110,
}
# Corner codes by the diagonal that holds floor.
CORNER_CODE = {"bottom-left": 63, "bottom-right": 64, "top-left": 65, "top-right": 66}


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


def is_floorlike(cell):
    """Whether a cell shows floor for its neighbours' lips: anything but void
    and edge tiles. Pits and open doors are drawn on a plate, so they count."""
    if cell is None or cell == VOID:
        return False
    t1 = cell[0]
    return t1 != 0 and t1 not in EDGE_CODES


def edge_code(grid, r, c):
    """Pick the lip code for void cell (r, c). Returns (code, problem) where
    problem is None or a short description of a shape no code can draw."""
    def at(rr, cc):
        if 0 <= rr < N and 0 <= cc < N:
            return grid[rr][cc]
        return None

    sides = set()
    if is_floorlike(at(r - 1, c)):
        sides.add("top")
    if is_floorlike(at(r + 1, c)):
        sides.add("bottom")
    if is_floorlike(at(r, c - 1)):
        sides.add("left")
    if is_floorlike(at(r, c + 1)):
        sides.add("right")
    key = frozenset(sides)
    if key in SIDE_CODE:
        code = SIDE_CODE[key]
        if code != 0:
            return code, None
        diag = [name for name, (dr, dc) in (("top-left", (-1, -1)), ("top-right", (-1, 1)),
                                             ("bottom-left", (1, -1)), ("bottom-right", (1, 1)))
                if is_floorlike(at(r + dr, c + dc))]
        if not diag:
            return 0, None
        if len(diag) == 1:
            return CORNER_CODE[diag[0]], None
        return None, f"floor at several diagonals {diag}"
    return None, f"floor on sides {sorted(sides)}"


def build(grid, path):
    cells = []
    problems = []
    for r in range(N):
        for c in range(N):
            cell = grid[r][c]
            if cell == VOID:
                code, problem = edge_code(grid, r, c)
                if problem:
                    problems.append(f"{path}: void at row {r} col {c}: {problem}; "
                                    f"write the code you want in its place")
                    code = 0
                cells.append((code, 0))
            else:
                cells.append(cell)
    return cells, problems


def validate(cells, path):
    errors = []
    for i, (t1, t2) in enumerate(cells):
        where = f"{path}: row {i // N} col {i % N}"
        if t2 != 0:
            if t2 not in OVERLAYS or t1 != 1:
                errors.append(f"{where}: overlay {t2} must stand over floor (1)")
        elif t1 != 0 and (t1 not in EDITOR_CODES or t1 in OVERLAYS):
            errors.append(f"{where}: code {t1} not allowed in tile1")
    for pad in (84, 85, 86, 87):
        n = sum(1 for t1, _ in cells if t1 == pad)
        if n != 1:
            errors.append(f"{path}: {n} cells with pad {pad}, want 1")
    return errors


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
        failures += problems + validate(cells, path)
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
