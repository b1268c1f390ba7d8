#!/usr/bin/env python3
"""Writes the pictures of the imaging Wine tests: the test-only PNG resource (2 x 2 RGBA with
known pixels) and a 1 x 1 grey + alpha fixture (100, 128)."""
import os
import struct
import zlib

PIXELS = [[(255, 0, 0, 255), (0, 255, 0, 128)], [(0, 0, 255, 0), (10, 20, 30, 255)]]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(rows, colour_type):
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    with open(os.path.join(root, "tests", "wine", "support", "imaging_test.png"), "wb") as f:
        f.write(png(PIXELS, 6))
    with open(os.path.join(root, "tests", "fixtures", "imaging", "grey_alpha.png"), "wb") as f:
        f.write(png([[(100, 128)]], 4))


if __name__ == "__main__":
    main()
