#!/usr/bin/env python3
"""Draws the weapon-switch icons of the in-level panel: a rocket (switch to the launcher) and a
rifle (back to the rifle), light shapes on a dark rounded plate. Writes assets/sprites/hud/."""
import math
import struct
from pathlib import Path
import sys

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

W, H = 120, 90


def write_png(path, pixel):
    rows = (b"".join(struct.pack("BBBB", *pixel(x + 0.5, H - y - 0.5)) for x in range(W)) for y in range(H))
    Path(path).write_bytes(encode_png(W, H, rows, alpha=True))


def plate(x, y):
    r = 14
    cx, cy = min(max(x, r), W - r), min(max(y, r), H - r)
    return math.hypot(x - cx, y - cy) <= r


def in_rect(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def rocket(x, y):
    body = in_rect(x, y, 22, 40, 82, 50)
    cone = 82 <= x <= 100 and abs(y - 45) <= 5 * (100 - x) / 18
    fins = in_rect(x, y, 18, 32, 30, 58) and abs(y - 45) >= 5 - (x - 18) * 0.2
    flame = 8 <= x < 22 and abs(y - 45) <= (x - 8) * 0.3
    return body or cone or fins, flame


def rifle(x, y):
    barrel = in_rect(x, y, 40, 47, 106, 51)
    body = in_rect(x, y, 30, 40, 72, 50)
    scope = in_rect(x, y, 44, 53, 70, 59)
    stock = 12 <= x <= 32 and 34 + (32 - x) * 0.25 <= y <= 48
    grip = in_rect(x, y, 50, 28, 57, 40)
    return barrel or body or scope or stock or grip, False


def icon(shape):
    def pixel(x, y):
        if not plate(x, y):
            return (0, 0, 0, 0)
        solid, flame = shape(x, y)
        if solid:
            return (236, 240, 232, 255)
        if flame:
            return (255, 160, 40, 255)
        return (34, 44, 40, 210)
    return pixel


if __name__ == "__main__":
    out = Path(__file__).resolve().parents[2] / "assets" / "sprites" / "hud"
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "rocket_icon.png", icon(rocket))
    write_png(out / "rifle_icon.png", icon(rifle))
    print(out)
