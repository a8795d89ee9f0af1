#!/usr/bin/env python3
"""Draws the aim mark: four thin strokes with a gap in the middle and a centre dot, white on
transparent, so the gun's on-target tint colours it. Writes assets/sprites/crosshair.png."""
import struct
import zlib
from pathlib import Path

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
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + b"".join(struct.pack("BBBB", 255, 255, 255, alpha(x, y)) for x in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


if __name__ == "__main__":
    out = Path(__file__).resolve().parents[2] / "assets" / "sprites" / "crosshair.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    png(out)
    print(out)
