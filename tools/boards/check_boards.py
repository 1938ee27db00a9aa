#!/usr/bin/python3
"""Check the generated standard boards.

Run from the repository root:  /usr/bin/python3 tools/boards/check_boards.py [-v]
Checks on assets/maps/zantiple/board1.dat .. board30.dat: size, allowed codes,
the layer rule, one of each pad, the up shock cannon stored as 36, board 1
equal to its fixed table, floor lips that match their neighbours, symmetry
(point or mirror, with green and blue swapped), start pads out of every laser
lane, no robot facing straight into death at its start, and a card-by-card
reachability search from each start pad to its own charge pad.

The search is deliberately simpler than the game: one robot alone, cells and
headings only, pit doors frozen in one phase (tried in both phases), shock
beams always live, blocks as walls and crates intact. Board 1 cannot be
crossed that way (a crate and a pit seal its middle), so it is searched with
block pushing and crate shooting as well. Exit status 0 when all is well.
"""
import os
import struct
import sys
from collections import deque

N = 10
BOARD_DIR = os.path.join("assets", "maps", "zantiple")
BOARD_COUNT = 30

EDITOR_CODES = {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 21, 22, 23, 24, 26, 27, 28, 29,
                31, 36, 39, 43, 47, 51, 59, 60, 61, 62, 63, 64, 65, 66,
                107, 108, 109, 110, 84, 85, 86, 87}
OVERLAYS = {3, 4, 13, 14}
EDGES = set(range(59, 67)) | {107, 108, 109, 110}
LASERS = {21: 0, 22: 1, 23: 2, 24: 3}          # code -> firing direction
SLIDERS = {26: 0, 27: 1, 28: 2, 29: 3}         # code -> push direction
SHOCK_CANNONS = set(range(31, 47))
BEAMS = set(range(47, 55))
DR = (-1, 0, 1, 0)      # direction 0 up, 1 right, 2 down, 3 left
DC = (0, 1, 0, -1)

BOARD1 = """
1 1 1 1 61 62 1 1 1 1
84 1 7 1 61 62 1 12 1 86
1 1 1 1 107 108 1 1 1 1
110 1 28 1/3 2 2 2 1 1 109
62 6 1 1 1/4 5 1 1 6 61
62 6 1 1 5 1/4 1 1 6 61
108 1 1 2 2 2 1/3 26 1 107
1 1 1 1 109 110 1 1 1 1
87 1 12 1 61 62 1 7 1 85
1 1 1 1 61 62 1 1 1 1
"""

PAD_SWAP = {84: 85, 85: 84, 86: 87, 87: 86}
ROT180 = {**PAD_SWAP, 26: 28, 28: 26, 27: 29, 29: 27, 21: 23, 23: 21, 22: 24, 24: 22,
          31: 36, 36: 31, 39: 43, 43: 39, 59: 60, 60: 59, 61: 62, 62: 61,
          63: 66, 66: 63, 64: 65, 65: 64, 107: 110, 110: 107, 108: 109, 109: 108}
MIRROR_LR = {**PAD_SWAP, 27: 29, 29: 27, 22: 24, 24: 22, 39: 43, 43: 39, 61: 62, 62: 61,
             63: 64, 64: 63, 65: 66, 66: 65, 107: 108, 108: 107, 109: 110, 110: 109}
MIRROR_TB = {**PAD_SWAP, 26: 28, 28: 26, 21: 23, 23: 21, 31: 36, 36: 31, 59: 60, 60: 59,
             63: 65, 65: 63, 64: 66, 66: 64, 107: 109, 109: 107, 108: 110, 110: 108}
# A mirror reverses a rotator's turning sense; a half turn keeps it.
SYMMETRIES = (
    ("point", lambda r, c: (N - 1 - r, N - 1 - c), ROT180, {}),
    ("mirror left-right", lambda r, c: (r, N - 1 - c), MIRROR_LR, {13: 14, 14: 13}),
    ("mirror top-bottom", lambda r, c: (N - 1 - r, c), MIRROR_TB, {13: 14, 14: 13}),
)


def parse_table(text):
    cells = []
    for tok in text.split():
        a, _, b = tok.partition("/")
        cells.append((int(a), int(b or 0)))
    assert len(cells) == 100
    return cells


def load(n):
    with open(os.path.join(BOARD_DIR, f"board{n}.dat"), "rb") as f:
        data = f.read()
    if len(data) != 800:
        return None, len(data)
    return [struct.unpack_from("<ii", data, 8 * i) for i in range(100)], 800


# ---------------------------------------------------------------- static rules

def static_errors(cells):
    errs = []
    for i, (t1, t2) in enumerate(cells):
        where = f"row {i // N} col {i % N}"
        if t2:
            if t2 not in OVERLAYS or t1 != 1:
                errs.append(f"{where}: overlay {t2} over {t1}")
        elif t1 != 0 and (t1 not in EDITOR_CODES or t1 in OVERLAYS):
            errs.append(f"{where}: code {t1} in tile1")
    for pad in (84, 85, 86, 87):
        k = sum(1 for t1, _ in cells if t1 == pad)
        if k != 1:
            errs.append(f"{k} cells hold pad {pad}")
    return errs


def floorlike(cells, r, c):
    if not (0 <= r < N and 0 <= c < N):
        return False
    t1 = cells[r * N + c][0]
    return t1 != 0 and t1 not in EDGES


def expected_lip(cells, r, c):
    top, bottom = floorlike(cells, r - 1, c), floorlike(cells, r + 1, c)
    left, right = floorlike(cells, r, c - 1), floorlike(cells, r, c + 1)
    sides = (top, bottom, left, right)
    table = {
        (True, False, False, False): 59, (False, True, False, False): 60,
        (False, False, True, False): 61, (False, False, False, True): 62,
        (False, True, True, False): 107, (False, True, False, True): 108,
        (True, False, True, False): 109, (True, False, False, True): 110,
    }
    if any(sides):
        return table.get(sides)          # None: no code draws this shape
    corners = [code for code, dr, dc in ((63, 1, -1), (64, 1, 1), (65, -1, -1), (66, -1, 1))
               if floorlike(cells, r + dr, c + dc)]
    if not corners:
        return 0
    return corners[0] if len(corners) == 1 else None


def lip_errors(cells):
    errs = []
    for r in range(N):
        for c in range(N):
            t1 = cells[r * N + c][0]
            if t1 == 0 or t1 in EDGES:
                want = expected_lip(cells, r, c)
                if want != t1:
                    errs.append(f"row {r} col {c}: lip {t1}, neighbours call for "
                                f"{want if want is not None else 'a shape no code draws'}")
    return errs


def symmetry_of(cells):
    for name, pos, codes, overlays in SYMMETRIES:
        ok = True
        for r in range(N):
            for c in range(N):
                t1, t2 = cells[r * N + c]
                r2, c2 = pos(r, c)
                if (codes.get(t1, t1), overlays.get(t2, t2)) != cells[r2 * N + c2]:
                    ok = False
                    break
            if not ok:
                break
        if ok:
            return name
    return None


def laser_lane_errors(cells):
    starts = {i for i, (t1, _) in enumerate(cells) if t1 in (84, 85)}
    errs = []
    for i, (t1, _) in enumerate(cells):
        if t1 in LASERS:
            d = LASERS[t1]
            r, c = divmod(i, N)
            while True:
                r, c = r + DR[d], c + DC[d]
                if not (0 <= r < N and 0 <= c < N) or cells[r * N + c][0] == 2:
                    break
                if r * N + c in starts:
                    errs.append(f"start pad at row {r} col {c} lies in the lane of the laser "
                                f"at row {i // N} col {i % N}")
    return errs


# ---------------------------------------------------------------- motion model

DEAD, WIN, OK, LOOP = "dead", "win", "ok", "loop"


class Model:
    """One robot on one board, moved card by card, cell by cell.

    robot 0 is green, 1 blue. doors 'A' keeps closed doors (7) as floor and
    open ones (12) as holes, 'B' the other way round. push=True lets the robot
    push blocks (else they are walls), shoot=True adds the fire card (crates
    stay solid otherwise)."""

    def __init__(self, cells, robot, doors="A", push=False, shoot=False):
        self.t1 = [t for t, _ in cells]
        self.t2 = [t for _, t in cells]
        self.own_charge = 86 if robot == 0 else 87
        self.foe_pads = {85, 87} if robot == 0 else {84, 86}
        start_code = 84 if robot == 0 else 85
        self.start = self.t1.index(start_code)
        self.start_heading = 2 if self.start // N <= 4 else 0
        closed_hole = doors == "B"
        self.holes = {0, 5} | EDGES | ({7} if closed_hole else {12})
        self.block_stop = ({0, 2} | set(LASERS) | set(SLIDERS) | SHOCK_CANNONS | EDGES
                           | {84, 85, 86, 87} | ({7} if closed_hole else {12}))
        self.push, self.shoot = push, shoot
        self.blocks0 = frozenset(i for i in range(100) if self.t2[i] == 3)

    # extras: (blocks, broken crates, filled pits), all frozensets of cell indexes
    def initial(self):
        return (self.start, self.start_heading, (self.blocks0, frozenset(), frozenset()))

    def is_hole(self, i, filled):
        return self.t1[i] in self.holes and not (self.t1[i] == 5 and i in filled)

    def step(self, i, m, ex):
        """Move one cell from i in direction m. -> (result, cell, extras)"""
        blocks, broken, filled = ex
        r, c = i // N + DR[m], i % N + DC[m]
        if not (0 <= r < N and 0 <= c < N):
            return DEAD, i, ex
        j = r * N + c
        if j in blocks:
            if not self.push:
                return DEAD, i, ex
            tr, tc = r + DR[m], c + DC[m]
            if not (0 <= tr < N and 0 <= tc < N):
                return DEAD, i, ex
            t = tr * N + tc
            crate = self.t2[t] == 4 and t not in broken
            if crate or t in blocks or self.t1[t] in self.block_stop:
                return DEAD, i, ex
            blocks = blocks - {j}
            if self.t1[t] == 5 and t not in filled:
                filled = filled | {t}
            else:
                blocks = blocks | {t}
            ex = (blocks, broken, filled)
        t1 = self.t1[j]
        if (t1 == 2 or t1 in LASERS or t1 in SHOCK_CANNONS or t1 in BEAMS
                or (self.t2[j] == 4 and j not in broken) or t1 in self.foe_pads):
            return DEAD, j, ex
        if t1 == self.own_charge:
            return WIN, j, ex
        return OK, j, ex

    def settle(self, i, d, ex):
        """The robot is at the centre of i having travelled in d: rides, falls."""
        for _ in range(200):
            t1 = self.t1[i]
            if self.is_hole(i, ex[2]):
                return DEAD, i, ex
            if t1 == 6:
                res, i, ex = self.step(i, d, ex)
            elif t1 in SLIDERS:
                res, i, ex = self.step(i, SLIDERS[t1], ex)
            else:
                return OK, i, ex
            if res != OK:
                return res, i, ex
        return LOOP, i, ex      # carried round for ever: the game would never settle

    def move(self, i, h, n, back, ex):
        d = (h + 2) % 4 if back else h
        for _ in range(n):
            res, i, ex = self.step(i, d, ex)
            if res != OK:
                return res, i, ex
            res, i, ex = self.settle(i, d, ex)
            if res != OK:
                return res, i, ex
        return OK, i, ex

    def fire(self, i, h, ex):
        blocks, broken, filled = ex
        r, c = divmod(i, N)
        while True:
            r, c = r + DR[h], c + DC[h]
            if not (0 <= r < N and 0 <= c < N):
                return ex
            j = r * N + c
            if self.t2[j] == 4 and j not in broken:
                return (blocks, broken | {j}, filled)
            t1 = self.t1[j]
            if t1 == 2 or t1 in LASERS or t1 in SHOCK_CANNONS or t1 in BEAMS or j in blocks:
                return ex

    CARDS = (("fwd3", 3, False), ("fwd2", 2, False), ("fwd1", 1, False),
             ("back1", 1, True), ("back2", 2, True))

    def successors(self, state):
        """(card, result, next state) for every card; deaths come as DEAD."""
        i, h, ex = state
        for name, n, back in self.CARDS:
            res, j, ex2 = self.move(i, h, n, back, ex)
            yield name, res, (j, h, ex2)
        for name, dh in (("left", 3), ("right", 1), ("uturn", 2)):
            yield name, OK, (i, (h + dh) % 4, ex)
        if self.shoot:
            ex2 = self.fire(i, h, ex)
            if ex2 != ex:
                yield "fire", OK, (i, h, ex2)

    def search(self, limit=2_000_000):
        """Fewest cards to the own charge pad: (count, card list) or (None, None)."""
        start = self.initial()
        prev = {start: None}
        queue = deque([start])
        while queue:
            state = queue.popleft()
            for name, res, nxt in self.successors(state):
                if res in (DEAD, LOOP):
                    continue
                if res == WIN:
                    path = [name]
                    s = state
                    while prev[s] is not None:
                        s, card = prev[s]
                        path.append(card)
                    return len(path), path[::-1]
                if nxt not in prev:
                    prev[nxt] = (state, name)
                    if len(prev) > limit:
                        return None, ["search too large"]
                    queue.append(nxt)
        return None, None

    def risk(self):
        """Share of moving cards, over every state the robot can reach, that
        destroy it: a rough measure of how unforgiving the board is."""
        start = self.initial()
        seen = {start}
        queue = deque([start])
        moves = deaths = 0
        while queue:
            state = queue.popleft()
            for name, res, nxt in self.successors(state):
                if name not in ("left", "right", "uturn", "fire"):
                    moves += 1
                    deaths += res in (DEAD, LOOP)
                if res == OK and nxt not in seen:
                    seen.add(nxt)
                    queue.append(nxt)
        return deaths / moves if moves else 0.0


def loop_errors(cells):
    """Rollers and sliders that could carry a robot round for ever."""
    m = Model(cells, 0)
    errs = []
    for i in range(100):
        if any(m.settle(i, d, m.initial()[2])[0] == LOOP for d in range(4)):
            errs.append(f"row {i // N} col {i % N}: a robot arriving here is carried round for ever")
    return errs


# ---------------------------------------------------------------- self test

def _board(marks):
    """All floor with the given cells, pads in the corners unless placed."""
    cells = [(1, 0)] * 100
    for (r, c), code in marks.items():
        cells[r * N + c] = code if isinstance(code, tuple) else (code, 0)
    for code, at in ((84, 0), (85, 9), (86, 90), (87, 99)):
        if all(t != code for t, _ in cells):
            cells[at] = (code, 0)
    return cells


def self_test():
    """The motion model against small boards whose outcome the rules fix."""
    R, E = (5, 2), 1          # robot cell, heading right
    cases = [
        # (what, marks, card (n, back), push/shoot, expected result, expected cell)
        ("rollers carry one cell on", {(5, 3): 6}, (1, False), False, OK, (5, 4)),
        ("the card goes on after the ride", {(5, 3): 6}, (2, False), False, OK, (5, 5)),
        ("rollers carry a reversing robot backwards", {(5, 1): 6}, (1, True), False, OK, (5, 0)),
        ("two rollers carry two cells", {(5, 3): 6, (5, 4): 6}, (1, False), False, OK, (5, 5)),
        ("slider pushes across the path", {(5, 3): 26}, (1, False), False, OK, (4, 3)),
        ("slider onto rollers rolls in the travel direction", {(5, 3): 26, (4, 3): 6},
         (1, False), False, OK, (4, 4)),
        ("crossing a pit falls", {(5, 3): 5}, (2, False), False, DEAD, None),
        ("a ride ending on a pit falls", {(5, 3): 6, (5, 4): 5}, (1, False), False, DEAD, None),
        ("closed door holds", {(5, 3): 7}, (1, False), False, OK, (5, 3)),
        ("open door is a hole", {(5, 3): 12}, (1, False), False, DEAD, None),
        ("rollers carry off the board", {(5, c): 6 for c in range(3, 10)},
         (1, False), False, DEAD, None),
        ("wall ahead destroys", {(5, 4): 2}, (2, False), False, DEAD, None),
        ("live beam destroys", {(5, 3): 47}, (1, False), False, DEAD, None),
        ("opponent's charge pad destroys", {(5, 3): 87}, (1, False), False, DEAD, None),
        ("own charge pad wins mid-card", {(5, 3): 86}, (3, False), False, WIN, (5, 3)),
        ("own start pad is floor", {(5, 3): 84}, (1, False), False, OK, (5, 3)),
        ("sliders facing each other never let go", {(5, 3): 27, (5, 4): 29},
         (1, False), False, LOOP, None),
        ("a block is a wall when pushing is off", {(5, 3): (1, 3)}, (1, False), False, DEAD, None),
        ("a block pushed into a pit fills it", {(5, 3): (1, 3), (5, 4): 5},
         (2, False), True, OK, (5, 4)),
        ("a block pushed into a wall destroys the pusher", {(5, 3): (1, 3), (5, 4): 2},
         (1, False), True, DEAD, None),
        ("a block cannot be pushed onto a pad", {(5, 3): (1, 3), (5, 4): 86},
         (1, False), True, DEAD, None),
    ]
    failures = []
    for what, marks, (n, back), push, want, want_cell in cases:
        m = Model(_board(marks), 0, push=push)
        res, i, _ = m.move(R[0] * N + R[1], E, n, back, m.initial()[2])
        if res != want or (want_cell and (i // N, i % N) != want_cell):
            failures.append(f"{what}: got {res} at {divmod(i, N)}, want {want} at {want_cell}")
    # Shooting a crate opens the way.
    m = Model(_board({(5, 4): (1, 4)}), 0, shoot=True)
    ex = m.fire(R[0] * N + R[1], E, m.initial()[2])
    res, i, _ = m.move(R[0] * N + R[1], E, 3, False, ex)
    if (res, divmod(i, N)) != (OK, (5, 5)):
        failures.append(f"a shot crate is crossed: got {res} at {divmod(i, N)}")
    return failures


# ---------------------------------------------------------------- main

def check_board(n, cells, board1):
    """-> (errors, summary words, winning card lists)"""
    errs = static_errors(cells)
    if n == 1 and cells != board1:
        diff = [f"row {i // N} col {i % N}" for i in range(100) if cells[i] != board1[i]]
        errs.append("differs from the fixed table at " + ", ".join(diff))
    errs += lip_errors(cells)
    sym = symmetry_of(cells)
    if sym is None:
        errs.append("not symmetric (point or mirror, pads swapped)")
    errs += laser_lane_errors(cells)
    errs += loop_errors(cells)
    summary = [sym or "no symmetry"]
    paths = []
    if any(e.endswith("want 1") for e in errs):
        return errs, summary, paths
    # Board 1's middle is sealed by a crate and a pit: only a shot and a push open it.
    full = n == 1
    has_extras = any(t2 in (3, 4) for _, t2 in cells)
    for robot, name in ((0, "green"), (1, "blue")):
        m = Model(cells, robot)
        if m.move(m.start, m.start_heading, 1, False, m.initial()[2])[0] == DEAD:
            errs.append(f"{name} starts facing into death")
        lens = []
        for doors in ("A", "B"):
            k, path = Model(cells, robot, doors, push=full, shoot=full).search()
            if k is None:
                why = f", {path[0]}" if path else ""
                errs.append(f"{name} cannot reach its charge pad (doors phase {doors}{why})")
            else:
                lens.append(k)
                if doors == "A":
                    paths.append(f"{name}: {' '.join(path)}")
        if lens:
            summary.append(f"{name} {min(lens)}-{max(lens)} cards")
    if full:
        summary.append("(pushing blocks and shooting crates)")
    elif has_extras:
        k, _ = Model(cells, 0, "A", push=True, shoot=True).search()
        summary.append(f"with pushes and shots {k}")
    summary.append(f"risk {100 * Model(cells, 0).risk():.0f}%")
    return errs, summary, paths


def main():
    verbose = "-v" in sys.argv
    failures = self_test()
    for f in failures:
        print("self test:", f)
    print(f"self test: {'FAILED' if failures else 'ok'}")
    board1 = parse_table(BOARD1)
    total = len(failures)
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
        errs, summary, paths = check_board(n, cells, board1)
        print(f"board {n:2d}: {'ok ' if not errs else 'BAD'} {summary[0]:17s} {'; '.join(summary[1:])}")
        for line in (paths if verbose else []) + errs:
            print("           ", line)
        total += len(errs)
    print("all boards pass" if total == 0 else f"{total} problem(s)")
    return 0 if total == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
