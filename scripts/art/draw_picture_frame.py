#!/usr/bin/env python3
"""Draws the slideshow's picture frame: a 512 x 512 white rounded square whose edge fades out.

Only its alpha channel is used: the slideshow stretches it over each picture and takes the
picture's shape from it, so every picture gets soft rounded corners and a soft rim. Writes
src/res/pictures/picture_frame.png (RGBA, not premultiplied). Standard library only.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "res", "pictures", "picture_frame.png")
SIZE = 512
INSET = 6.0     # fully transparent margin
RADIUS = 56.0   # corner radius of the opaque core
FADE = 34.0     # width of the soft rim around the core


def alpha(x, y):
    # Distance outside the rounded core square (negative inside), at the pixel centre.
    half = SIZE / 2.0
    px, py = abs(x + 0.5 - half), abs(y + 0.5 - half)
    core = half - INSET - FADE - RADIUS
    qx, qy = max(px - core, 0.0), max(py - core, 0.0)
    d = math.hypot(qx, qy) - RADIUS
    if d <= 0:
        return 255
    if d >= FADE:
        return 0
    t = d / FADE
    return int(round(255 * (0.5 + 0.5 * math.cos(math.pi * t))))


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
            row += bytes((255, 255, 255, alpha(x, y)))
        rows.append(bytes(row))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
