#!/usr/bin/env python3
"""Draws the ticker bar's button icons and writes them as .ico files.

207 the bar menu (three lines), 267 the news overview (a newspaper page), 217 cascade
(three overlapping windows), 260 and 259 step forward and back (arrow heads), 218 a small
information sign. Each icon is a list of filled shapes on a 16 x 16 grid, drawn in order and
sampled 4 x 4 per pixel, at every size the bar may need from 100 to 200 % (16 to 32 pixels; 40
and 48 for larger buttons). Run it from anywhere; it writes into src/res/icons. Only the standard library is used.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from draw_icons import OUT, write_ico  # noqa: E402

GRID = 16
SIZES = (16, 20, 24, 32, 40, 48)
SS = 4

DARK = (30, 45, 80)
BLUE = (40, 100, 200)
LIGHT = (245, 248, 255)
GREY = (140, 150, 170)
GREEN = (30, 140, 60)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def window(x0, y0, x1, y1):
    """A small window: dark frame, blue title bar, light body."""
    return [(rect(x0, y0, x1, y1), DARK), (rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3), BLUE),
            (rect(x0 + 1, y0 + 3, x1 - 1, y1 - 1), LIGHT)]


ICONS = {
    "ticker_menu.ico": [(rect(2, 3, 14, 5), DARK), (rect(2, 7, 14, 9), DARK), (rect(2, 11, 14, 13), DARK)],
    "ticker_news.ico": [(rect(2, 1, 14, 15), DARK), (rect(3, 2, 13, 14), LIGHT), (rect(4, 3, 12, 6), BLUE)]
    + [(rect(4, y, 12 if y != 12 else 9, y + 1), GREY) for y in (7, 9, 12)]
    + [(rect(4, 10, 7, 11), GREY), (rect(9, 10, 12, 11), GREY)],
    "ticker_cascade.ico": window(1, 1, 10, 9) + window(4, 4, 13, 12) + window(7, 7, 16, 15),
    "ticker_forward.ico": [(polygon([(4, 2), (13, 8), (4, 14)]), DARK), (polygon([(5.3, 4.3), (11, 8), (5.3, 11.7)]), GREEN)],
    "ticker_back.ico": [(polygon([(12, 2), (3, 8), (12, 14)]), DARK), (polygon([(10.7, 4.3), (5, 8), (10.7, 11.7)]), GREEN)],
    "ticker_info.ico": [(circle(8, 8, 7), DARK), (circle(8, 8, 6), BLUE), (rect(7, 7, 9, 12.5), LIGHT),
                        (circle(8, 4.5, 1.2), LIGHT)],
}


def render(shapes, size):
    scale = GRID / size
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SS):
                for sx in range(SS):
                    px, py = (x + (sx + 0.5) / SS) * scale, (y + (sy + 0.5) / SS) * scale
                    colour = None
                    for inside, c in shapes:
                        if inside(px, py):
                            colour = c
                    if colour:
                        covered += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if covered:
                rgb = tuple(int(round(c / covered)) for c in acc)
                row.append(rgb + (int(round(255 * covered / (SS * SS))),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in ICONS.items():
        write_ico(os.path.join(OUT, name), [render(shapes, size) for size in SIZES])


if __name__ == "__main__":
    main()
