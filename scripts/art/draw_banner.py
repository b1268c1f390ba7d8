#!/usr/bin/env python3
"""Draws the main window's banner (bitmap 202): a winter night with snowy hills, fir trees and
falling flakes. Writes src/res/pictures/banner.bmp (24-bit). Standard library only."""
import math
import os
import random
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures", "banner.bmp")
W, H = 720, 70


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def main():
    rnd = random.Random(2026)
    img = [[lerp((8, 20, 60), (60, 100, 170), y / (H - 1)) for _ in range(W)] for y in range(H)]

    def blend(x, y, col, a):
        if 0 <= x < W and 0 <= y < H and a > 0:
            img[y][x] = lerp(img[y][x], col, min(1.0, a))

    # Two ranges of hills, the nearer one brighter.
    for layer, (base, amp, col) in enumerate(((46, 9, (170, 190, 220)), (56, 7, (235, 242, 255)))):
        for x in range(W):
            top = base - amp * (0.5 + 0.5 * math.sin(x / (47.0 + 23 * layer) + layer * 2.1)) \
                - 3 * math.sin(x / 13.0 + layer)
            for y in range(H):
                d = y - top
                if d > -1:
                    blend(x, y, lerp(col, (200, 215, 240), min(1.0, max(0.0, d) / 20)), min(1.0, d + 1))
    # Fir trees on the far hills.
    for cx in (70, 95, 410, 432, 455, 560):
        base = int(46 - 9 * (0.5 + 0.5 * math.sin(cx / 47.0))) + 2
        for y in range(base - 18, base):
            half = (y - (base - 18)) * 0.35
            for x in range(int(cx - half - 1), int(cx + half + 2)):
                cover = min(1.0, half + 0.5 - abs(x - cx))
                blend(x, y, (20, 60, 50), cover)
    # Moon with a soft halo.
    mx, my = 620, 16
    for y in range(H):
        for x in range(570, 670):
            d = math.hypot(x - mx, y - my)
            if d < 8:
                blend(x, y, (250, 245, 215), min(1.0, 8 - d))
            elif d < 22:
                blend(x, y, (120, 140, 190), (22 - d) / 60)
    # Flakes: small soft dots.
    for _ in range(160):
        fx, fy, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(0.6, 1.6)
        for y in range(int(fy - 2), int(fy + 3)):
            for x in range(int(fx - 2), int(fx + 3)):
                blend(x, y, (255, 255, 255), max(0.0, r - math.hypot(x - fx, y - fy)) * 0.9)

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
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
