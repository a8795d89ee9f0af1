#!/usr/bin/env python3
"""Draws the flare shown at the bottom of the scope for the moment a rifle fires: a white-hot core
where the muzzle sits below the view, yellow rays fanning up and out, fading to nothing at the
edges. Writes assets/sprites/player/shot_flash.png."""
import math
import struct
from pathlib import Path
import sys

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

W, H = 300, 200
ORIGIN = (W / 2, 12)  # the muzzle, just below the view
RAYS = 7


def write_png(path, pixel):
    rows = (b"".join(struct.pack("BBBB", *pixel(x + 0.5, H - y - 0.5)) for x in range(W)) for y in range(H))
    Path(path).write_bytes(encode_png(W, H, rows, alpha=True))


def flare(x, y):
    dx, dy = (x - ORIGIN[0]) / (W / 2), (y - ORIGIN[1]) / H
    r = math.hypot(dx, dy * 1.3)
    angle = math.atan2(dy, dx)  # 0 to pi across the upper half
    core = math.exp(-(r / 0.3) ** 2)
    rays = max(0.0, math.cos(RAYS * (angle - math.pi / 2))) ** 8 * math.exp(-r * 1.6) * (1 if dy > 0 else 0)
    glow = 0.7 * math.exp(-(r / 0.6) ** 2)
    # Nothing reaches the picture's edges, so its frame never shows.
    edge = min(x, W - x, H - y) / 18.0
    a = min(1.0, core + rays + glow) * min(1.0, max(0.0, edge))
    heat = min(1.0, core * 1.6 + rays * 0.4)  # white in the core, yellow to orange outwards
    rgb = (255, int(180 + 75 * heat), int(60 + 190 * heat))
    return rgb + (int(255 * a),)


def main():
    out = Path(__file__).resolve().parents[2] / "assets" / "sprites" / "player" / "shot_flash.png"
    write_png(out, flare)
    print("wrote", out)


if __name__ == "__main__":
    main()
