#!/usr/bin/python3
"""Check the generated standard boards as files.

Run from the repository root:  /usr/bin/python3 tools/boards/check_boards.py
Checks on assets/maps/zantiple/board1.dat .. board30.dat: size, allowed codes,
the layer rule, one of each pad, and floor lips that match their neighbours.
make_boards.py runs the same checks before it writes anything.

How the boards play (fairness, board 1's table, reachability in both door
states, start pads out of harm, rides that end) is tested in C++ with the
game's own rules: tests/play/test_standard_boards.cpp. Exit status 0 when all
is well.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tiles as T  # noqa: E402

N = 10
BOARD_DIR = os.path.join("assets", "maps", "zantiple")
BOARD_COUNT = 30

EDITOR_CODES = frozenset(T.EDITOR_CODES)

# Lip codes by the orthogonal sides (top, bottom, left, right) that meet floor.
SIDE_LIPS = {
    (True, False, False, False): T.EDGE_TOP, (False, True, False, False): T.EDGE_BOTTOM,
    (False, False, True, False): T.EDGE_LEFT, (False, False, False, True): T.EDGE_RIGHT,
    (False, True, True, False): T.EDGE_LEFT_BOTTOM, (False, True, False, True): T.EDGE_RIGHT_BOTTOM,
    (True, False, True, False): T.EDGE_TOP_LEFT, (True, False, False, True): T.EDGE_TOP_RIGHT,
}
# Corner codes by the one diagonal that holds floor.
CORNER_LIPS = ((T.CORNER_BOTTOM_LEFT, 1, -1), (T.CORNER_BOTTOM_RIGHT, 1, 1),
               (T.CORNER_TOP_LEFT, -1, -1), (T.CORNER_TOP_RIGHT, -1, 1))


def load(n):
    with open(os.path.join(BOARD_DIR, f"board{n}.dat"), "rb") as f:
        data = f.read()
    if len(data) != 800:
        return None, len(data)
    return [struct.unpack_from("<ii", data, 8 * i) for i in range(100)], 800


def static_errors(cells):
    """The layer rule, the allowed codes and one of each pad."""
    errs = []
    for i, (t1, t2) in enumerate(cells):
        where = f"row {i // N} col {i % N}"
        if t2:
            if t2 not in T.OVERLAYS or t1 != T.FLOOR:
                errs.append(f"{where}: overlay {t2} over {t1}, want it over floor (1)")
        elif t1 != T.VOID and (t1 not in EDITOR_CODES or t1 in T.OVERLAYS):
            errs.append(f"{where}: code {t1} not allowed in tile1")
    for pad in T.PADS:
        k = sum(1 for t1, _ in cells if t1 == pad)
        if k != 1:
            errs.append(f"{k} cells hold pad {pad}, want 1")
    return errs


def is_floorlike(t1):
    """Whether a cell shows floor for its neighbours' lips: anything but void
    and edge tiles. Pits and open doors are drawn on a plate, so they count."""
    return t1 != T.VOID and t1 not in T.EDGES


def lip_code(floorlike, r, c):
    """The lip a hole at (r, c) shows, given floorlike(r, c) for every cell (off
    the board counts as void); None for a shape that no code draws."""
    sides = (floorlike(r - 1, c), floorlike(r + 1, c), floorlike(r, c - 1), floorlike(r, c + 1))
    if any(sides):
        return SIDE_LIPS.get(sides)
    corners = [code for code, dr, dc in CORNER_LIPS if floorlike(r + dr, c + dc)]
    if not corners:
        return T.VOID
    return corners[0] if len(corners) == 1 else None


def lip_errors(cells):
    def floorlike(r, c):
        return 0 <= r < N and 0 <= c < N and is_floorlike(cells[r * N + c][0])

    errs = []
    for r in range(N):
        for c in range(N):
            t1 = cells[r * N + c][0]
            if not is_floorlike(t1):
                want = lip_code(floorlike, r, c)
                if want != t1:
                    errs.append(f"row {r} col {c}: lip {t1}, neighbours call for "
                                f"{want if want is not None else 'a shape no code draws'}")
    return errs


def main():
    total = 0
    for n in range(1, BOARD_COUNT + 1):
        try:
            cells, size = load(n)
        except OSError as e:
            print(f"board {n:2d}: BAD cannot read: {e}")
            total += 1
            continue
        if cells is None:
            print(f"board {n:2d}: BAD {size} bytes, want 800")
            total += 1
            continue
        errs = static_errors(cells) + lip_errors(cells)
        print(f"board {n:2d}: {'ok' if not errs else 'BAD'}")
        for line in errs:
            print("           ", line)
        total += len(errs)
    print("all boards pass" if total == 0 else f"{total} problem(s)")
    return 0 if total == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
