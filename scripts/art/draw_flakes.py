#!/usr/bin/env python3
"""Draws the built-in flake pictures and the region bitmap of the flakes.

Writes into src/res/pictures: twelve PNG files (sizes and pixel formats as the flake list
needs them: grey, grey with alpha or RGBA) and flake_region.bmp, the 5 x 5 four-bit bitmap
whose white pixels are cut away where layered windows are not available. Every picture is
supersampled so that its edges are soft; white shapes get a thin blue-grey rim so that they
still show on a light desktop. Only the standard library is used. Run it from anywhere;
`--preview FILE` also writes an enlarged sheet of all pictures on a dark and a light ground.
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "res", "pictures")

GREY, GREY_ALPHA, RGBA = 0, 4, 6


# ---------------------------------------------------------------- files

def png_bytes(width, height, colour_type, rows):
    """rows: list of byte strings, one per row, already in the colour type's sample order."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def encode(pixels, size, colour_type):
    """pixels: size*size straight-alpha (r, g, b, a) floats 0..1, rows top down."""
    def q(v):
        return max(0, min(255, int(round(v * 255))))
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b, a = pixels[y * size + x]
            if colour_type == RGBA:
                row += bytes((q(r), q(g), q(b), q(a)))
            else:
                grey = 0.299 * r + 0.587 * g + 0.114 * b
                row += bytes((q(grey),)) if colour_type == GREY else bytes((q(grey), q(a)))
        rows.append(bytes(row))
    return png_bytes(size, size, colour_type, rows)


def bmp4_bytes(indices, width, height, palette):
    """A bottom-up BI_RGB bitmap with 4 bits per pixel and a 16-entry palette."""
    stride = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            v = indices[y * width + x]
            row[x // 2] |= v << 4 if x % 2 == 0 else v
        data += row
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    pal += b"\x00" * (64 - len(pal))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + pal + bytes(data)


# ---------------------------------------------------------------- rendering

def render(size, shade, ss=8):
    """Averages `shade`(x, y) -> (r, g, b, a) over ss*ss samples per pixel (premultiplied),
    then returns straight-alpha pixels."""
    out = []
    step = 1.0 / ss
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    r, g, b, a = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a <= 1e-6:
                out.append((0.0, 0.0, 0.0, 0.0))
            else:
                out.append((acc[0] / n / a, acc[1] / n / a, acc[2] / n / a, a))
    return out


def over(top, bottom):
    """Straight-alpha 'top over bottom'."""
    tr, tg, tb, ta = top
    br, bg, bb, ba = bottom
    a = ta + ba * (1 - ta)
    if a <= 1e-9:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda t, b: (t * ta + b * ba * (1 - ta)) / a
    return (mix(tr, br), mix(tg, bg), mix(tb, bb), a)


def smooth(edge0, edge1, v):
    if edge0 == edge1:
        return 0.0 if v < edge0 else 1.0
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# ---------------------------------------------------------------- snow flakes

ICE_RIM = (0.32, 0.48, 0.72)


def crystal_segments(radius, branches):
    """Six arms from the centre; each arm carries side branches at 60 degrees."""
    segs = []
    for k in range(6):
        a = math.radians(90 + 60 * k)
        ux, uy = math.cos(a), -math.sin(a)
        segs.append((0.0, 0.0, ux * radius, uy * radius))
        for at, length in branches:
            bx, by = ux * radius * at, uy * radius * at
            for side in (-1, 1):
                b = a + side * math.radians(60)
                segs.append((bx, by, bx + math.cos(b) * radius * length, by - math.sin(b) * radius * length))
    return segs


def crystal(size, branches, width, rim, core_disc=0.0):
    c = size / 2.0
    radius = c - width - rim - 0.15
    segs = crystal_segments(radius, branches)

    def shade(x, y):
        px, py = x - c, y - c
        d = min(seg_dist(px, py, *s) for s in segs)
        if core_disc:
            d = min(d, max(0.0, math.hypot(px, py) - core_disc))
        if d < width:
            # A faint blue towards the tips keeps the white from looking flat.
            t = math.hypot(px, py) / max(radius, 1e-6)
            return (1.0 - 0.08 * t, 1.0 - 0.04 * t, 1.0, 1.0)
        if d < width + rim:
            fade = 1.0 - smooth(width, width + rim, d)
            return ICE_RIM + (0.9 * fade,)
        return (0.0, 0.0, 0.0, 0.0)
    return shade


def soft_dot(size, core, rim):
    c = size / 2.0

    def shade(x, y):
        r = math.hypot(x - c, y - c)
        if r < core:
            return (1.0, 1.0, 1.0, 1.0)
        if r < core + rim:
            fade = 1.0 - smooth(core, core + rim, r)
            g = 1.0 - 0.45 * smooth(core, core + rim, r)
            return (g, g, g, fade)
        return (0.0, 0.0, 0.0, 0.0)
    return shade


def tiny_crystal(size):
    """8 pixels: a round core with six short spokes, rimmed in blue-grey."""
    spokes = crystal(size, [], 0.5, 0.75, core_disc=1.0)
    return spokes


# ---------------------------------------------------------------- star

def star(size):
    c = size / 2.0
    outer = c - 0.9
    inner = outer * 0.45
    pts = []
    for k in range(10):
        a = math.radians(90 + 36 * k)
        r = outer if k % 2 == 0 else inner
        pts.append((c + math.cos(a) * r, c - math.sin(a) * r + 0.6))
    edges = list(zip(pts, pts[1:] + pts[:1]))

    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
                hit = not hit
        return hit

    def shade(x, y):
        d = min(seg_dist(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
        if inside(x, y):
            # Gold, lighter towards the upper left, a glint near the top.
            t = ((x - c) + (y - c)) / (2 * outer)
            base = (1.0, 0.84 - 0.18 * t, 0.30 - 0.22 * t)
            glint = max(0.0, 1.0 - math.hypot(x - (c - outer * 0.18), y - (c - outer * 0.28)) / (outer * 0.35))
            colour = tuple(min(1.0, v + 0.55 * glint * glint) for v in base)
            if d < 0.8:
                edge = smooth(0.0, 0.8, d)
                colour = tuple(e * (1 - edge) + v * edge for e, v in zip((0.70, 0.42, 0.05), colour))
            return colour + (1.0,)
        if d < 0.9:
            return (0.62, 0.36, 0.04, 0.9 * (1.0 - smooth(0.0, 0.9, d)))
        return (0.0, 0.0, 0.0, 0.0)
    return shade


# ---------------------------------------------------------------- glass balls

LIGHT = (-0.45, -0.6, 0.66)  # from the upper left, towards the viewer


def normalise(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v)


HALF = normalise((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))


def glass(size, tint=(1.0, 1.0, 1.0), inner=None):
    """A clear glass ball: nearly transparent in the middle, darker and denser towards the
    rim, a sharp white highlight at the upper left and a faint reflection at the lower right.
    `inner` draws something inside the ball before the glass surface."""
    c = size / 2.0
    radius = c - 0.6

    def shade(x, y):
        dx, dy = (x - c) / radius, (y - c) / radius
        rr = dx * dx + dy * dy
        if rr >= 1.0:
            return (0.0, 0.0, 0.0, 0.0)
        nz = math.sqrt(1.0 - rr)
        r = math.sqrt(rr)
        rim = r ** 4
        body_grey = 0.74 - 0.50 * rim
        body = (body_grey * tint[0], body_grey * tint[1], body_grey * tint[2], 0.22 + 0.62 * rim)
        if inner is not None:
            body = over((body[0], body[1], body[2], body[3] * 0.55), inner(dx, dy))
        shine = max(0.0, dx * HALF[0] + dy * HALF[1] + nz * HALF[2]) ** 40
        # Light bent through the ball gathers at the lower right.
        caustic = max(0.0, 1.0 - math.hypot(dx - 0.42, dy - 0.45) / 0.35) ** 2 * 0.5
        colour = over((1.0, 1.0, 1.0, min(1.0, shine * 1.4 + caustic)), body)
        # The outermost ring catches the edge so the ball stays round on any ground.
        edge = smooth(0.86, 1.0, r)
        return over((0.25 * tint[0], 0.27 * tint[1], 0.30 * tint[2], 0.55 * edge), colour)
    return shade


def flake_inside(size):
    c = size / 2.0
    scale = c - 0.6
    segs = crystal_segments(0.55, [(0.6, 0.25)])
    width = 0.6 / scale

    def inner(dx, dy):
        d = min(seg_dist(dx, dy, *s) for s in segs)
        if d < width:
            return (1.0, 1.0, 1.0, 1.0)
        if d < width * 2.4:
            return ICE_RIM + (0.8 * (1.0 - smooth(width, width * 2.4, d)),)
        return (0.0, 0.0, 0.0, 0.0)
    return inner


# ---------------------------------------------------------------- football

def icosahedron():
    p = (1 + math.sqrt(5)) / 2
    verts = []
    for a in (-1, 1):
        for b in (-p, p):
            verts += [(0, a, b), (a, b, 0), (b, 0, a)]
    return [normalise(v) for v in verts]


def football(size):
    """White leather with black pentagons and grey seams: a truncated icosahedron seen with
    one pentagon facing the viewer, shaded from the upper left."""
    c = size / 2.0
    radius = c - 0.6
    ico = icosahedron()
    # Turn one vertex to face the viewer, then a little so that the ball is not symmetric.
    v0 = ico[0]
    def rotate_to_z(v):
        # rotation taking v0 to (0, 0, 1)
        ax = normalise((v0[1], -v0[0], 0.0)) if abs(v0[2]) < 0.999 else (1.0, 0.0, 0.0)
        ang = math.acos(max(-1.0, min(1.0, v0[2])))
        return axis_rotate(v, ax, ang)
    def axis_rotate(v, ax, ang):
        cos, sin = math.cos(ang), math.sin(ang)
        dot = sum(a * b for a, b in zip(ax, v))
        cross = (ax[1] * v[2] - ax[2] * v[1], ax[2] * v[0] - ax[0] * v[2], ax[0] * v[1] - ax[1] * v[0])
        return tuple(v[i] * cos + cross[i] * sin + ax[i] * dot * (1 - cos) for i in range(3))
    pent = [axis_rotate(axis_rotate(rotate_to_z(v), (0, 0, 1), 0.3), (1, 0, 0), 0.35) for v in ico]
    # Hexagon centres: the centres of the icosahedron's faces.
    hexes = []
    for i in range(12):
        for j in range(i + 1, 12):
            for k in range(j + 1, 12):
                a, b, cc = pent[i], pent[j], pent[k]
                if all(sum(x * y for x, y in zip(u, w)) > 0.4 for u, w in ((a, b), (b, cc), (a, cc))):
                    hexes.append(normalise(tuple(a[n] + b[n] + cc[n] for n in range(3))))
    faces = [(v, True) for v in pent] + [(v, False) for v in hexes]

    def shade(x, y):
        dx, dy = (x - c) / radius, (y - c) / radius
        rr = dx * dx + dy * dy
        if rr >= 1.0:
            return (0.0, 0.0, 0.0, 0.0)
        p = (dx, dy, math.sqrt(1.0 - rr))
        # Nearest two faces by angle; pentagon centres sit slightly closer than hexagon ones.
        scored = sorted(((sum(a * b for a, b in zip(p, f)) + (0.035 if is_pent else 0.0), is_pent)
                         for f, is_pent in faces), reverse=True)
        (best, is_pent), (second, _) = scored[0], scored[1]
        gap = best - second
        light = max(0.0, p[0] * LIGHT[0] + p[1] * LIGHT[1] + p[2] * LIGHT[2])
        lum = 0.35 + 0.65 * light
        if is_pent:
            g = 0.10 + 0.25 * light
        else:
            g = min(1.0, 0.55 + 0.5 * lum)
        seam = 1.0 - smooth(0.0, 0.025, gap)
        g = g * (1 - seam) + 0.45 * lum * seam
        shine = max(0.0, p[0] * HALF[0] + p[1] * HALF[1] + p[2] * HALF[2]) ** 30
        g = min(1.0, g + 0.35 * shine)
        rim = smooth(0.88, 1.0, math.sqrt(rr))
        g = g * (1 - 0.45 * rim)
        return (g, g, g, 1.0)
    return shade


# ---------------------------------------------------------------- the pictures

def grey_pixel():
    return [(0.91, 0.91, 0.91, 1.0)]


PICTURES = [
    # file, size, pixel format, drawing
    ("flake1.png", 1, GREY, None),
    ("flake2.png", 4, GREY_ALPHA, lambda: soft_dot(4, 0.75, 1.2)),
    ("flake3.png", 8, RGBA, lambda: tiny_crystal(8)),
    ("flake4.png", 16, RGBA, lambda: crystal(16, [(0.6, 0.28)], 0.55, 0.8, core_disc=0.8)),
    ("flake48.png", 48, RGBA, lambda: crystal(48, [(0.42, 0.28), (0.68, 0.2)], 1.0, 1.0,
                                                core_disc=2.0)),
    ("flake24.png", 24, RGBA, lambda: crystal(24, [(0.55, 0.26)], 0.7, 0.85, core_disc=1.2)),
    ("star16.png", 16, RGBA, lambda: star(16)),
    ("glassball16.png", 16, GREY_ALPHA, lambda: glass(16)),
    ("glassball24.png", 24, GREY_ALPHA, lambda: glass(24)),
    ("glassball32.png", 32, GREY_ALPHA, lambda: glass(32)),
    ("flakeinglass24.png", 24, RGBA, lambda: glass(24, (0.86, 0.93, 1.0), flake_inside(24))),
    ("football24.png", 24, GREY_ALPHA, lambda: football(24)),
]

REGION_BMP = "flake_region.bmp"
# A small diamond; index 0 is white and is cut away.
REGION = [
    0, 0, 1, 0, 0,
    0, 1, 2, 1, 0,
    1, 2, 3, 2, 1,
    0, 1, 2, 1, 0,
    0, 0, 1, 0, 0,
]
REGION_PALETTE = [(255, 255, 255), (176, 192, 214), (214, 224, 238), (236, 242, 250)]


def draw_all():
    pictures = {}
    for name, size, fmt, make in PICTURES:
        pixels = grey_pixel() if make is None else render(size, make(), ss=8 if size <= 32 else 6)
        pictures[name] = (size, fmt, pixels)
    return pictures


def preview(pictures, path, scale=6):
    """One sheet: every picture enlarged, on a dark and on a light ground."""
    grounds = [(0.06, 0.10, 0.20), (0.93, 0.94, 0.96)]
    cell = 48 * scale + 16
    width = cell * len(pictures)
    height = cell * len(grounds)
    sheet = [[(0, 0, 0)] * width for _ in range(height)]
    for gi, ground in enumerate(grounds):
        for pi, (size, fmt, pixels) in enumerate(pictures.values()):
            for y in range(cell):
                for x in range(cell):
                    sheet[gi * cell + y][pi * cell + x] = ground
            ox = pi * cell + (cell - size * scale) // 2
            oy = gi * cell + (cell - size * scale) // 2
            for y in range(size * scale):
                for x in range(size * scale):
                    r, g, b, a = pixels[(y // scale) * size + x // scale]
                    if fmt != RGBA:
                        r = g = b = 0.299 * r + 0.587 * g + 0.114 * b
                    if fmt == GREY:
                        a = 1.0
                    sheet[oy + y][ox + x] = tuple(v * a + gr * (1 - a) for v, gr in zip((r, g, b), ground))
    rows = [bytes(max(0, min(255, int(v * 255 + 0.5))) for px in row for v in px) for row in sheet]
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, 2, rows))


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = draw_all()
    for name, (size, fmt, pixels) in pictures.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(encode(pixels, size, fmt))
    with open(os.path.join(OUT, REGION_BMP), "wb") as f:
        f.write(bmp4_bytes(REGION, 5, 5, REGION_PALETTE))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(pictures, sys.argv[2])


if __name__ == "__main__":
    main()
