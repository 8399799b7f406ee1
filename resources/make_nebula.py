#!/usr/bin/env python3
"""Writes Nebula.png, the game's background: a soft, dark nebula of 1920 x 1200 with a few
faint stars, dark enough that the pieces stay easy to read in front of it.

Standard library only (no numpy): the clouds are fractal value noise worked out at a quarter
of the size, then smoothly enlarged; a fixed seed makes the same picture every time.

Run: python3 resources/make_nebula.py  (writes resources/Nebula.png beside this script)
"""
import math
import os
import random
import struct
import zlib

WIDTH, HEIGHT = 1920, 1200
SCALE = 4
LW, LH = WIDTH // SCALE + 1, HEIGHT // SCALE + 1
SEED = 20240611


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(rng, cells_x, cells_y):
    """One octave over the low-resolution grid: random values on a lattice, smoothly mixed."""
    lattice = [[rng.random() for _ in range(cells_x + 2)] for _ in range(cells_y + 2)]
    xs = []
    for x in range(LW):
        fx = x * cells_x / LW
        ix = int(fx)
        xs.append((ix, smooth(fx - ix)))
    out = []
    for y in range(LH):
        fy = y * cells_y / LH
        iy = int(fy)
        ty = smooth(fy - iy)
        r0, r1 = lattice[iy], lattice[iy + 1]
        row = []
        for ix, tx in xs:
            a = r0[ix] + (r0[ix + 1] - r0[ix]) * tx
            b = r1[ix] + (r1[ix + 1] - r1[ix]) * tx
            row.append(a + (b - a) * ty)
        out.append(row)
    return out


def fbm(rng, base, octaves, gain=0.5):
    total = [[0.0] * LW for _ in range(LH)]
    amp, norm = 1.0, 0.0
    for k in range(octaves):
        cells = base * (2 ** k)
        layer = value_noise(rng, int(cells * 1.6), cells)
        for y in range(LH):
            t, l = total[y], layer[y]
            for x in range(LW):
                t[x] += amp * l[x]
        norm += amp
        amp *= gain
    return [[v / norm for v in row] for row in total]


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


class Noise:
    """Fractal value noise that can be sampled anywhere (for warped lookups)."""

    def __init__(self, rng, size=64):
        self.size = size
        self.table = [[rng.random() for _ in range(size)] for _ in range(size)]

    def at(self, x, y):
        n = self.size
        ix, iy = int(math.floor(x)), int(math.floor(y))
        tx, ty = smooth(x - ix), smooth(y - iy)
        r0, r1 = self.table[iy % n], self.table[(iy + 1) % n]
        x0, x1 = ix % n, (ix + 1) % n
        a = r0[x0] + (r0[x1] - r0[x0]) * tx
        b = r1[x0] + (r1[x1] - r1[x0]) * tx
        return a + (b - a) * ty

    def fbm(self, x, y, octaves):
        total, amp, norm = 0.0, 1.0, 0.0
        for k in range(octaves):
            # Each octave turned and shifted, so the lattices do not line up.
            c, s = math.cos(0.7 * k), math.sin(0.7 * k)
            total += amp * self.at(x * c - y * s + 17.3 * k, x * s + y * c + 5.1 * k)
            norm += amp
            x, y = x * 2.03, y * 2.03
            amp *= 0.5
        return total / norm


def colour_field(rng):
    warp_x, warp_y = fbm(rng, 2, 4), fbm(rng, 2, 4)
    veils = fbm(rng, 3, 5)
    hue = fbm(rng, 1, 3)
    clouds = Noise(rng)
    deep = (5.0, 6.0, 16.0)       # the space between the clouds
    violet = (70.0, 34.0, 98.0)
    teal = (22.0, 74.0, 96.0)
    rose = (118.0, 48.0, 88.0)
    channels = [[[0.0] * LW for _ in range(LH)] for _ in range(3)]
    for y in range(LH):
        # A gentle fall-off towards the top and bottom edges.
        edge = 0.75 + 0.25 * math.sin(math.pi * y / (LH - 1))
        for x in range(LW):
            u, v = x / LH * 3.0, y / LH * 3.0
            wx, wy = warp_x[y][x] - 0.5, warp_y[y][x] - 0.5
            density = clouds.fbm(u + 2.2 * wx, v + 2.2 * wy, 6)
            # A band of denser cloud across the picture, from lower left to upper right.
            band = (y / LH - 0.5) + (x / LW - 0.5) * 0.55
            density += 0.16 * math.exp(-(band * band) / 0.045)
            d = clamp01((density - 0.36) * 2.3)
            cloud = smooth(d) * edge
            veil = smooth(clamp01((veils[y][x] - 0.45) * 3.0)) * 0.3
            h = clamp01((hue[y][x] - 0.3) * 2.5)
            glow = cloud * cloud * cloud
            for c in range(3):
                tint = violet[c] + (teal[c] - violet[c]) * h
                val = deep[c] + (tint - deep[c]) * (0.55 * cloud + veil) + rose[c] * 0.4 * glow
                channels[c][y][x] = val
    return channels


def enlarge(channel):
    """Bilinear enlargement of one low-resolution channel to the full size."""
    xs = []
    for x in range(WIDTH):
        fx = x / SCALE
        ix = min(int(fx), LW - 2)
        xs.append((ix, fx - ix))
    rows = [[r[ix] + (r[ix + 1] - r[ix]) * t for ix, t in xs] for r in channel]
    out = []
    for y in range(HEIGHT):
        fy = y / SCALE
        iy = min(int(fy), LH - 2)
        t = fy - iy
        a, b = rows[iy], rows[iy + 1]
        out.append([p + (q - p) * t for p, q in zip(a, b)])
    return out


def add_stars(rng, planes):
    for _ in range(1400):
        x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
        bright = rng.random() ** 3
        level = 25 + 150 * bright
        warm = rng.random()
        tint = (1.0, 0.92 + 0.08 * warm, 0.85 + 0.25 * (1 - warm))
        radius = 1 if bright > 0.6 else 0
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                px, py = x + dx, y + dy
                if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                    fall = 1.0 if dx == 0 and dy == 0 else 0.3
                    for c in range(3):
                        planes[c][py][px] += level * tint[c] * fall


def png(path, planes):
    # Ordered dithering keeps the dark gradients from banding.
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    raw = bytearray()
    prev = bytes(WIDTH * 3)
    r_, g_, b_ = planes
    for y in range(HEIGHT):
        dith = [(v + 0.5) / 16 - 0.5 for v in bayer[y % 4]]
        row = bytearray(WIDTH * 3)
        rr, gg, bb = r_[y], g_[y], b_[y]
        for x in range(WIDTH):
            d = dith[x % 4]
            row[3 * x] = max(0, min(255, int(rr[x] + d + 0.5)))
            row[3 * x + 1] = max(0, min(255, int(gg[x] + d + 0.5)))
            row[3 * x + 2] = max(0, min(255, int(bb[x] + d + 0.5)))
        # Filter "Up": each byte minus the one above it.
        raw.append(2)
        raw += bytes((a - b) & 255 for a, b in zip(row, prev))
        prev = bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    rng = random.Random(SEED)
    planes = [enlarge(c) for c in colour_field(rng)]
    add_stars(rng, planes)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Nebula.png")
    png(path, planes)
    print("%s: %d bytes" % (path, os.path.getsize(path)))
