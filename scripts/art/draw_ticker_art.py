#!/usr/bin/env python3
"""Draws the ticker page's pictures and writes them into src/res/pictures.

suchek.png: the 16 x 16 search picture of the news overview page (a magnifying glass with a
light lens and a dark handle), written beside the page so that any browser shows it.
ticker_toolbar.bmp: the two buttons of the ticker sub-page's tool bar, side by side on the
button-face grey C0C0C0 that the tool bar maps to the system colour: a colour palette with four
paint spots and a letter "A" (colours and font), and a blue "?" (help). The shapes lie on a
16 x 16 grid; ticker_toolbar.bmp has 16-pixel buttons, ticker_toolbar_N.bmp N-pixel ones for the
sizes the page picks at 125, 150 and 200 % (20, 24, 32).
Only the standard library is used.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures")
SS = 4
GRID = 16
TOOLBAR_SIZES = (16, 20, 24, 32)


def coverage(size, inside):
    """Anti-aliased coverage 0..1 per pixel of a shape given as a point predicate on the grid."""
    scale = GRID / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside((x + (sx + 0.5) / SS) * scale, (y + (sy + 0.5) / SS) * scale):
                        hits += 1
            row.append(hits / (SS * SS))
        rows.append(row)
    return rows


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def over(dst, src, a):
    """Straight-alpha 'over' of colour src with alpha a onto dst (r, g, b, alpha)."""
    r, g, b, da = dst
    out_a = a + da * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0.0)
    mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
    return (mix(src[0], r), mix(src[1], g), mix(src[2], b), out_a)


def magnifier():
    px = [[(0, 0, 0, 0.0)] * 16 for _ in range(16)]
    cx, cy, r = 6.5, 6.5, 4.6
    layers = [
        (coverage(16, lambda x, y: math.hypot(x - cx, y - cy) <= r), (225, 240, 255)),
        (coverage(16, lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= 1.0), (40, 60, 110)),
        (coverage(16, lambda x, y: seg_dist(x, y, 10.0, 10.0, 14.6, 14.6) <= 1.5), (90, 50, 20)),
        (coverage(16, lambda x, y: math.hypot(x - 5.2, y - 5.0) <= 1.2), (255, 255, 255)),
    ]
    for cov, colour in layers:
        for y in range(16):
            for x in range(16):
                if cov[y][x] > 0:
                    px[y][x] = over(px[y][x], colour, cov[y][x])
    return px


def write_png(path, px):
    raw = b""
    for row in px:
        raw += b"\x00" + b"".join(
            bytes((round(r), round(g), round(b), round(a * 255))) for r, g, b, a in row)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def toolbar(n):
    face = (192, 192, 192)
    w, h = 2 * n, n
    px = [[face] * w for _ in range(h)]

    def paint(ox, cov, colour):
        for y in range(n):
            for x in range(n):
                a = cov[y][x]
                if a > 0:
                    d = px[y][ox + x]
                    px[y][ox + x] = tuple(round(colour[i] * a + d[i] * (1 - a)) for i in range(3))

    # Colours and font: a palette with paint spots, the letter "A" over its corner.
    paint(0, coverage(n, lambda x, y: ((x - 7.5) / 7.0) ** 2 + ((y - 8.5) / 6.0) ** 2 <= 1.0), (120, 80, 40))
    paint(0, coverage(n, lambda x, y: ((x - 7.5) / 6.0) ** 2 + ((y - 8.5) / 5.0) ** 2 <= 1.0), (240, 220, 180))
    for (sx, sy), colour in (((4.5, 6.5), (220, 30, 30)), ((8.0, 5.0), (30, 160, 40)),
                             ((4.5, 10.5), (30, 60, 220))):
        paint(0, coverage(n, lambda x, y, sx=sx, sy=sy: math.hypot(x - sx, y - sy) <= 1.6), colour)
    a_shape = lambda x, y: (seg_dist(x, y, 9.5, 15.0, 12.5, 6.5) <= 0.9 or seg_dist(x, y, 12.5, 6.5, 15.5, 15.0) <= 0.9
                            or seg_dist(x, y, 10.7, 12.0, 14.3, 12.0) <= 0.7)
    paint(0, coverage(n, a_shape), (0, 0, 0))

    # Help: a blue question mark.
    def question(x, y):
        d = math.hypot(x - 8.0, y - 5.5)
        ang = math.degrees(math.atan2(y - 5.5, x - 8.0))
        arc = abs(d - 3.3) <= 1.1 and not (60 < ang < 150)
        stem = seg_dist(x, y, 9.6, 8.3, 8.0, 10.0) <= 1.1 or seg_dist(x, y, 8.0, 10.0, 8.0, 11.0) <= 1.1
        dot = math.hypot(x - 8.0, y - 13.8) <= 1.2
        return arc or stem or dot
    paint(n, coverage(n, question), (20, 60, 190))
    return px, w, h


def write_bmp(path, px, w, h):
    stride = (w * 3 + 3) & ~3
    data = b""
    for row in reversed(px):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line + b"\x00" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 14 + len(header)) + header + data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "suchek.png"), magnifier())
    for n in TOOLBAR_SIZES:
        px, w, h = toolbar(n)
        name = "ticker_toolbar.bmp" if n == GRID else "ticker_toolbar_%d.bmp" % n
        write_bmp(os.path.join(OUT, name), px, w, h)
