#!/usr/bin/env python3
"""Draws the clock background mask: a 256 x 256 white disc whose edge fades out softly.

Only its alpha channel is used: the clock multiplies the background picture by it, so a
square picture becomes a round one with a soft rim. Writes src/res/pictures/clock_mask.png
(RGBA, not premultiplied; the program premultiplies it when loading). Standard library only.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures", "clock_mask.png")
SIZE = 256
SOLID = 119.0  # radius up to which the disc is opaque
EDGE = 8.0     # width of the fade beyond it
SS = 4         # supersampling per axis


def coverage(x, y):
    total = 0.0
    for sy in range(SS):
        for sx in range(SS):
            px = x + (sx + 0.5) / SS - SIZE / 2.0
            py = y + (sy + 0.5) / SS - SIZE / 2.0
            t = (math.hypot(px, py) - SOLID) / EDGE
            if t <= 0:
                total += 1.0
            elif t < 1:
                total += 0.5 + 0.5 * math.cos(math.pi * t)  # smooth fall from 1 to 0
    return total / (SS * SS)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            a = int(round(255 * coverage(x, y)))
            row += bytes((255, 255, 255, a))
        rows.append(bytes(row))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
