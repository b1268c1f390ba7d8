#!/usr/bin/env python3
"""Draws the five buttons of the screensaver page's toolbar side by side into one bitmap strip.

In order: add pictures (a small landscape picture with a green plus), move up (blue arrow),
delete (red cross), move down (blue arrow), help (blue disc with a question mark). Magenta
(255, 0, 255) is the transparent colour the page masks out. The buttons are shapes on a
16 x 16 grid; one strip is drawn per button size the page picks from (16 pixels at 100 %, 20,
24 and 32 at 125, 150 and 200 %). Writes src/res/pictures/screensaver_toolbar.bmp (16) and
screensaver_toolbar_N.bmp for the others (24-bit). Standard library only.
"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures")
GRID = 16
SIZES = (16, 20, 24, 32)
KEY = (255, 0, 255)
SS = 4  # supersampling per axis


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def in_poly(px, py, pts):
    inside = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def add_picture(x, y):
    if seg_dist(x, y, 12, 9, 12, 14) < 1.2 or seg_dist(x, y, 9.5, 11.5, 14.5, 11.5) < 1.2:
        return (0, 150, 0)
    if 1 <= x <= 12 and 2 <= y <= 11:
        if x < 2 or x > 11 or y < 3 or y > 10:
            return (60, 60, 60)
        if in_poly(x, y, [(2, 10), (5.5, 5.5), (8, 8), (9.5, 6.5), (12, 10)]):
            return (40, 120, 40)
        if math.hypot(x - 9, y - 4.8) < 1.3:
            return (250, 210, 40)
        return (150, 200, 250)
    return None


def arrow(x, y, up):
    if not up:
        y = 16 - y
    if in_poly(x, y, [(8, 1.5), (14.5, 8), (10.5, 8), (10.5, 14.5), (5.5, 14.5), (5.5, 8), (1.5, 8)]):
        return (30, 90, 200)
    return None


def cross(x, y):
    if seg_dist(x, y, 3, 3, 13, 13) < 1.8 or seg_dist(x, y, 13, 3, 3, 13) < 1.8:
        return (200, 30, 30)
    return None


def help_mark(x, y):
    r = math.hypot(x - 8, y - 8)
    if r > 7.2:
        return None
    # The question mark: an arc, a stem and a dot, white on the blue disc.
    a = math.atan2(y - 6, x - 8)
    on_arc = abs(math.hypot(x - 8, y - 6) - 2.6) < 0.9 and not (1.3 < a < 3.2)
    on_stem = seg_dist(x, y, 8, 8.6, 8, 10) < 0.9
    on_dot = math.hypot(x - 8, y - 12.4) < 1.0
    return (255, 255, 255) if (on_arc or on_stem or on_dot) else (30, 90, 200)


BUTTONS = [add_picture, lambda x, y: arrow(x, y, True), cross, lambda x, y: arrow(x, y, False), help_mark]


def pixel(button, x, y, scale):
    acc = [0.0, 0.0, 0.0]
    hits = 0
    for sy in range(SS):
        for sx in range(SS):
            c = button((x + (sx + 0.5) / SS) * scale, (y + (sy + 0.5) / SS) * scale)
            if c:
                hits += 1
                for i in range(3):
                    acc[i] += c[i]
    # Edge pixels less than half covered become transparent; the rest take the mean colour.
    if hits * 2 < SS * SS:
        return KEY
    return tuple(int(round(v / hits)) for v in acc)


def write_strip(size, path):
    width, height = size * len(BUTTONS), size
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(BUTTONS[x // size], x % size, y, GRID / size)
            row += bytes((b, g, r))
        rows.append(bytes(row))
    stride = (width * 3 + 3) & ~3
    data = b"".join(r + b"\x00" * (stride - len(r)) for r in reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 14 + 40)
    with open(path, "wb") as f:
        f.write(head + header + data)


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        name = "screensaver_toolbar.bmp" if size == GRID else "screensaver_toolbar_%d.bmp" % size
        write_strip(size, os.path.join(OUT, name))


if __name__ == "__main__":
    main()
