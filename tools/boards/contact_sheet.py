#!/usr/bin/python3
"""Draw the 30 standard boards the way the board selection shows them.

Run from the repository root:  /usr/bin/python3 tools/boards/contact_sheet.py [OUT_DIR]
Writes OUT_DIR/contact.png (all boards) and OUT_DIR/boardNN.png (full size);
OUT_DIR defaults to /tmp/boards. Uses the sprite sheet when it exists (tile1's
frame, then tile2's, upright, as stored); otherwise plain coloured squares with
the codes written on them.
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

SHEET = os.path.join("assets", "graphx", "zantiple_sf01.png")
BOARD_DIR = os.path.join("assets", "maps", "zantiple")
LAYOUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layouts")
CELL = 46
N = 10


def load(n):
    with open(os.path.join(BOARD_DIR, f"board{n}.dat"), "rb") as f:
        data = f.read()
    return [struct.unpack_from("<ii", data, 8 * i) for i in range(100)]


def title(n):
    try:
        with open(os.path.join(LAYOUT_DIR, f"board{n:02d}.txt"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("title:"):
                    return line[6:].strip()
    except OSError:
        pass
    return ""


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


class SheetTiles:
    def __init__(self, path):
        sheet = Image.open(path).convert("RGB")
        self.frames = {}
        for i in range(111):
            x, y = 1 + 47 * (i % 13), 1 + 47 * (i // 13)
            frame = sheet.crop((x, y, x + CELL, y + CELL)).convert("RGBA")
            # pure black is transparent
            px = frame.load()
            for yy in range(CELL):
                for xx in range(CELL):
                    r, g, b, _ = px[xx, yy]
                    if r == g == b == 0:
                        px[xx, yy] = (0, 0, 0, 0)
            self.frames[i] = frame

    def draw(self, img, x, y, t1, t2):
        for code in (t1, t2):
            if code and code in self.frames:
                img.alpha_composite(self.frames[code], (x, y))


class PlainTiles:
    """Stand-in pictures: enough to judge shapes and hazards at a glance."""
    EDGE_SIDES = {59: "t", 60: "b", 61: "l", 62: "r", 107: "lb", 108: "rb", 109: "tl", 110: "tr"}
    CORNERS = {63: "bl", 64: "br", 65: "tl", 66: "tr"}
    ARROW = {26: 0, 27: 1, 28: 2, 29: 3, 21: 0, 22: 1, 23: 2, 24: 3,
             36: 0, 39: 1, 31: 2, 43: 3}

    def __init__(self):
        self.small = font(10)
        self.big = font(18)

    def arrow(self, d, x, y, colour):
        cx, cy = x + 23, y + 23
        pts = {0: [(cx, cy - 14), (cx - 9, cy + 4), (cx + 9, cy + 4)],
               1: [(cx + 14, cy), (cx - 4, cy - 9), (cx - 4, cy + 9)],
               2: [(cx, cy + 14), (cx - 9, cy - 4), (cx + 9, cy - 4)],
               3: [(cx - 14, cy), (cx + 4, cy - 9), (cx + 4, cy + 9)]}[d]
        self.d.polygon(pts, fill=colour)

    def draw(self, img, x, y, t1, t2):
        d = self.d = ImageDraw.Draw(img)
        floor = (92, 96, 104)
        box = (x, y, x + CELL - 1, y + CELL - 1)
        if t1 == 0 or t1 in self.EDGE_SIDES or t1 in self.CORNERS:
            d.rectangle(box, fill=(0, 0, 0, 255))
            lip = 8
            for s in self.EDGE_SIDES.get(t1, ""):
                r = {"t": (x, y, x + 45, y + lip), "b": (x, y + 45 - lip, x + 45, y + 45),
                     "l": (x, y, x + lip, y + 45), "r": (x + 45 - lip, y, x + 45, y + 45)}[s]
                d.rectangle(r, fill=floor)
            if t1 in self.CORNERS:
                c = self.CORNERS[t1]
                cx = x if c[1] == "l" else x + 45 - lip
                cy = y if c[0] == "t" else y + 45 - lip
                d.rectangle((cx, cy, cx + lip, cy + lip), fill=floor)
        else:
            d.rectangle(box, fill=floor, outline=(60, 62, 70))
        if t1 == 2:
            wall = Image.new("RGBA", (CELL, CELL), (200, 170, 20, 255))
            wd = ImageDraw.Draw(wall)
            for k in range(-46, 46, 12):
                wd.line((k, 45, k + 45, 0), fill=(30, 30, 30), width=4)
            img.paste(wall, (x, y))
        elif t1 == 5:
            d.rectangle((x + 5, y + 5, x + 40, y + 40), fill=(12, 12, 16), outline=(200, 170, 20))
        elif t1 == 6:
            for k in range(4, 44, 8):
                d.line((x + 4, y + k, x + 41, y + k), fill=(150, 110, 60), width=3)
        elif t1 == 7:
            d.rectangle((x + 4, y + 4, x + 41, y + 41), fill=(190, 110, 30))
            d.line((x + 23, y + 4, x + 23, y + 41), fill=(60, 40, 10), width=2)
        elif t1 == 12:
            d.rectangle((x + 4, y + 4, x + 41, y + 41), fill=(10, 10, 12), outline=(190, 110, 30), width=3)
        elif t1 in (26, 27, 28, 29):
            d.rectangle((x + 3, y + 3, x + 42, y + 42), fill=(40, 120, 120))
            self.arrow(self.ARROW[t1], x, y, (220, 255, 255))
        elif t1 in (21, 22, 23, 24):
            d.rectangle(box, fill=(120, 20, 20))
            self.arrow(self.ARROW[t1], x, y, (255, 90, 90))
        elif t1 in (31, 36, 39, 43):
            d.rectangle(box, fill=(20, 40, 130))
            self.arrow(self.ARROW[t1], x, y, (120, 200, 255))
        elif t1 == 47:
            d.line((x + 23, y, x + 23, y + 45), fill=(120, 200, 255), width=6)
        elif t1 == 51:
            d.line((x, y + 23, x + 45, y + 23), fill=(120, 200, 255), width=6)
        elif t1 in (84, 85, 86, 87):
            colour = (40, 190, 60) if t1 in (84, 86) else (50, 110, 230)
            d.rectangle((x + 3, y + 3, x + 42, y + 42), fill=colour)
            d.text((x + 23, y + 23), "S" if t1 in (84, 85) else "C", fill=(255, 255, 255),
                   font=self.big, anchor="mm")
        if t2 == 3:
            d.rectangle((x + 5, y + 5, x + 41, y + 41), fill=(150, 150, 160), outline=(230, 230, 240), width=2)
        elif t2 == 4:
            d.rectangle((x + 3, y + 3, x + 43, y + 43), fill=(130, 80, 30), outline=(70, 40, 10), width=2)
            d.line((x + 3, y + 3, x + 43, y + 43), fill=(70, 40, 10), width=2)
            d.line((x + 43, y + 3, x + 3, y + 43), fill=(70, 40, 10), width=2)
        elif t2 in (13, 14):
            d.arc((x + 8, y + 8, x + 38, y + 38), 20, 320, fill=(240, 200, 60), width=3)
            tip = (x + 36, y + 16) if t2 == 14 else (x + 36, y + 30)
            d.text((x + 23, y + 23), "L" if t2 == 13 else "R", fill=(240, 200, 60),
                   font=self.small, anchor="mm")
            d.ellipse((tip[0] - 3, tip[1] - 3, tip[0] + 3, tip[1] + 3), fill=(240, 200, 60))
        label = f"{t1}" + (f"/{t2}" if t2 else "")
        if t1 not in (1, 0) or t2:
            d.text((x + 2, y + 1), label, fill=(255, 255, 255), font=self.small)


def render(cells, tiles):
    img = Image.new("RGBA", (N * CELL, N * CELL), (0, 0, 0, 255))
    for i, (t1, t2) in enumerate(cells):
        tiles.draw(img, (i % N) * CELL, (i // N) * CELL, t1, t2)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/boards"
    os.makedirs(out, exist_ok=True)
    tiles = SheetTiles(SHEET) if os.path.exists(SHEET) else PlainTiles()
    cols, scale, head = 6, 0.5, 22
    w = int(N * CELL * scale)
    sheet = Image.new("RGB", (cols * (w + 10) + 10, 5 * (w + head + 10) + 10), (24, 26, 30))
    d = ImageDraw.Draw(sheet)
    f = font(14)
    for n in range(1, 31):
        img = render(load(n), tiles)
        img.convert("RGB").save(os.path.join(out, f"board{n:02d}.png"))
        small = img.resize((w, w), Image.LANCZOS).convert("RGB")
        k = n - 1
        x = 10 + (k % cols) * (w + 10)
        y = 10 + (k // cols) * (w + head + 10)
        d.text((x, y + 2), f"{n:02d} {title(n)}", fill=(230, 230, 230), font=f)
        sheet.paste(small, (x, y + head))
    sheet.save(os.path.join(out, "contact.png"))
    print(f"wrote {out}/contact.png using {'the sprite sheet' if isinstance(tiles, SheetTiles) else 'plain tiles'}")


if __name__ == "__main__":
    main()
