#!/usr/bin/env python3
"""Checks one kill trial: every stroke the app logged as kept must be in the painting.

kill_check.py LOG PAINTING.png THUMBNAIL.png
Prints "finished N lost M temporaries T thumbnail_behind B" and exits 1 when anything is wrong.
The painting is read without a PNG library: its rows use the Sub filter (or none), so a pixel's
alpha is the sum of the alpha bytes to its left in its row, modulo 256.
"""
import os
import re
import struct
import sys
import zlib

STROKE = re.compile(r"^log: canvas: stroke (\d+) kept, (-?\d+),(-?\d+) to (-?\d+),(-?\d+)$")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, idat, width, height = 8, [], 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise ValueError(path + ": not 8-bit RGBA")
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4 + 1
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    for y, row in enumerate(rows):
        if row[0] not in (0, 1):
            raise ValueError(f"{path}: row {y} uses filter {row[0]}, only None and Sub are read")
    return width, height, rows


def alpha(png, x, y):
    width, height, rows = png
    if not (0 <= x < width and 0 <= y < height):
        return 0
    row = rows[y]
    if row[0] == 0:
        return row[1 + 4 * x + 3]
    return sum(row[4:4 * x + 5:4]) & 255


def main():
    log, painting, thumbnail = sys.argv[1:4]
    strokes = []
    for line in open(log, errors="replace"):
        m = STROKE.match(line.rstrip("\n"))
        if m:
            strokes.append(tuple(int(v) for v in m.groups()))
    folder = os.path.dirname(painting)
    temporaries = sum(".tmp-" in name for name in os.listdir(folder)) if os.path.isdir(folder) else 0
    lost = []
    if strokes:
        png = read_png(painting) if os.path.exists(painting) else None
        for n, x0, y0, x1, y1 in strokes:
            # Paint stops at the outline's lines, so a kept stroke may miss its path where it runs
            # along a line, never its width around it. Strokes (rows 76 page pixels apart) are far
            # enough apart not to reach each other's bands.
            samples = [(round(x0 + (x1 - x0) * k / 8), round(y0 + (y1 - y0) * k / 8) + dy)
                       for k in range(9) for dy in range(-24, 25, 4)]
            if png is None or not any(alpha(png, x, y) > 0 for x, y in samples):
                lost.append(n)
    behind = (os.path.exists(painting) and
              (not os.path.exists(thumbnail) or os.path.getmtime(thumbnail) < os.path.getmtime(painting)))
    print(f"finished {len(strokes)} lost {len(lost)} temporaries {temporaries} "
          f"thumbnail_behind {int(behind)}" + (f" lost_strokes {lost}" if lost else ""))
    return 1 if lost or temporaries or behind else 0


if __name__ == "__main__":
    sys.exit(main())
