#!/usr/bin/env python3
"""Writes the main window's tool-bar glyphs: one 24-bit bitmap strip of 16 x 16 images
(ToolGlyphs.bmp, resource TOOLGLYPHS) and ToolGlyphs.rc.

Usage: gen_toolglyphs.py OUT_DIR
The left-top colour (magenta) is the transparent ground of every glyph."""
import os
import struct
import sys

SIZE = 16
GROUND = (255, 0, 255)
BLACK, WHITE, GREY, DARK = (0, 0, 0), (255, 255, 255), (192, 192, 192), (96, 96, 96)
YELLOW, BLUE, NAVY, GREEN, RED, SKY = (240, 200, 60), (40, 80, 220), (0, 0, 128), (0, 150, 0), (220, 0, 0), (150, 200, 255)


class Glyph:
    def __init__(self):
        self.px = [[GROUND] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def box(self, x0, y0, x1, y1, edge, inside=None):
        if inside:
            self.fill(x0, y0, x1, y1, inside)
        for x in range(x0, x1 + 1):
            self.dot(x, y0, edge)
            self.dot(x, y1, edge)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, edge)
            self.dot(x1, y, edge)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(x0 + (x1 - x0) * i // n, y0 + (y1 - y0) * i // n, c)

    def play(self, x0, c):  # a right-pointing triangle
        for d in range(6):
            self.line(x0 + d, 2 + d, x0 + d, 13 - d, c)


def open_animation(g):
    g.box(1, 4, 13, 13, BLACK, YELLOW)
    g.fill(2, 3, 6, 3, BLACK)
    g.box(3, 7, 14, 7, BLACK)
    for y in range(8, 14):  # the open flap
        g.line(3 - (y - 7) // 3, y, 14 - (y - 7) // 2, y, (250, 230, 130))
    g.line(14, 7, 11, 13, BLACK)
    g.line(1, 13, 11, 13, BLACK)


def save_animation(g):
    g.box(1, 1, 14, 14, BLACK, NAVY)
    g.box(4, 1, 11, 6, BLACK, WHITE)
    g.fill(5, 10, 10, 14, GREY)


def open_image(g):
    g.box(1, 2, 14, 13, BLACK, SKY)
    for d in range(5):
        g.line(3 + d, 12 - d, 11 - d, 12 - d, GREEN)
    g.fill(10, 4, 12, 6, YELLOW)


def acquire_image(g):
    g.box(1, 6, 14, 12, BLACK, GREY)
    g.line(2, 9, 13, 9, WHITE)
    g.line(4, 1, 12, 5, DARK)
    g.fill(11, 11, 12, 11, GREEN)


def accommodate(g):
    g.box(1, 1, 9, 9, BLUE)
    g.box(6, 6, 14, 14, RED)
    g.line(10, 2, 14, 2, BLACK)
    g.line(14, 2, 14, 5, BLACK)
    g.line(1, 14, 5, 14, BLACK)
    g.line(1, 11, 1, 14, BLACK)


def point_mode(g):
    g.line(3, 3, 12, 12, RED)
    g.line(3, 12, 12, 3, RED)
    g.line(4, 3, 13, 12, RED)
    g.line(4, 12, 13, 3, RED)


def zoom_mode(g):
    g.fill(3, 3, 9, 9, SKY)
    for x, y in ((4, 1), (5, 1), (6, 1), (7, 1), (8, 1), (3, 2), (9, 2), (2, 3), (10, 3), (1, 4), (11, 4),
                 (1, 5), (11, 5), (1, 6), (11, 6), (1, 7), (11, 7), (1, 8), (11, 8), (2, 9), (10, 9), (3, 10),
                 (9, 10), (4, 11), (5, 11), (6, 11), (7, 11), (8, 11)):
        g.dot(x, y, BLACK)
    g.fill(2, 4, 2, 8, SKY)
    g.fill(10, 4, 10, 8, SKY)
    g.fill(4, 2, 8, 2, SKY)
    g.fill(4, 10, 8, 10, SKY)
    for d in range(4):
        g.fill(10 + d, 10 + d, 11 + d, 11 + d, DARK)


def connect_points(g):
    a, b, c, d = (2, 13), (13, 13), (7, 2), (14, 4)
    for p, q in ((a, b), (b, c), (c, a), (c, d), (d, b)):
        g.line(p[0], p[1], q[0], q[1], BLUE)
    for x, y in (a, b, c, d):
        g.fill(x - 1, y - 1, x + 1, y + 1, RED)


def run(g):
    g.play(4, GREEN)


def test(g):
    g.play(2, GREEN)
    g.fill(11, 2, 13, 13, DARK)


def animation_setup(g):
    for x, knob in ((3, 10), (8, 4), (13, 8)):
        g.line(x, 1, x, 14, DARK)
        g.fill(x - 2, knob - 1, x + 2, knob + 1, BLUE)


# In the order of the tool bar's image indices.
GLYPHS = [open_animation, save_animation, open_image, acquire_image, accommodate, point_mode, zoom_mode,
          connect_points, run, test, animation_setup]


def bmp_file(glyphs):
    width = SIZE * len(glyphs)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        row = bytearray()
        for g in glyphs:
            for r, gr, b in g.px[y]:
                row += bytes((b, gr, r))
        rows.append(bytes(row) + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    glyphs = []
    for draw in GLYPHS:
        g = Glyph()
        draw(g)
        glyphs.append(g)
    path = os.path.join(out, "ToolGlyphs.bmp")
    with open(path, "wb") as f:
        f.write(bmp_file(glyphs))
    with open(os.path.join(out, "ToolGlyphs.rc"), "w") as f:
        f.write('TOOLGLYPHS BITMAP "%s"\n' % path)


main()
