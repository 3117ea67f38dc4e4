#!/usr/bin/env python3
"""Writes the glyphs of the animation and print windows' tool strips (16 x 16 monochrome .bmp files) and
Glyphs.rc.

Usage: gen_glyphs.py OUT_DIR
The bottom-left pixel is the ground, which the speed buttons draw transparent."""
import os
import struct
import sys

SIZE = 16
GROUND = (255, 255, 255)  # red, green, blue; white keeps disabled glyphs readable
INK = (0, 0, 0)


def play():
    # A triangle pointing right.
    return {(x, y) for x in range(5, 12) for y in range(3, 13) if abs(y - 7.5) <= (12 - x) * 0.72}


def loop_play():
    # Two small triangles pointing away from each other.
    p = set()
    for x in range(1, 7):
        p |= {(x, y) for y in range(3, 13) if abs(y - 7.5) <= x * 0.8}
    for x in range(9, 15):
        p |= {(x, y) for y in range(3, 13) if abs(y - 7.5) <= (15 - x) * 0.8}
    return p


def stop():
    return {(x, y) for x in range(4, 12) for y in range(4, 12)}


def close():
    p = set()
    for d in range(4, 12):
        for t in (0, 1):
            p |= {(d + t, d), (15 - d - t, d)}
    return p


def printer():
    # A printer's body with a sheet coming out on top.
    body = {(x, y) for x in range(1, 15) for y in range(7, 12)}
    body |= {(x, 6) for x in range(2, 14)}
    sheet = {(x, y) for x in (4, 11) for y in range(1, 7)} | {(x, 1) for x in range(4, 12)}
    tray = {(x, 12) for x in range(3, 13)} | {(x, 13) for x in range(3, 13)}
    return (body | sheet | tray) - {(x, 9) for x in range(4, 12)}


def printer_setup():
    # The printer, smaller, with a gear's cross beside it.
    p = {(x, y) for x in range(1, 10) for y in range(8, 13)} | {(x, y) for x in (3, 7) for y in range(4, 8)}
    p |= {(x, 4) for x in range(3, 8)}
    p |= {(x, y) for x in range(11, 14) for y in range(2, 9) if x == 12 or y == 5}
    p |= {(x, y) for x in (10, 14) for y in (3, 7)}
    return p


def move():
    # A cross with an arrow head at each end (the accommodate window's move mode).
    p = {(7, y) for y in range(1, 15)} | {(x, 7) for x in range(1, 15)}
    for d in (1, 2):
        p |= {(7 - d, 1 + d), (7 + d, 1 + d), (7 - d, 14 - d), (7 + d, 14 - d)}
        p |= {(1 + d, 7 - d), (1 + d, 7 + d), (14 - d, 7 - d), (14 - d, 7 + d)}
    return p


def select_box():
    # A dotted square: the crop area.
    edge = range(2, 14)
    return {(x, y) for x in edge for y in (2, 13) if x % 2 == 0} | {(x, y) for y in edge for x in (2, 13) if y % 2 == 0}


def zoom():
    # A magnifying glass: a ring with a handle.
    p = {(x, y) for x in range(16) for y in range(16) if 9 <= (x - 6) ** 2 + (y - 6) ** 2 <= 20}
    return p | {(9 + d + t, 9 + d) for d in range(6) for t in (0, 1) if 9 + d + t < 16}


GLYPHS = [("PLAYGLYPH", play), ("LOOPPLAYGLYPH", loop_play), ("STOPGLYPH", stop), ("CLOSEGLYPH", close),
          ("PRINTGLYPH", printer), ("PRINTERSETUPGLYPH", printer_setup),
          ("MOVEGLYPH", move), ("SELECTGLYPH", select_box), ("ZOOMGLYPH", zoom)]


def bmp_file(points):
    # One bit per pixel, ground 1 and ink 0: the system draws monochrome glyphs embossed
    # when their button is disabled.
    row_size = (SIZE + 31) // 32 * 4
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        bits = 0
        for x in range(SIZE):
            if (x, y) not in points or (x, y) == (0, SIZE - 1):
                bits |= 1 << (row_size * 8 - 1 - x)
        rows.append(bits.to_bytes(row_size, "big"))
    pixels = b"".join(rows)
    palette = bytes((INK[2], INK[1], INK[0], 0, GROUND[2], GROUND[1], GROUND[0], 0))
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 1, 0, len(pixels), 0, 0, 2, 0) + palette
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rc = []
    for name, make in GLYPHS:
        path = os.path.join(out, name.lower() + ".bmp")
        with open(path, "wb") as f:
            f.write(bmp_file(make()))
        rc.append('%s BITMAP "%s"\n' % (name, path))
    with open(os.path.join(out, "Glyphs.rc"), "w") as f:
        f.writelines(rc)


main()
