#!/usr/bin/env python3
"""Writes the program's custom cursors (32 x 32 monochrome .cur files) and Cursors.rc.

Usage: gen_cursors.py OUT_DIR
Each cursor is black drawing with a white rim on a transparent ground."""
import math
import os
import struct
import sys

SIZE = 32


def line(points, x0, y0, x1, y1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        points.add((round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)))


def rect(points, x0, y0, x1, y1, dashed=False):
    for x in range(x0, x1 + 1):
        if not dashed or x % 4 < 2:
            points.update({(x, y0), (x, y1)})
    for y in range(y0, y1 + 1):
        if not dashed or y % 4 < 2:
            points.update({(x0, y), (x1, y)})


def cross(points, cx, cy, r):
    line(points, cx - r, cy, cx + r, cy)
    line(points, cx, cy - r, cx, cy + r)


def box_select():
    p = set()
    cross(p, 7, 7, 7)
    rect(p, 12, 12, 29, 25, dashed=True)
    return p, (7, 7)


def move():
    p = set()
    cross(p, 15, 15, 13)
    for d in range(1, 4):  # the four arrow heads
        p.update({(15 - d, 2 + d), (15 + d, 2 + d), (15 - d, 28 - d), (15 + d, 28 - d),
                  (2 + d, 15 - d), (2 + d, 15 + d), (28 - d, 15 - d), (28 - d, 15 + d)})
    return p, (15, 15)


def draw_rectangle():
    p = set()
    cross(p, 7, 7, 7)
    rect(p, 14, 14, 29, 27)
    return p, (7, 7)


def hand():
    p = set()
    for x in range(8, 13):
        line(p, x, 4, x, 16)
    for k, top in enumerate((8, 7, 8, 10)):
        for x in range(13 + 3 * k, 15 + 3 * k):
            line(p, x, top, x, 20)
    for y in range(16, 27):
        line(p, 7, y, 25, y)
    return p, (10, 4)


def zoom():
    p = set()
    for a in range(360):
        t = math.radians(a)
        p.add((round(12 + 8 * math.cos(t)), round(12 + 8 * math.sin(t))))
    for d in range(3):
        line(p, 18 + d, 18, 28 + d, 28)
    line(p, 9, 12, 15, 12)
    line(p, 12, 9, 12, 15)
    return p, (12, 12)


def color_select():
    p = set()
    for d in range(3):
        line(p, 2 + d, 29, 18 + d, 13)
    for y in range(6, 14):
        line(p, 18, y, 26, y)
    return p, (2, 29)


def pen():
    p = set()
    line(p, 1, 30, 24, 7)
    line(p, 2, 30, 25, 7)
    line(p, 24, 5, 27, 8)
    return p, (1, 30)


CURSORS = [
    ("CUR_BOXSELECT", box_select),
    ("CUR_MOVE", move),
    ("CUR_DRAWRECTANGLE", draw_rectangle),
    ("CUR_HAND", hand),
    ("CUR_ZOOM", zoom),
    ("CUR_COLORSELECT", color_select),
    ("CUR_PEN", pen),
]


def cur_file(points, hotspot):
    points = {(x, y) for x, y in points if 0 <= x < SIZE and 0 <= y < SIZE}
    rim = set()
    for x, y in points:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (x + dx, y + dy)
                if q not in points and 0 <= q[0] < SIZE and 0 <= q[1] < SIZE:
                    rim.add(q)
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xr = ar = 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if (x, y) in rim:
                xr |= bit  # white
            elif (x, y) not in points:
                ar |= bit  # transparent
        xor_rows.append(struct.pack(">I", xr))
        and_rows.append(struct.pack(">I", ar))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 2, 0)
    image = header + struct.pack("<II", 0, 0xFFFFFF) + b"".join(xor_rows) + b"".join(and_rows)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rc = []
    for name, make in CURSORS:
        points, hotspot = make()
        path = os.path.join(out, name.lower() + ".cur")
        with open(path, "wb") as f:
            f.write(cur_file(points, hotspot))
        rc.append('%s CURSOR "%s"\n' % (name, path))
    with open(os.path.join(out, "Cursors.rc"), "w") as f:
        f.writelines(rc)


main()
