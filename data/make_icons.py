#!/usr/bin/env python3
"""Writes the game's icon: a green Zorede gem seen from the front, as the board shows it.

The outline is the piece model's own profile (RINGS and CHAMFER of resources/make_zorede.py):
an octagonal table, two rings of bevels around it. Each facet is one flat colour, lit as the
game lights its pieces: ambient light plus the main light from the lower left and in front,
and a small white highlight where that light glances off toward the viewer (the lower-left
bevel, as on the board). The SVG and the PNGs are drawn from the same facets, so they agree.

Standard library only. Writes, beside this script:
  tarnel.svg (scalable) and tarnel-48.png, tarnel-128.png, tarnel-256.png (RGBA).

Run: python3 data/make_icons.py
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "resources"))
from make_zorede import CHAMFER, RINGS  # noqa: E402  (the piece model's profile)

SIZES = (48, 128, 256)
# The gem's half width (the girdle) as a share of the icon's side; the rest is a clear margin.
EXTENT = 0.45
# The board's green piece, and how the game's lights shade it (ambient from the light model
# and both lights; the main light's direction as it falls on a piece, viewer looking down -z).
BASE = (0.0, 0.75, 0.0)
AMBIENT = 0.45
LIGHT = (-0.765, -0.577, 0.29)
SPECULAR = 0.75
SHININESS = 32
SUPERSAMPLE = 4  # samples per pixel along each axis

# The octagon's sides as gauges: a point p lies on side j of the octagon of half width s when
# dot(p, d_j) / a_j == s and side j gives the largest such value. Sides run counter-clockwise
# from the right-hand one.
_DIAG = 1 / math.sqrt(2)
SIDES = [((1, 0), 1.0), ((_DIAG, _DIAG), (1 + CHAMFER) * _DIAG), ((0, 1), 1.0),
         ((-_DIAG, _DIAG), (1 + CHAMFER) * _DIAG), ((-1, 0), 1.0),
         ((-_DIAG, -_DIAG), (1 + CHAMFER) * _DIAG), ((0, -1), 1.0),
         ((_DIAG, -_DIAG), (1 + CHAMFER) * _DIAG)]


def front_rings():
    """(half width, height toward the viewer) of the rings the viewer sees, table first. The
    girdle is edge-on and the back is hidden."""
    return [(s, -z) for s, z in RINGS if z < 0]


def octagon(s):
    """Corners of the octagon of half width s, counter-clockwise (y up), corner j between
    sides j and j + 1."""
    c = CHAMFER * s
    return [(s, c), (c, s), (-c, s), (-s, c), (-s, -c), (-c, -s), (c, -s), (s, -c)]


def normalise(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v)


def shade(normal):
    light = normalise(LIGHT)
    diffuse = max(0.0, sum(a * b for a, b in zip(normal, light)))
    half = normalise((light[0], light[1], light[2] + 1.0))
    spec = SPECULAR * max(0.0, sum(a * b for a, b in zip(normal, half))) ** SHININESS
    return tuple(min(1.0, b * (AMBIENT + diffuse) + spec) for b in BASE)


def facets():
    """Every visible facet as (corners in gem units, y up; colour as RGB 0..1), and a lookup
    that finds the facet under a point."""
    rings = front_rings()
    out = [(octagon(rings[0][0]), shade((0.0, 0.0, 1.0)))]
    colours = {}
    for k, ((s0, h0), (s1, h1)) in enumerate(zip(rings, rings[1:])):
        inner, outer = octagon(s0), octagon(s1)
        for j, ((dx, dy), a) in enumerate(SIDES):
            # The height falls linearly across the band, outward along the side's normal.
            g = (h0 - h1) / ((s1 - s0) * a)
            colour = shade(normalise((dx * g, dy * g, 1.0)))
            colours[(k, j)] = colour
            i0, i1 = (j - 1) % 8, j
            out.append(([inner[i0], outer[i0], outer[i1], inner[i1]], colour))

    def lookup(x, y):
        side, gauge = max(((j, (x * d[0] + y * d[1]) / a) for j, (d, a) in enumerate(SIDES)),
                          key=lambda t: t[1])
        if gauge <= rings[0][0]:
            return out[0][1]
        for k in range(len(rings) - 1):
            if gauge <= rings[k + 1][0]:
                return colours[(k, side)]
        return None

    return out, lookup


def hex_colour(c):
    return "#%02x%02x%02x" % tuple(round(v * 255) for v in c)


def svg(faces):
    view = 256
    scale = EXTENT * view

    def point(p):
        return "%.2f,%.2f" % (view / 2 + p[0] * scale, view / 2 - p[1] * scale)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (view, view, view, view),
             "  <title>Tarnel</title>"]
    for corners, colour in faces:
        # A stroke of the facet's own colour closes the hairline seams between facets.
        lines.append('  <polygon points="%s" fill="%s" stroke="%s" stroke-width="0.5" '
                     'stroke-linejoin="round"/>'
                     % (" ".join(point(p) for p in corners), hex_colour(colour), hex_colour(colour)))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def raster(lookup, size):
    """RGBA rows, each sample taking the colour of the facet under it; the edge is smoothed by
    the share of samples that fall on the gem."""
    n = SUPERSAMPLE
    scale = EXTENT * size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(n):
                y = (size / 2 - (py + (sy + 0.5) / n)) / scale
                for sx in range(n):
                    x = (px + (sx + 0.5) / n - size / 2) / scale
                    c = lookup(x, y)
                    if c is not None:
                        hits += 1
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
            if hits:
                row += bytes(round(v / hits * 255) for v in acc)
                row.append(round(hits * 255 / (n * n)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(path, rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    faces, lookup = facets()
    path = os.path.join(HERE, "tarnel.svg")
    with open(path, "w", newline="\n") as f:
        f.write(svg(faces))
    print("%s: %d facets" % (path, len(faces)))
    for size in SIZES:
        path = os.path.join(HERE, "tarnel-%d.png" % size)
        png(path, raster(lookup, size), size)
        print("%s: %d x %d" % (path, size, size))
