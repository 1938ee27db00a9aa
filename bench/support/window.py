"""The shipped path: the real program in a real window under Xvfb, beside SDL's
testsprite2 in a window of the same size on the same server, in one run.

usage: window.py BUILD RESULTS SPRITE.bmp

BUILD holds the Release `zantiple` with data/ beside it. A program folder of
the run is made in RESULTS/program (the program, data/, and a Boards/ folder
holding a board of 96 laser cannons), and every figure lands in RESULTS as
window_*.json for table.py:
  window_game.json      the busiest pass of a real game's laser step, on the
                        standard board with the most laser cannons, software
                        renderer (and window_game.png, its picture)
  window_cannons.json   the same on the 96-cannon board
  window_testsprite.json testsprite2 with each of their sprite counts
  window_sleep.json     the gaps of a bare sleep to each 60 Hz deadline (how
                        late this machine wakes anything, for the late frames)
  window_startup.json   exec to the first main-menu frame shown, a few runs
  window_memory.json    peak memory with each renderer SDL can make here
  window_idle.json      CPU used by the idle screens, with each renderer
"""
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time

TESTSPRITE = "/usr/libexec/installed-tests/SDL2/testsprite2"
CANNON_SLOT = 30
PASSES = int(os.environ.get("ZP_BENCH_PASSES", "3600"))


def log(msg):
    print(msg, file=sys.stderr, flush=True)


def start_xvfb():
    """An X server on a display number it picks itself (others may run one)."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        raise SystemExit("window.py: Xvfb did not start")
    return proc, ":" + number


def standard_board_with_most_cannons(source):
    best = None
    for n in range(1, 31):
        with open(os.path.join(source, f"assets/maps/zantiple/board{n}.dat"), "rb") as f:
            cells = struct.unpack("<200i", f.read(800))
        cannons = sum(1 for t in cells[0::2] if 21 <= t <= 24)
        if best is None or cannons > best[0]:
            best = (cannons, n)
    return best


def write_cannon_board(path):
    """96 laser cannons, turned every way, and the four pads a game needs."""
    pads = {(0, 4): 86, (0, 5): 85, (9, 4): 84, (9, 5): 87}  # charge and start of green, then blue
    cells = []
    for row in range(10):
        for col in range(10):
            cells += [pads.get((row, col), 21 + (row + 2 * col) % 4), 0]
    with open(path, "wb") as f:
        f.write(struct.pack("<200i", *cells))


def program_folder(build, results):
    folder = os.path.join(results, "program")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "Boards"))
    shutil.copy2(os.path.join(build, "zantiple"), folder)
    os.symlink(os.path.join(build, "data"), os.path.join(folder, "data"))
    write_cannon_board(os.path.join(folder, "Boards", f"board{CANNON_SLOT}.dat"))
    return folder


def env_for(display, renderer=None):
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    return env


def run_program(folder, display, out, args, renderer=None, timeout=900):
    path = os.path.join(os.path.dirname(out), "last_run.json")
    cmd = [os.path.join(folder, "zantiple"), "--bench-frames", path] + args
    t0 = time.monotonic_ns()
    done = subprocess.run(cmd, env=env_for(display, renderer), cwd=folder, timeout=timeout,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        log(done.stdout)
        raise SystemExit(f"window.py: {' '.join(cmd)} failed ({done.returncode})")
    with open(path) as f:
        data = json.load(f)
    os.remove(path)
    if os.path.exists(path + ".png"):
        os.replace(path + ".png", out + ".png")
    return data, t0


def testsprite(display, sprite, count, seconds=11):
    """Frames a second over its last 5-second report, software renderer."""
    done = subprocess.run(["timeout", "-s", "INT", str(seconds), TESTSPRITE, "--renderer", "software",
                           "--geometry", "640x480", str(count), sprite],
                          env=env_for(display), cwd=os.path.dirname(sprite),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    rates = [float(m) for m in re.findall(r"([\d.]+) frames per second", done.stdout)]
    return rates[-1] if rates else None


def sleep_reference(count):
    """The machine's own lateness: a bare sleep to each 60 Hz deadline, timed
    as the program's paced frames are (the gaps between wake-ups)."""
    period = 1.0 / 60.0
    start = time.monotonic()
    wakes = []
    for k in range(1, count + 1):
        time.sleep(max(0.0, start + k * period - time.monotonic()))
        wakes.append(time.monotonic())
    gaps = [(b - a) * 1000.0 for a, b in zip(wakes, wakes[1:])]
    return {"count": count, "gaps_ms": gaps}


def main():
    build, results, sprite = sys.argv[1:4]
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = program_folder(build, results)
    xvfb, display = start_xvfb()
    try:
        cannons, board = standard_board_with_most_cannons(source)
        moments = {"game": [f"standard:{board}"], "cannons": [f"custom:{CANNON_SLOT}"]}
        for name, (where,) in moments.items():
            log(f"window: the busiest laser pass of {where}, {PASSES} passes in a window ...")
            data, _ = run_program(folder, display, os.path.join(results, f"window_{name}"),
                                  ["--board", where, "--passes", str(PASSES)], renderer="software")
            data["cannons"] = cannons if name == "game" else 96
            with open(os.path.join(results, f"window_{name}.json"), "w") as f:
                json.dump(data, f)
        ref = {}
        for name in moments:
            with open(os.path.join(results, f"window_{name}.json")) as f:
                n = json.load(f)["sprites"]
            log(f"window: testsprite2 with {n} sprites ...")
            ref[name] = {"sprites": n, "fps": testsprite(display, sprite, n)}
        with open(os.path.join(results, "window_testsprite.json"), "w") as f:
            json.dump(ref, f)

        log(f"window: {PASSES} bare sleeps to 60 Hz deadlines, the machine's own lateness ...")
        with open(os.path.join(results, "window_sleep.json"), "w") as f:
            json.dump(sleep_reference(PASSES), f)

        log("window: start-up to the first menu frame ...")
        starts = []
        for _ in range(7):
            data, t0 = run_program(folder, display, os.path.join(results, "scratch"), ["--startup"])
            starts.append({"renderer": data["renderer"], "ms": (data["first_menu_frame_ns"] - t0) / 1e6})
        with open(os.path.join(results, "window_startup.json"), "w") as f:
            json.dump(starts, f)

        memory, idle = [], []
        for renderer in (None, "software", "opengl", "opengles2"):
            label = renderer or "SDL's own pick"
            log(f"window: peak memory and idle CPU, {label} ...")
            try:
                data, _ = run_program(folder, display, os.path.join(results, "scratch"),
                                      ["--board", f"custom:{CANNON_SLOT}", "--passes", "600"], renderer=renderer)
                memory.append({"asked": label, "renderer": data["renderer"], "peak_rss_mb": data["peak_rss_mb"]})
                data, _ = run_program(folder, display, os.path.join(results, "scratch"), ["--idle", "5"],
                                      renderer=renderer)
                idle.append({"asked": label, "renderer": data["renderer"], "cpu": data["idle_cpu"],
                             "peak_rss_mb": data["peak_rss_mb"]})
            except SystemExit as e:  # a renderer SDL cannot make here
                log(str(e))
                memory.append({"asked": label, "renderer": "", "peak_rss_mb": None})
        with open(os.path.join(results, "window_memory.json"), "w") as f:
            json.dump(memory, f)
        with open(os.path.join(results, "window_idle.json"), "w") as f:
            json.dump(idle, f)
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()


if __name__ == "__main__":
    main()
