#!/usr/bin/env python3
"""Draws the aim mark: four thin strokes with a gap in the middle and a centre dot, white on
transparent, so the gun's on-target tint colours it. Writes assets/sprites/crosshair.png."""
import struct
from pathlib import Path
import sys

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

SIZE = 64
C = SIZE / 2 - 0.5


def alpha(x, y):
    dx, dy = abs(x - C), abs(y - C)
    if dx * dx + dy * dy <= 2.2 ** 2:
        return 255  # centre dot
    on_h = dy <= 1.0 and 8 <= dx <= 30
    on_v = dx <= 1.0 and 8 <= dy <= 30
    return 235 if on_h or on_v else 0


def png(path):
    rows = (b"".join(struct.pack("BBBB", 255, 255, 255, alpha(x, y)) for x in range(SIZE)) for y in range(SIZE))
    Path(path).write_bytes(encode_png(SIZE, SIZE, rows, alpha=True))


if __name__ == "__main__":
    out = Path(__file__).resolve().parents[2] / "assets" / "sprites" / "crosshair.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    png(out)
    print(out)
