#!/usr/bin/env python3
"""Surface detail of each terrain kind, drawn at content-build time from fixed seeds.

Writes a small tileable PNG per kind (assets/materials/ground_<kind>.png) and the material that uses
it (assets/materials/ground_<kind>.json). The pictures carry light and shade only around white, so
the terrain's own ground colour still tints them: sand ripples, grass tufts, wind-packed snow,
paving stones with dark joints, wet gravel with puddles. Running it again gives the same files.

    python3 tools/textures/make_terrain_textures.py
"""
import math
import os
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MATERIALS = os.path.join(HERE, "..", "..", "assets", "materials")
SIZE = 64  # pixels; tiled many times over the ground, so small is enough


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    with open(path, "wb") as f:
        f.write(encode_png(w, h, (bytes(v for px in row for v in px) for row in pixels), alpha=False))


class TileNoise:
    """Value noise whose lattice wraps, so every picture tiles without a seam."""

    def __init__(self, seed):
        rnd = random.Random(seed)
        self.v = [rnd.random() * 2 - 1 for _ in range(4096)]

    def lattice(self, i, j, cells):
        i, j = i % cells, j % cells
        return self.v[(i * 73 + j * 151) % 4096]

    def at(self, x, y, cells):
        i, j = math.floor(x), math.floor(y)
        fx, fy = x - i, y - j
        ux, uy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        l = lambda a, b: self.lattice(a, b, cells)
        a = l(i, j) + (l(i + 1, j) - l(i, j)) * ux
        b = l(i, j + 1) + (l(i + 1, j + 1) - l(i, j + 1)) * ux
        return a + (b - a) * uy

    def fractal(self, u, v, base_cells, octaves):
        s, w, total = 0.0, 0.5, 0.0
        cells = base_cells
        for _ in range(octaves):
            s += w * self.at(u * cells, v * cells, cells)
            total += w
            w *= 0.5
            cells *= 2
        return s / total


def clamp8(v):
    return int(max(0, min(255, round(v))))


def shade(tint, value):
    """`value` around 1.0 is the ground colour itself; the tint moves the hue a little."""
    return tuple(clamp8(255 * value * t) for t in tint)


def desert(u, v, n):
    ripple = math.sin(2 * math.pi * (u * 6 + 0.6 * n.fractal(u, v, 2, 2)))
    grain = n.fractal(u, v, 16, 2)
    return shade((1.0, 0.97, 0.9), 0.9 + 0.06 * ripple + 0.05 * grain)


def forest(u, v, n):
    tufts = n.fractal(u, v, 8, 3)
    blades = n.at(u * 32, v * 32, 32)
    dirt = 1.0 if n.fractal(u + 0.37, v, 4, 2) > 0.35 else 0.0
    if dirt:
        return shade((1.05, 0.92, 0.75), 0.82 + 0.05 * blades)
    return shade((0.95, 1.0, 0.9), 0.86 + 0.09 * tufts + 0.06 * blades)


def snow(u, v, n):
    drift = n.fractal(u, v, 4, 3)
    sparkle = 0.08 if n.at(u * 64, v * 64, 64) > 0.82 else 0.0
    return shade((0.97, 0.99, 1.0), 0.92 + 0.05 * drift + sparkle)


def town(u, v, n):
    # Paving stones: rows of 4 by 8, every other row shifted by half a stone.
    rows, cols = 8, 4
    r = int(v * rows)
    x = u * cols + (0.5 if r % 2 else 0.0)
    fx, fy = x - math.floor(x), v * rows - r
    joint = min(fx, 1 - fx) * 4 < 0.12 or min(fy, 1 - fy) < 0.1
    stone = n.lattice(int(math.floor(x)) % cols, r, 64) * 0.05
    if joint:
        return shade((0.9, 0.88, 0.86), 0.62)
    return shade((1.0, 0.98, 0.95), 0.9 + stone + 0.04 * n.fractal(u, v, 16, 2))


def port(u, v, n):
    gravel = n.at(u * 48, v * 48, 48)
    puddle = n.fractal(u, v, 3, 2)
    if puddle > 0.4:
        return shade((0.85, 0.92, 1.0), 0.7 + 0.04 * gravel)
    return shade((0.98, 0.96, 0.94), 0.84 + 0.1 * gravel + 0.04 * n.fractal(u, v, 8, 2))


KINDS = {
    "desert": (desert, 501, "wind ripples and grains in the sand"),
    "forest": (forest, 502, "grass tufts with patches of bare earth"),
    "snow": (snow, 503, "wind-packed drifts with glints of ice"),
    "town": (town, 504, "paving stones with dark joints"),
    "port": (port, 505, "wet gravel and puddles of the quay"),
}


def main():
    os.makedirs(MATERIALS, exist_ok=True)
    for kind, (draw, seed, what) in KINDS.items():
        n = TileNoise(seed)
        pixels = [[draw(x / SIZE, y / SIZE, n) for x in range(SIZE)] for y in range(SIZE)]
        write_png(os.path.join(MATERIALS, "ground_%s.png" % kind), pixels)
        doc = ("{\n \"comment\": \"The %s terrain's surface: %s, tinted by the terrain's ground colour. Made by "
               "tools/textures/make_terrain_textures.py.\",\n \"texture\": \"materials/ground_%s.png\",\n"
               " \"tiling\": [1, 1],\n \"lit\": true\n}\n") % (kind, what, kind)
        with open(os.path.join(MATERIALS, "ground_%s.json" % kind), "w") as f:
            f.write(doc)
        print("wrote materials/ground_%s.png and .json" % kind)


if __name__ == "__main__":
    main()
