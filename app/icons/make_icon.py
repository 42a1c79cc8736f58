#!/usr/bin/env python3
"""Draws the application icon: a survey boat pinging the seabed, designed as 32 x 32 pixels in 16
colours and written at any size.

Writes an RGBA PNG with the standard library only; SIZE is 32 unless given:
    python3 app/icons/make_icon.py app/icons/ostrelconv.png
    python3 app/icons/make_icon.py ostrelconv-48.png 48

At multiples of 32 every design pixel becomes a square of whole pixels, so the drawing stays
sharp. At other sizes each pixel takes the colours of the design pixels it covers, weighted by
the area covered, so edges blend instead of some pixels being dropped or doubled.
"""
import math
import struct
import sys
import zlib

SIZE = 32

# Index 0 is fully transparent (the corners outside the rounded tile).
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (27, 42, 73),     # 1 outline
    (214, 234, 248),  # 2 sky
    (111, 168, 220),  # 3 shallow water
    (47, 111, 179),   # 4 water
    (31, 78, 133),    # 5 deep water
    (255, 255, 255),  # 6 cabin
    (192, 57, 43),    # 7 hull
    (244, 208, 63),   # 8 sounding beam
    (142, 110, 59),   # 9 seabed
    (201, 166, 107),  # 10 sand
    (127, 140, 141),  # 11 mast
    (236, 112, 99),   # 12 hull highlight
    (253, 235, 160),  # 13 beam glow
    (90, 70, 38),     # 14 seabed shadow
    (60, 140, 200),   # 15 wave crest
]

WATERLINE = 13
BOAT_CENTRE = 15.5


def inside_tile(x, y):
    """A square with corners rounded to a radius of 6 pixels."""
    radius = 6
    cx = min(max(x + 0.5, radius), SIZE - radius)
    cy = min(max(y + 0.5, radius), SIZE - radius)
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius


def seabed_top(x):
    return 26 + 1.5 * math.sin((x + 2) / 4.0)


def in_beam(x, y):
    """The sounding fan below the hull, widening towards the seabed."""
    depth = y - (WATERLINE + 1)
    return depth >= 0 and abs(x + 0.5 - BOAT_CENTRE) <= 1 + depth * 0.45


def boat(x, y):
    """Colour index of the boat at (x, y), or None where there is no boat."""
    if 10 <= y <= 12:  # hull, narrowing towards the keel
        inset = y - 10
        left, right = 6 + inset, 25 - inset
        if left <= x <= right:
            if x in (left, right) or y == 12:
                return 1
            return 12 if y == 10 else 7
    if 6 <= y <= 9 and 12 <= x <= 19:  # cabin
        if x in (12, 19) or y == 6:
            return 1
        return 6 if (x - 13) % 3 != 2 or y != 8 else 4
    if 2 <= y <= 5 and x == 15:  # mast
        return 11
    return None


def pixel(x, y):
    if not inside_tile(x, y):
        return 0
    on_boat = boat(x, y)
    if on_boat is not None:
        return on_boat
    if y < WATERLINE:
        return 2
    if y == WATERLINE:
        return 15 if x % 4 < 2 else 3
    if y >= seabed_top(x):
        return 14 if y >= seabed_top(x) + 3 else (10 if y < seabed_top(x) + 1 else 9)
    if in_beam(x, y):
        ping = (y - WATERLINE) % 4
        return 13 if ping == 0 else 8
    return 3 if y < 17 else (4 if y < 22 else 5)


def axis_shares(index, size):
    """The design pixels that pixel `index` of a row (or column) of `size` pixels covers, each with
    the share of its width covered."""
    start, end = index * SIZE / size, (index + 1) * SIZE / size
    shares = []
    for design in range(int(start), math.ceil(end)):
        covered = min(end, design + 1) - max(start, design)
        if covered > 0:
            shares.append((design, covered))
    return shares


def scaled_pixel(design, x_shares, y_shares):
    """RGBA of one pixel from the design pixels it covers. Colours are weighted by their opacity
    too, so the transparent corners do not darken the tile's edge."""
    red = green = blue = alpha = area = 0.0
    for y, y_share in y_shares:
        for x, x_share in x_shares:
            weight = x_share * y_share
            index = design[y][x]
            opacity = 0.0 if index == 0 else 1.0
            r, g, b = PALETTE[index]
            red += r * weight * opacity
            green += g * weight * opacity
            blue += b * weight * opacity
            alpha += weight * opacity
            area += weight
    if alpha == 0:
        return (0, 0, 0, 0)
    return (round(red / alpha), round(green / alpha), round(blue / alpha), round(255 * alpha / area))


def rgba_rows(size):
    design = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    shares = [axis_shares(i, size) for i in range(size)]
    return [[scaled_pixel(design, shares[x], shares[y]) for x in range(size)] for y in range(size)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(size):
    rows = b"".join(b"\x00" + b"".join(bytes(rgba) for rgba in row) for row in rgba_rows(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        sys.exit("usage: make_icon.py OUTPUT.png [SIZE]")
    size = int(sys.argv[2]) if len(sys.argv) == 3 else SIZE
    with open(sys.argv[1], "wb") as out:
        out.write(png_bytes(size))
