#!/usr/bin/env python3
"""Writes small PNG files of every colour type (plain and interlaced) as fuzz seeds."""
import os
import struct
import sys
import zlib

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def pack_row(samples, depth):
    if depth >= 8:
        return bytes(b for s in samples for b in s.to_bytes(depth // 8, "big"))
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def png(width, height, colour, depth, channels, interlace=False, extra=b""):
    top = (1 << depth) - 1
    pixel = lambda x, y: [((x * 7 + y * 13 + c * 5) % (top + 1)) for c in range(channels)]
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            raw.append(0)
            raw += pack_row([s for x in xs for s in pixel(x, y)], depth)
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    palette = chunk(b"PLTE", bytes(range(48))) + chunk(b"tRNS", bytes([0, 128, 255]))
    seeds = {
        "grey2.png": png(5, 3, 0, 2, 1),
        "grey8_interlaced.png": png(9, 9, 0, 8, 1, True),
        "rgb8.png": png(4, 4, 2, 8, 3, extra=chunk(b"tEXt", b"Title\0Seed")),
        "rgba16_interlaced.png": png(6, 5, 6, 16, 4, True),
        "grey_alpha8.png": png(3, 3, 4, 8, 2),
        "palette4_trns.png": png(7, 2, 3, 4, 1, extra=palette),
        "rgb_key.png": png(3, 2, 2, 8, 3, extra=chunk(b"tRNS", struct.pack(">HHH", 0, 5, 10))),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/png_reader")
