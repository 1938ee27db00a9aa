#!/usr/bin/python3
"""End-to-end runs of the real program in a real X server (Xvfb), driven by
real input events (xdotool) and checked on screenshots (ImageMagick's import).

    e2e.py CASE PROGRAM      CASE: window | fullscreen | editor | close | no_fonts

Each case first checks what it needs (the programs, the Python modules, the
X core fonts) and fails with one line naming what is missing; then it starts
its own Xvfb on a free display, copies the program with its data folder into
a fresh folder, plays through and stops everything again. Screenshots of a
failed run stay in e2e-shots/ beside this script's working folder.

Windows are found by their own properties (title, window type, mapped) over
one X connection kept for the whole run: SDL's question box lives in a
process of its own, titled in UTF-8, which xdotool's name search misses, and
an X server whose last client leaves resets, dropping a connection that is
being opened just then (the box's, once in a few runs), so Xvfb runs with
-noreset as well.
"""
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768

# What the runs need, and the Debian package that brings it.
PROGRAMS = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "xprop": "x11-utils"}
MODULES = {"PIL": "python3-pil", "Xlib": "python3-xlib"}
# SDL's question box draws with one of these core fonts (the first of its own
# list); a server that has none shows no box.
BOX_FONTS = ["-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1", "-*-*-*-*-*--*-*-*-*-*-*-iso10646-1"]


class Failure(Exception):
    pass


def missing_tools():
    """What this machine lacks for the runs, as "name (package)"."""
    missing = [f"{p} ({pkg})" for p, pkg in PROGRAMS.items() if not shutil.which(p)]
    missing += [f"the Python module {m} ({pkg})" for m, pkg in MODULES.items()
                if importlib.util.find_spec(m) is None]
    return missing


def check(cond, what):
    if not cond:
        raise Failure(what)


class Session:
    def __init__(self, program, shots_dir):
        self.program = program
        self.shots_dir = shots_dir
        self.display = None
        self.xvfb = None
        self.proc = None
        self.root = None
        self.roots = []
        self.shot_no = 0
        self.x_conn = None
        self.err_path = None
        self.core_fonts = True  # False: a server with its built-in fonts alone

    # -- set-up and tear-down
    def start_x(self):
        # Xvfb picks a free display itself and tells us which.
        rfd, wfd = os.pipe()
        fonts = [] if self.core_fonts else ["-fp", "built-ins"]
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0",
                                      f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-noreset", *fonts],
                                     pass_fds=(wfd,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(wfd)
        with os.fdopen(rfd) as r:
            n = r.readline().strip()
        if not n:
            raise Failure("Xvfb did not start")
        self.display = f":{n}"
        from Xlib import display
        self.x_conn = display.Display(self.display)
        if self.core_fonts and not any(self.x_conn.list_fonts(p, 1) for p in BOX_FONTS):
            raise Failure("the X core fonts are missing (xfonts-base): no question box can be shown")

    def start_program(self, **env_extra):
        # A fresh program folder for every start.
        self.root = tempfile.mkdtemp(prefix="zantiple-e2e-")
        self.roots.append(self.root)
        src_dir = os.path.dirname(os.path.abspath(self.program))
        exe = os.path.join(self.root, "zantiple")
        shutil.copy2(self.program, exe)
        shutil.copytree(os.path.join(src_dir, "data"), os.path.join(self.root, "data"))
        os.makedirs(os.path.join(self.root, "Boards"))
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("SDL_RENDER_DRIVER", None)
        env.update(env_extra)
        # Standard error to a file: it is read while the program runs.
        self.err_path = os.path.join(self.root, "stderr.txt")
        with open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([exe], cwd=self.root, env=env, stdout=subprocess.DEVNULL,
                                         stderr=err)

    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.x_conn:
            self.x_conn.close()
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        for root in self.roots:
            shutil.rmtree(root, ignore_errors=True)

    # -- X helpers
    def x(self, *args, check_rc=True):
        env = dict(os.environ, DISPLAY=self.display)
        r = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=20)
        if check_rc and r.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout.strip()

    def windows(self, kind, name="Zantiple"):
        """Mapped top-level windows titled `name` whose window type is `kind`
        ("NORMAL", "DIALOG"), with their geometry. The title is read as the
        UTF-8 _NET_WM_NAME that SDL sets."""
        from Xlib import X, error
        d = self.x_conn
        utf8, title = d.intern_atom("UTF8_STRING"), d.intern_atom("_NET_WM_NAME")
        wtype, want = d.intern_atom("_NET_WM_WINDOW_TYPE"), d.intern_atom(f"_NET_WM_WINDOW_TYPE_{kind}")
        found = []
        for w in d.screen().root.query_tree().children:
            try:  # a window may go away while it is looked at
                if w.get_attributes().map_state != X.IsViewable:
                    continue
                t = w.get_full_property(title, utf8)
                k = w.get_full_property(wtype, X.AnyPropertyType)
                if not t or t.value.decode(errors="replace") != name or not k or want not in k.value:
                    continue
                g = w.get_geometry()
            except error.XError:
                continue
            found.append((hex(w.id), (g.x, g.y, g.width, g.height)))
        return found

    def geometry(self, win, kind="NORMAL"):
        for w, geo in self.windows(kind):
            if w == win:
                return geo
        raise Failure(f"window {win} is gone")

    def wait_window(self, kind, pred, what, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.alive()
            for w, geo in self.windows(kind):
                if pred(geo):
                    return w
            time.sleep(0.05)
        raise Failure(f"no window: {what}")

    def window_image(self, win):
        """The window's own pixels (not the screen's), as drawn so far."""
        from PIL import Image
        from Xlib import X, error
        w = self.x_conn.create_resource_object("window", int(win, 16))
        try:
            g = w.get_geometry()
            raw = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data  # 32 bits a pixel
        except error.XError:
            raise Failure(f"window {win} is gone")
        return Image.frombytes("RGB", (g.width, g.height), raw, "raw", "BGRX")

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended early with status {self.proc.returncode}: {self.stderr()[-2000:]}")
        # The program goes on in a window when it cannot ask: say why at once.
        for line in self.stderr().splitlines():
            if "no message box" in line and self.core_fonts:
                raise Failure(line)

    def key(self, win, name):
        self.x("windowfocus", "--sync", win, check_rc=False)
        self.x("key", "--delay", "40", name)

    def click(self, win, x, y, button=1):
        self.x("mousemove", "--window", win, str(x), str(y))
        time.sleep(0.08)
        self.x("click", str(button))
        time.sleep(0.15)

    def shot(self, label):
        self.shot_no += 1
        os.makedirs(self.shots_dir, exist_ok=True)
        path = os.path.join(self.shots_dir, f"{self.shot_no:02d}-{label}.png")
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["import", "-window", "root", path], env=env, check=True, timeout=20,
                       capture_output=True)
        from PIL import Image
        return Image.open(path).convert("RGB")

    def wait_shot(self, label, pred, what, timeout=15):
        """Screenshots until `pred` holds for one: the program draws at its
        own pace, which a loaded machine slows."""
        deadline = time.time() + timeout
        while True:
            self.alive()
            img = self.shot(label)
            if pred(img):
                return img
            if time.time() > deadline:
                raise Failure(what)
            time.sleep(0.1)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s")


# -- picture checks (regions, not exact pixels: the real renderer rounds) ----

def region_stats(img, x0, y0, x1, y1):
    """Mean colour and count of clearly green-dominant pixels in a box."""
    box = img.crop((x0, y0, x1, y1))
    px = list(box.getdata())
    n = len(px)
    mean = tuple(sum(p[i] for p in px) / n for i in range(3))
    green = sum(1 for r, g, b in px if g > 120 and g > r + 40 and g > b + 40)
    bright = sum(1 for r, g, b in px if r + g + b > 90)
    return mean, green, bright


def has_green_text(img, ox, oy, x0, y0, x1, y1, at_least=20):
    _, green, _ = region_stats(img, ox + x0, oy + y0, ox + x1, oy + y1)
    return green >= at_least


def shows_content(img, ox, oy, x0, y0, x1, y1, at_least=200):
    _, _, bright = region_stats(img, ox + x0, oy + y0, ox + x1, oy + y1)
    return bright >= at_least


def differs(a, b, ox, oy, x0, y0, x1, y1, at_least=30):
    ca = a.crop((ox + x0, oy + y0, ox + x1, oy + y1)).getdata()
    cb = b.crop((ox + x0, oy + y0, ox + x1, oy + y1)).getdata()
    return sum(1 for p, q in zip(ca, cb) if sum(abs(i - j) for i, j in zip(p, q)) > 60) >= at_least


# -- the cases ------------------------------------------------------------

def answer_question(s, ok):
    box = s.wait_window("DIALOG", lambda g: True, "the window question")
    # Drawn when the box has handled its first exposure: wait for its text.
    deadline = time.time() + 10
    while True:
        img = s.window_image(box)
        if shows_content(img, 0, 0, 0, 0, img.width, img.height, 50) or time.time() > deadline:
            break
        s.alive()
        time.sleep(0.05)
    s.shot("question")
    check(shows_content(img, 0, 0, 0, 0, img.width, img.height, 50), "the question box is empty")
    s.key(box, "Return" if ok else "Escape")


def open_game_window(s):
    answer_question(s, ok=True)
    win = s.wait_window("NORMAL", lambda g: g[2] == 640 and g[3] == 480, "the 640x480 game window")
    # Placement rule with no window manager (no borders): 1.9 across, half down.
    # The window shows first where the system puts it, then moves.
    want = (int((SCREEN_W - 640) / 1.9), (SCREEN_H - 480) // 2)
    deadline = time.time() + 5
    while True:
        x, y, w, h = s.geometry(win)
        if (x, y) == want or time.time() > deadline:
            break
        time.sleep(0.05)
    check((x, y) == want, f"window placed at {(x, y)}, not {want}")
    env = dict(os.environ, DISPLAY=s.display)
    icon = subprocess.run(["xprop", "-id", win, "_NET_WM_ICON"], env=env, capture_output=True, text=True)
    check("not found" not in icon.stdout and "=" in icon.stdout, "the window has no icon")
    return win, x, y


def skip_logo_to_menu(s, win, ox, oy):
    s.wait_shot("logo", lambda i: shows_content(i, ox, oy, 110, 80, 530, 320, 500), "the studio logo is not shown")
    s.key(win, "Escape")
    menu = s.wait_shot("main-menu", lambda i: has_green_text(i, ox, oy, 160, 30, 480, 130, 200),
                       "no title on the main menu")
    for i in range(7):
        y = 168 + 40 * i
        check(has_green_text(menu, ox, oy, 150, y - 12, 490, y + 12), f"menu item {i} missing")
    check(shows_content(menu, ox, oy, 0, 0, 88, 480, 2000), "left side panel missing")
    check(shows_content(menu, ox, oy, 552, 0, 640, 480, 2000), "right side panel missing")
    return menu


def case_window(s):
    s.start_program()
    win, ox, oy = open_game_window(s)
    menu = skip_logo_to_menu(s, win, ox, oy)

    s.click(win, 310, 168)                     # start game -> board selection
    sel = s.wait_shot("board-select", lambda i: has_green_text(i, ox, oy, 95, 10, 545, 40, 30),
                      "the board bar is missing")
    check(shows_content(sel, ox, oy, 100, 60, 540, 460, 20000), "board 1 is not shown")
    s.click(win, 300, 20)                      # next >> : board 2
    s.wait_shot("board-2", lambda i: differs(sel, i, ox, oy, 90, 45, 550, 470, 500),
                "next >> did not change the board")
    s.click(win, 150, 20)                      # << prev : board 1 again
    s.wait_shot("board-1", lambda i: not differs(sel, i, ox, oy, 90, 45, 550, 470, 500),
                "<< prev did not bring board 1 back")
    s.click(win, 450, 20)                      # start
    prog = s.wait_shot("programming", lambda i: differs(sel, i, ox, oy, 0, 0, 88, 380, 300),
                       "the left panel shows no cards")

    # Mark cards 0..5 and run the program.
    for row in range(6):
        s.click(win, 40, 27 + 36 * row)
    s.click(win, 40, 400)
    s.wait_shot("running", lambda i: differs(prog, i, ox, oy, 90, 10, 550, 470, 40)
                or differs(prog, i, ox, oy, 0, 380, 88, 480, 40), "nothing moved after the run click")

    s.key(win, "space")                        # pause
    s.wait_shot("paused", lambda i: has_green_text(i, ox, oy, 150, 156, 490, 180), "the pause menu is not shown")
    s.key(win, "space")                        # resume
    time.sleep(0.6)
    s.key(win, "Escape")                       # pause
    time.sleep(0.4)
    s.key(win, "Escape")                       # abandon -> main menu
    s.wait_shot("menu-again", lambda i: has_green_text(i, ox, oy, 160, 30, 480, 130, 200)
                and has_green_text(i, ox, oy, 150, 156, 490, 180), "not back at the main menu")
    s.key(win, "Escape")                       # quit
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def case_fullscreen(s):
    s.start_program()
    answer_question(s, ok=False)
    win = s.wait_window("NORMAL", lambda g: g[2] == SCREEN_W and g[3] == SCREEN_H, "a full-screen window")
    # The logo, scaled by 1.6 to 1024x768.
    s.wait_shot("fullscreen-logo", lambda i: shows_content(i, 0, 0, 176, 128, 848, 512, 800),
                "the studio logo is not shown")
    s.key(win, "Escape")                       # skip the logo
    # The menu's title lands in the upper middle.
    s.wait_shot("fullscreen-menu", lambda i: has_green_text(i, 0, 0, 256, 48, 768, 208, 300),
                "no scaled main menu on the screen")
    s.key(win, "Escape")
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def case_editor(s):
    s.start_program()
    win, ox, oy = open_game_window(s)
    skip_logo_to_menu(s, win, ox, oy)
    s.click(win, 310, 208)                     # board Editor (opens in the load bar)
    time.sleep(0.5)
    s.click(win, 300, 20)                      # next >> : custom board 2
    s.click(win, 300, 20)                      # 3
    s.click(win, 300, 20)                      # 4
    s.click(win, 300, 20)                      # 5
    s.click(win, 450, 20)                      # edit
    time.sleep(0.3)
    s.click(win, 200, 20)                      # select -> palette
    time.sleep(0.4)
    s.shot("palette")
    s.click(win, 138 + 52 * 1, 90)             # the fixed wall
    time.sleep(0.3)
    for c in (2, 3, 4):                        # plot walls in row 4, columns 2..4
        s.click(win, 113 + 46 * c, 33 + 46 * 4)
    s.shot("plotted")
    s.click(win, 110, 20)                      # file
    time.sleep(0.3)
    s.click(win, 300, 20)                      # Save
    time.sleep(0.5)
    s.key(win, "Escape")                       # leave the editor
    path = os.path.join(s.root, "Boards", "board5.dat")
    deadline = time.time() + 10
    while not os.path.isfile(path) and time.time() < deadline:
        time.sleep(0.1)
    check(os.path.isfile(path), "Boards/board5.dat was not written")
    data = open(path, "rb").read()
    check(len(data) == 800, f"board5.dat holds {len(data)} bytes")
    for c in (2, 3, 4):
        i = 40 + c
        t1 = int.from_bytes(data[8 * i:8 * i + 4], "little", signed=True)
        check(t1 == 2, f"cell {i} holds {t1}, not the wall")
    s.click(win, 310, 248)                     # board: Custom
    time.sleep(0.3)
    s.click(win, 310, 168)                     # start game -> custom board 5

    def walls_shown(i):
        return i.getpixel((ox + 113 + 46 * 3, oy + 33 + 46 * 4)) != i.getpixel((ox + 113 + 46 * 6, oy + 33 + 46 * 4))
    s.wait_shot("custom-5", walls_shown, "the saved walls are not shown by the board selection")
    s.key(win, "Escape")
    time.sleep(0.3)
    s.key(win, "Escape")
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def case_no_fonts(s):
    """A server without the X core fonts, as on a minimal system: no box can
    be drawn, so the program says so in one line and runs in a window."""
    s.start_program()
    deadline = time.time() + 20
    win = None
    while win is None:
        check(not s.windows("DIALOG"), "a question box was shown")
        found = [w for w, g in s.windows("NORMAL") if g[2] == 640 and g[3] == 480]
        win = found[0] if found else None
        check(win or time.time() < deadline, "no window: the 640x480 game window")
        s.alive()
        time.sleep(0.05)
    said = [l for l in s.stderr().splitlines() if "message box" in l]
    check(len(said) == 1 and said[0].startswith("zantiple: no message box: ")
          and said[0].endswith(", running in a window"), f"standard error says {said}")
    time.sleep(1.0)
    s.key(win, "Escape")                       # skip the logo
    time.sleep(1.0)
    s.key(win, "Escape")                       # quit
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def close_window(s, win):
    """What a window manager's close button does: a WM_DELETE_WINDOW message."""
    from Xlib import X, display, protocol
    d = display.Display(s.display)
    w = d.create_resource_object("window", int(win, 16))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    ev = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(ev, event_mask=X.NoEventMask)
    d.sync()
    d.close()


def headless_pictures(s, script_lines, frames, out_dir):
    """Pictures of the given frames from zantiple-headless (built beside the
    program), driven by the script lines, as {frame: RGB image}."""
    from PIL import Image
    runner = os.path.join(os.path.dirname(os.path.abspath(s.program)), "zantiple-headless")
    lines = list(script_lines)
    for f in frames:
        lines.append(f"{f} shot {os.path.join(out_dir, f'frame{f:05d}.png')}")
    lines.append(f"{max(frames)} quit-after")
    script = os.path.join(out_dir, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    r = subprocess.run([runner, "--script", script, "--frames", str(max(frames) + 1),
                        "--root", os.path.dirname(os.path.abspath(s.program))],
                       env=env, capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, f"zantiple-headless failed: {r.stderr[-2000:]}")
    return {f: Image.open(os.path.join(out_dir, f"frame{f:05d}.png")).convert("RGB") for f in frames}


def shows_headless_frame(s, win, ox, oy, entered, script_lines, name):
    """The window's screenshot equals, byte for byte, the headless picture of
    one of the frames around the time it was taken (its frame is not known
    exactly from outside)."""
    shot = s.shot(name).crop((ox, oy, ox + 640, oy + 480))
    seen = (time.time() - entered) * 60
    frames = range(max(2, int(seen) - 150), int(seen) + 150)
    out = tempfile.mkdtemp(prefix="zantiple-e2e-headless-")
    s.roots.append(out)
    pics = headless_pictures(s, script_lines, frames, out)
    want = shot.tobytes()
    if any(pic.tobytes() == want for pic in pics.values()):
        return
    # Keep the nearest headless picture beside the screenshot to compare.
    def diff(pic):
        return sum(1 for p, q in zip(pic.getdata(), shot.getdata()) if p != q)
    best = min(pics, key=lambda f: diff(pics[f]))
    os.makedirs(s.shots_dir, exist_ok=True)
    pics[best].save(os.path.join(s.shots_dir, f"headless-frame{best}.png"))
    raise Failure(f"the window's picture is no headless frame of {frames.start}..{frames.stop - 1}; "
                  f"nearest frame {best} differs in {diff(pics[best])} pixels")


def menu_at_rest(s):
    """The main menu with the pointer resting beside its items, so none is
    hovered; the time its first frame came, and the headless script of it."""
    win, ox, oy = open_game_window(s)
    time.sleep(1.0)
    s.key(win, "Escape")                       # skip the logo: the menu's first frame
    entered = time.time()
    px, py = 470, 300
    s.x("mousemove", "--window", win, str(px), str(py))
    return win, ox, oy, entered, ["0 key esc", f"1 move {px} {py}"]


def case_picture(s, **env):
    """The window at 1x shows exactly what the headless runner draws for the
    same frame."""
    s.start_program(**env)
    win, ox, oy, entered, script = menu_at_rest(s)
    time.sleep(1.5)
    shows_headless_frame(s, win, ox, oy, entered, script, "window-menu")
    s.key(win, "Escape")
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def case_picture_renderer(s):
    """The same through a renderer's texture (as full screen shows it), which
    is sent only the boxes that changed."""
    case_picture(s, SDL_RENDER_DRIVER="opengl")


def cover_for_a_moment(s, x, y, w, h):
    """Another program's window over part of the screen, gone again."""
    from Xlib import X, display
    d = display.Display(s.display)
    screen = d.screen()
    cover = screen.root.create_window(x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                      background_pixel=0xFF00FF, override_redirect=True)
    cover.map()
    d.sync()
    time.sleep(0.5)
    covered = s.shot("covered").crop((x, y, x + w, y + h))
    check(any(p == (255, 0, 255) for p in covered.getdata()), "the other window did not show")
    cover.destroy()
    d.sync()
    d.close()


def case_covered(s):
    """A window only sends what changed from one frame to the next: where
    another window covered it, all of it must come back, the parts that did
    not change included."""
    s.start_program()
    win, ox, oy, entered, script = menu_at_rest(s)
    time.sleep(1.0)
    cover_for_a_moment(s, ox + 40, oy + 40, 560, 400)
    time.sleep(0.5)
    shows_headless_frame(s, win, ox, oy, entered, script, "window-uncovered")
    s.key(win, "Escape")
    rc = s.wait_exit(5)
    check(rc == 0, f"exit status {rc}")


def case_close(s):
    # From a game ...
    s.start_program()
    win, ox, oy = open_game_window(s)
    skip_logo_to_menu(s, win, ox, oy)
    s.click(win, 310, 168)
    time.sleep(0.4)
    s.click(win, 450, 20)
    time.sleep(0.5)
    close_window(s, win)
    rc = s.wait_exit(5)
    check(rc == 0, f"closing from a game: exit status {rc}")
    # ... and from the editor.
    s.start_program()
    win, ox, oy = open_game_window(s)
    skip_logo_to_menu(s, win, ox, oy)
    s.click(win, 310, 208)
    time.sleep(0.5)
    close_window(s, win)
    rc = s.wait_exit(5)
    check(rc == 0, f"closing from the editor: exit status {rc}")


CASES = {"window": case_window, "fullscreen": case_fullscreen, "editor": case_editor, "close": case_close,
         "no_fonts": case_no_fonts}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(__doc__)
        return 2
    case, program = sys.argv[1], sys.argv[2]
    missing = missing_tools()
    if missing:
        print(f"e2e {case}: FAILED: missing {', '.join(missing)}")
        return 1
    shots = os.path.join(os.getcwd(), "e2e-shots", case)
    shutil.rmtree(shots, ignore_errors=True)
    s = Session(program, shots)
    s.core_fonts = case != "no_fonts"
    try:
        s.start_x()
        CASES[case](s)
    except Failure as e:
        print(f"e2e {case}: FAILED: {e} (screenshots in {shots})")
        return 1
    finally:
        s.stop()
    shutil.rmtree(shots, ignore_errors=True)
    print(f"e2e {case}: passed")
    return 0


CASES["picture"] = case_picture  # the window shows the headless picture
CASES["covered"] = case_covered  # and all of it again once uncovered
CASES["picture_renderer"] = case_picture_renderer


if __name__ == "__main__":
    sys.exit(main())
