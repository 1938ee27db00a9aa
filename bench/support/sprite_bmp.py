"""One 46x46 frame of a sprite sheet as a 24-bit BMP, for SDL's testsprite2.

testsprite2 takes the top-left pixel as its colour key, so the frame's black
(our transparency) stays transparent there too.

usage: sprite_bmp.py SHEET.png FRAME OUT.bmp
"""
import sys

from PIL import Image


def main():
    sheet, frame, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    x = 1 + 47 * (frame % 13)
    y = 1 + 47 * (frame // 13)
    Image.open(sheet).convert("RGB").crop((x, y, x + 46, y + 46)).save(out, "BMP")


if __name__ == "__main__":
    main()
