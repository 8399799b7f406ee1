#!/usr/bin/env python3
"""Writes Zorede.dxf, the game's piece model: a bevelled octagonal tile, a closed solid of
46 3DFACE quads in the small DXF subset the game reads (LF line ends, every coordinate with a
decimal point).

The game looks at it through glOrtho(0, w, 0, h, 500, -500): greater z lies farther away, so
the front of the tile is at negative z. A face is drawn (not culled) when it is
counter-clockwise on screen, that is when its corners run clockwise around its outward
normal; the reader's normal (v1 - v0) x (v2 - v0) then points into the tile, towards +z for
the faces the viewer sees, which is where the game's lights are. Every face is wound that way.

Run: python3 resources/make_zorede.py  (writes resources/Zorede.dxf beside this script)
"""
import math
import os

# Rings of the profile, front to back: (half width, z). The outer ring is the girdle.
RINGS = [(0.52, -0.42), (0.80, -0.32), (1.00, -0.152), (1.00, 0.152), (0.80, 0.32), (0.52, 0.42)]
# An octagon: a square with chamfered corners; CHAMFER is where the cut starts on each side.
CHAMFER = 0.58


def octagon(s, z):
    c = CHAMFER * s
    pts = [(s, -c), (s, c), (c, s), (-c, s), (-s, c), (-s, -c), (-c, -s), (c, -s)]
    return [(x, y, z) for x, y in pts]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def wound(quad):
    """The quad with its corners clockwise around its outward normal (the solid is convex
    around the origin), so that the normal from the corner order points inwards."""
    n = cross(sub(quad[1], quad[0]), sub(quad[2], quad[0]))
    centre = tuple(sum(p[i] for p in quad) / 4 for i in range(3))
    return quad if dot(n, centre) < 0 else list(reversed(quad))


def faces():
    rings = [octagon(s, z) for s, z in RINGS]
    out = []
    for front, back in zip(rings, rings[1:]):
        for i in range(8):
            j = (i + 1) % 8
            out.append(wound([front[i], front[j], back[j], back[i]]))
    # The two tables, each an octagon cut into three quads. The front table comes last: its
    # normal is the one OpenGL keeps after the model, and the flat shapes and selection frames
    # drawn next (which have no normals of their own) are then lit from the front.
    for p in (rings[-1], rings[0]):
        for quad in ([p[0], p[1], p[2], p[3]], [p[0], p[3], p[4], p[7]], [p[4], p[5], p[6], p[7]]):
            out.append(wound(quad))
    return out


def check(quads):
    for q in quads:
        n = cross(sub(q[1], q[0]), sub(q[2], q[0]))
        length = math.sqrt(dot(n, n))
        assert length > 1e-9, "degenerate face"
        # Flat: the fourth corner lies in the plane of the first three.
        assert abs(dot(n, sub(q[3], q[0]))) / length < 1e-9, "face is not flat"


def dxf(quads):
    lines = ["0", "SECTION", "2", "ENTITIES"]
    for q in quads:
        lines += ["0", "3DFACE", "8", "PIECE"]
        for corner, p in enumerate(q):
            for axis, value in enumerate(p):
                lines += [str(10 * (axis + 1) + corner), "%.6f" % value]
    lines += ["0", "ENDSEC", "0", "EOF"]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    quads = faces()
    check(quads)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Zorede.dxf")
    with open(path, "w", newline="\n") as f:
        f.write(dxf(quads))
    print("%s: %d faces" % (path, len(quads)))
