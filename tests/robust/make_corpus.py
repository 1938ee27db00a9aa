#!/usr/bin/python3
"""Writes the seed corpus of the board-file fuzz target into tests/robust/corpus/.

Board files are 200 little-endian 32-bit integers (tile1, tile2 of each cell,
row by row). The seeds: mutations of the 30 standard boards, boards built
here (valid ones, ones with codes outside the sheet, negative and extreme
codes, duplicate or missing pads), and random byte strings of lengths from 0
to 1200. Deterministic: run it again and the same files come out.

    /usr/bin/python3 tests/robust/make_corpus.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "corpus")
STANDARD = os.path.join(ROOT, "assets", "maps", "zantiple")

PADS = (84, 85, 86, 87)  # green start, blue start, green charge, blue charge
EXTREME = (-1, -2, -46, -2147483648, 2147483647, 111, 112, 127, 128, 255, 256, 1000, 65536, 30, 67, 90, 94, 106)
ODD_IN_SHEET = (0, 16, 17, 20, 25, 35, 55, 58, 88, 91, 92, 95, 97, 98, 105)


def pack(cells):
    return b"".join(struct.pack("<ii", t1, t2) for t1, t2 in cells)


def unpack(data):
    data = data[:800].ljust(800, b"\0")
    return [struct.unpack_from("<ii", data, 8 * i) for i in range(100)]


def floor_board():
    return [(1, 0) for _ in range(100)]


def with_pads(cells, rng, spots=None):
    spots = spots or rng.sample(range(100), 4)
    for pad, at in zip(PADS, spots):
        cells[at] = (pad, 0)
    return cells


def mutate(cells, rng):
    cells = list(cells)
    for _ in range(rng.randint(1, 12)):
        at = rng.randrange(100)
        t1, t2 = cells[at]
        pool = EXTREME if rng.random() < 0.5 else ODD_IN_SHEET
        if rng.random() < 0.5:
            t1 = rng.choice(pool)
        else:
            t2 = rng.choice(pool + (3, 4, 13, 14))
        if cells[at][0] in PADS and rng.random() < 0.7:
            t1 = cells[at][0]  # mostly keep the pads, so many mutants stay playable
        cells[at] = (t1, t2)
    return cells


def standard_boards():
    boards = {}
    for n in range(1, 31):
        path = os.path.join(STANDARD, f"board{n}.dat")
        with open(path, "rb") as f:
            boards[n] = unpack(f.read())
    return boards


def seeds(rng):
    out = {}
    boards = standard_boards()
    for n, cells in boards.items():
        data = pack(mutate(cells, rng))
        kind = n % 4
        if kind == 1:
            data = data[: rng.randint(1, 799)]            # cut short, often inside a value
        elif kind == 2:
            data += bytes(rng.randrange(256) for _ in range(rng.randint(1, 400)))  # longer than a board
        out[f"standard{n:02d}_mutant.dat"] = data

    out["empty.dat"] = b""
    for n in (1, 2, 3, 5, 7, 401, 799):
        out[f"short{n:03d}.dat"] = pack(with_pads(floor_board(), rng))[:n]
    out["all_floor.dat"] = pack(floor_board())
    out["valid_minimal.dat"] = pack(with_pads(floor_board(), rng))
    out["valid_corners.dat"] = pack(with_pads(floor_board(), rng, [0, 99, 9, 90]))

    # Every other cell outside the sheet or negative, on a board that can be played.
    odd = [(rng.choice(EXTREME), rng.choice(EXTREME)) for _ in range(100)]
    out["valid_all_outside.dat"] = pack(with_pads(odd, rng))
    every = [((i * 7) % 111, rng.choice((0, 3, 4, 13, 14, 111, -1))) for i in range(100)]
    out["valid_every_code.dat"] = pack(with_pads(every, rng))
    hazards = [(rng.choice((5, 6, 7, 12, 21, 22, 23, 24, 26, 27, 28, 29, 31, 36, 39, 43, 47, 51)), rng.choice((0, 0, 3, 4, 13, 14)))
               for _ in range(100)]
    out["valid_all_hazards.dat"] = pack(with_pads(hazards, rng))
    out["pads_in_second_layer.dat"] = pack([(1, PADS[i % 4]) if i < 8 else (1, 0) for i in range(100)])
    twice = with_pads(floor_board(), rng, [11, 22, 33, 44])
    twice[55] = (84, 0)
    out["two_green_starts.dat"] = pack(twice)
    out["only_pads.dat"] = pack([(PADS[i % 4], 0) for i in range(100)])
    out["minus_one_everywhere.dat"] = b"\xff" * 800
    out["int_min_everywhere.dat"] = struct.pack("<i", -2147483648) * 200
    out["shock_up_stored.dat"] = pack(with_pads([(36, 0) if i % 10 == 4 else (1, 0) for i in range(100)], rng))

    for n in (4, 8, 63, 200, 399, 640, 798, 800, 801, 999, 1200):
        out[f"random{n:04d}.dat"] = bytes(rng.randrange(256) for _ in range(n))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        if name.endswith(".dat"):
            os.remove(os.path.join(OUT, name))
    made = seeds(random.Random(2026))
    for name, data in sorted(made.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(made)} seeds in {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
