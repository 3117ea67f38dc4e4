#!/usr/bin/env python3
"""Reads back what the Windows print test printed: the spooler's PDF printer must have made
exactly one PDF of one page, and the page rendered by pdftoppm must show every image pixel's
colour in the block where the test put it (PROBE_DIR/page.expect: resolution, the printer's
offset on the paper, the image rectangle in printer dots and the pixels as RRGGBB).
A missing pdftoppm fails: the printout is checked nowhere else.

Usage: CheckPrintedPDF.py PROBE_DIR PDF_DIR"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOLERANCE = 48  # per channel: the PDF may hold the image compressed


def fail(text):
    print("FAILED: " + text, file=sys.stderr)
    sys.exit(1)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        fail("pdftoppm wrote no 8-bit PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main():
    probe, pdf_dir = sys.argv[1], sys.argv[2]
    for tool in ("pdftoppm", "pdfinfo"):
        if not shutil.which(tool):
            fail(tool + " not found (Debian package poppler-utils): the printout cannot be checked")
    expect = os.path.join(probe, "page.expect")
    if not os.path.exists(expect):
        fail("no %s (did the Windows tests run?)" % expect)
    lines = open(expect).read().split("\n")
    dpi = [int(v) for v in lines[0].split()[1:]]
    offset = [int(v) for v in lines[1].split()[1:]]
    left, top, width, height = [int(v) for v in lines[2].split()[1:]]
    cols, rows = [int(v) for v in lines[3].split()[1:]]
    pixels = [[int(v, 16) for v in line.split()] for line in lines[4:4 + rows]]

    # The spooler writes the PDF after the job has left the program.
    pdfs = []
    for _ in range(600):
        pdfs = glob.glob(os.path.join(pdf_dir, "*.pdf"))
        if pdfs:
            time.sleep(0.5)  # done writing
            break
        time.sleep(0.1)
    if len(pdfs) != 1:
        fail("%d PDF files in %s, one expected" % (len(pdfs), pdf_dir))
    info = subprocess.run(["pdfinfo", pdfs[0]], capture_output=True, text=True).stdout
    pages = [l.split()[1] for l in info.splitlines() if l.startswith("Pages:")]
    if pages != ["1"]:
        fail("%s has %s pages, one expected" % (pdfs[0], pages))

    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["pdftoppm", "-rx", str(dpi[0]), "-ry", str(dpi[1]), "-singlefile", pdfs[0],
                        os.path.join(tmp, "page")], check=True)
        w, h, data = read_ppm(os.path.join(tmp, "page.ppm"))
    bad = 0
    for y in range(rows):
        for x in range(cols):
            # The middle of the pixel's block on the paper; a few dots around it.
            cx = offset[0] + left + (2 * x + 1) * width // (2 * cols)
            cy = offset[1] + top + (2 * y + 1) * height // (2 * rows)
            want = pixels[y][x]
            for dy in (-3, 0, 3):
                for dx in (-3, 0, 3):
                    px, py = cx + dx, cy + dy
                    if not (0 <= px < w and 0 <= py < h):
                        fail("block (%d, %d) lies off the %d x %d page" % (x, y, w, h))
                    r, g, b = data[3 * (py * w + px):3 * (py * w + px) + 3]
                    if max(abs(r - (want >> 16)), abs(g - (want >> 8 & 255)), abs(b - (want & 255))) > TOLERANCE:
                        bad += 1
                        if bad <= 5:
                            print("pixel (%d, %d) at (%d, %d): %02X%02X%02X, expected %06X" % (x, y, px, py, r, g, b, want))
    # Just outside the image the paper is white.
    for px, py in ((offset[0] + left - 6, offset[1] + top + height // 2), (offset[0] + left + width + 6, offset[1] + top + 2)):
        if 0 <= px < w and 0 <= py < h and min(data[3 * (py * w + px):3 * (py * w + px) + 3]) < 255 - TOLERANCE:
            bad += 1
            print("paper at (%d, %d) is not white" % (px, py))
    if bad:
        fail("%s does not show the printed image where it lies" % pdfs[0])
    print("ok: %s (%d x %d dots, the image at %d, %d)" % (pdfs[0], w, h, left, top))


main()
