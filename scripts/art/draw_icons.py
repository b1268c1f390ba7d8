#!/usr/bin/env python3
"""Draws the program's icons (a six-armed snow flake) and writes them as .ico files.

Icon 128 is the program icon (flake on a night-blue disc), 129 the same flake on a lighter
disc, 243 the tray icon (the flake alone, bold enough for 16 pixels). Each icon holds an image
for every size the program may ask for at 100 to 200 % (16 to 48 pixels, and 64 for the window
icons), so Windows never has to stretch one. Run it from anywhere; it writes into src/res/icons.
Only the standard library is used.
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "icons")
SS = 4  # supersampling per axis
WINDOW_SIZES = (16, 20, 24, 32, 40, 48, 64)
TRAY_SIZES = (16, 20, 24, 32, 40, 48)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def flake_segments(r):
    segs = []
    for k in range(6):
        a = math.radians(90 + 60 * k)
        ux, uy = math.cos(a), -math.sin(a)
        segs.append((0, 0, ux * r, uy * r))
        for f, blen in ((0.55, 0.32), (0.8, 0.2)):
            bx, by = ux * r * f, uy * r * f
            for side in (-1, 1):
                b = a + side * math.radians(45)
                segs.append((bx, by, bx + math.cos(b) * r * blen, by - math.sin(b) * r * blen))
    return segs


def render(size, disc, flake_rgb, width_frac):
    half = size / 2.0
    segs = flake_segments(half * (0.78 if disc else 0.92))
    width = max(0.9, size * width_frac)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px = x + (sx + 0.5) / SS - half
                    py = y + (sy + 0.5) / SS - half
                    col, a = (0, 0, 0), 0.0
                    if disc:
                        d = math.hypot(px, py)
                        if d <= half - 0.5:
                            t = d / half
                            col = tuple(int(c0 + (c1 - c0) * t) for c0, c1 in zip(disc[0], disc[1]))
                            a = 1.0
                    dmin = min(seg_dist(px, py, *s) for s in segs)
                    if dmin <= width / 2:
                        col, a = flake_rgb, 1.0
                    elif not disc and dmin <= width / 2 + max(1.0, size / 24):
                        col, a = (40, 70, 120), max(a, 1.0)  # dark rim keeps it visible on white
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                rgb = tuple(int(round(c / acc[3])) for c in acc[:3])
            else:
                rgb = (0, 0, 0)
            row.append(rgb + (int(round(alpha * 255)),))
        pixels.append(row)
    return pixels


def ico_entry(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def write_ico(path, images):
    entries = [ico_entry(p) for p in images]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for p, data in zip(images, entries):
        size = len(p)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(entries)
    with open(path, "wb") as f:
        f.write(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    night = ((40, 80, 160), (10, 25, 70))
    sky = ((150, 200, 250), (60, 120, 200))
    white = (255, 255, 255)
    write_ico(os.path.join(OUT, "program.ico"), [render(s, night, white, 0.07) for s in WINDOW_SIZES])
    write_ico(os.path.join(OUT, "flake_light.ico"), [render(s, sky, white, 0.07) for s in WINDOW_SIZES])
    write_ico(os.path.join(OUT, "tray.ico"), [render(s, None, white, 0.1) for s in TRAY_SIZES])


if __name__ == "__main__":
    main()
