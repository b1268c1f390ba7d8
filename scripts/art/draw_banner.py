#!/usr/bin/env python3
"""Draws the main window's banner (bitmap 202): a winter night with snowy hills, fir trees and
falling flakes. The scene is laid out on a 720 x 70 grid and drawn once per size the banner
control takes: banner.bmp at 720 x 70 for 100 %, and banner_125/150/200.bmp at the control's
own size at 120, 144 and 192 dpi (measured under Wine), so that the control, which stretches its
bitmap to its size, has next to nothing to stretch. 24-bit, into src/res/pictures. Standard
library only."""
import math
import os
import random
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures")
GRID_W, GRID_H = 720, 70
SIZES = (("banner.bmp", 720, 70), ("banner_125.bmp", 812, 75), ("banner_150.bmp", 1015, 95),
         ("banner_200.bmp", 1320, 120))


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw(W, H):
    sx, sy = W / GRID_W, H / GRID_H  # grid units to pixels; round shapes follow the height
    rnd = random.Random(2026)
    img = [[lerp((8, 20, 60), (60, 100, 170), y / (H - 1)) for _ in range(W)] for y in range(H)]

    def blend(x, y, col, a):
        if 0 <= x < W and 0 <= y < H and a > 0:
            img[y][x] = lerp(img[y][x], col, min(1.0, a))

    # Two ranges of hills, the nearer one brighter.
    for layer, (base, amp, col) in enumerate(((46, 9, (170, 190, 220)), (56, 7, (235, 242, 255)))):
        for x in range(W):
            u = x / sx
            top = (base - amp * (0.5 + 0.5 * math.sin(u / (47.0 + 23 * layer) + layer * 2.1))
                   - 3 * math.sin(u / 13.0 + layer)) * sy
            for y in range(H):
                d = y - top
                if d > -1:
                    blend(x, y, lerp(col, (200, 215, 240), min(1.0, max(0.0, d / sy) / 20)), min(1.0, d + 1))
    # Fir trees on the far hills.
    tree = int(round(18 * sy))
    for cx in (70, 95, 410, 432, 455, 560):
        base = int(round((int(46 - 9 * (0.5 + 0.5 * math.sin(cx / 47.0))) + 2) * sy))
        px = cx * sx
        for y in range(base - tree, base):
            half = (y - (base - tree)) * 0.35 / sy * sx
            for x in range(int(px - half - 1), int(px + half + 2)):
                cover = min(1.0, half + 0.5 - abs(x - px))
                blend(x, y, (20, 60, 50), cover)
    # Moon with a soft halo.
    mx, my = 620 * sx, 16 * sy
    for y in range(H):
        for x in range(int(mx - 50 * sy), int(mx + 50 * sy)):
            d = math.hypot(x - mx, y - my) / sy
            if d < 8:
                blend(x, y, (250, 245, 215), min(1.0, (8 - d) * sy))
            elif d < 22:
                blend(x, y, (120, 140, 190), (22 - d) / 60)
    # Flakes: small soft dots.
    for _ in range(160):
        fx, fy, r = rnd.uniform(0, GRID_W) * sx, rnd.uniform(0, GRID_H) * sy, rnd.uniform(0.6, 1.6) * sy
        for y in range(int(fy - 2 * sy), int(fy + 3 * sy)):
            for x in range(int(fx - 2 * sy), int(fx + 3 * sy)):
                blend(x, y, (255, 255, 255), max(0.0, r - math.hypot(x - fx, y - fy)) * 0.9)
    return img


def write_bmp(path, img):
    W, H = len(img[0]), len(img)
    row_bytes = (W * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(H)):
        row = bytearray()
        for r, g, b in img[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, w, h in SIZES:
        write_bmp(os.path.join(OUT, name), draw(w, h))


if __name__ == "__main__":
    main()
