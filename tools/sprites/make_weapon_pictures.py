#!/usr/bin/env python3
"""Draws the weapon store's picture of each weapon from the weapon's own model: the primitive parts
of its "body" in templates/player.json, seen from the right side (orthographic, lit from above and
in front), outlined in black. What the store shows is therefore the gun the player holds.
Writes assets/sprites/weapons/weapon_N.png (the store's weapon numbers)."""
import json
import math
import struct
from pathlib import Path
import sys

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
PLAYER = ROOT / "assets" / "templates" / "player.json"
OUT = ROOT / "assets" / "sprites" / "weapons"
STORE = {1: "sniper_rifle", 2: "semi_auto_rifle", 3: "hunting_rifle", 4: "machine_gun"}
W, H = 560, 120
MARGIN = 14
LIGHT = (0.45, 0.75, 0.5)  # towards the light; +x faces the viewer
AMBIENT, DIFFUSE, SHINE = 0.55, 0.85, 0.35
LIFT = 1.35  # the models' dark steels and woods read on the store's dark panel


# ---- small vector and rotation helpers (the engine's Euler order: roll Z, pitch X, yaw Y) ----

def norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def transpose(m):
    return [list(r) for r in zip(*m)]


def euler(deg):
    x, y, z = (math.radians(d) for d in deg)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return matmul(ry, matmul(rx, rz))


IDENTITY = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]


# ---- the model: every primitive with its place in the weapon's space ----

def parts_of(entry, rot=IDENTITY, at=(0.0, 0.0, 0.0)):
    local = euler(entry.get("rotation", (0, 0, 0)))
    pos = apply(rot, entry.get("position", (0, 0, 0)))
    here_rot = matmul(rot, local)
    here = tuple(a + b for a, b in zip(at, pos))
    out = []
    for c in entry.get("components", []):
        if c.get("type") == "MeshRenderer" and isinstance(c.get("primitive"), dict):
            out.append((c["primitive"], here_rot, here, c.get("color", [0.5, 0.5, 0.5])[:3]))
    for child in entry.get("children", []):
        out += parts_of(child, here_rot, here)
    return out


def weapon_parts(doc, name):
    weapons = doc["children"][0]["children"][1]["children"][0]["children"]
    for w in weapons:
        if w["name"] == name:
            body = next(c for c in w["children"] if c["name"] == "body")
            return parts_of(body)
    raise SystemExit("no weapon '%s' in %s" % (name, PLAYER))


def hit(prim, o, d):
    """Nearest entry of the ray o + t d into the primitive (its own space): (t, normal) or None."""
    shape = prim["shape"]
    if shape == "box":
        half = [s / 2 for s in prim.get("size", [1, 1, 1])]
        t0, t1, n0 = -1e9, 1e9, None
        for i in range(3):
            if abs(d[i]) < 1e-12:
                if abs(o[i]) > half[i]:
                    return None
                continue
            a, b = (-half[i] - o[i]) / d[i], (half[i] - o[i]) / d[i]
            sign = -1.0 if a < b else 1.0
            a, b = min(a, b), max(a, b)
            if a > t0:
                t0, n0 = a, tuple(sign if k == i else 0.0 for k in range(3))
            t1 = min(t1, b)
        return (t0, n0) if t0 <= t1 and n0 else None
    if shape == "sphere":
        r = prim.get("radius", 0.5)
        b, c = dot(o, d), dot(o, o) - r * r
        disc = b * b - c
        if disc < 0:
            return None
        t = -b - math.sqrt(disc)
        p = tuple(oi + t * di for oi, di in zip(o, d))
        return t, norm(p)
    if shape in ("cylinder", "capsule"):
        r, h = prim.get("radius", 0.5), prim.get("height", 2.0)
        a = d[0] ** 2 + d[2] ** 2
        best = None
        if a > 1e-12:
            b = o[0] * d[0] + o[2] * d[2]
            c = o[0] ** 2 + o[2] ** 2 - r * r
            disc = b * b - a * c
            if disc >= 0:
                t = (-b - math.sqrt(disc)) / a
                y = o[1] + t * d[1]
                if abs(y) <= h / 2:
                    best = (t, norm((o[0] + t * d[0], 0.0, o[2] + t * d[2])))
        if abs(d[1]) > 1e-12:
            for cap in (-h / 2, h / 2):
                t = (cap - o[1]) / d[1]
                x, z = o[0] + t * d[0], o[2] + t * d[2]
                if x * x + z * z <= r * r and (best is None or t < best[0]):
                    best = (t, (0.0, 1.0 if cap > 0 else -1.0, 0.0))
        return best
    return None


def corners(prim):
    """The corners of the primitive's bounding box, in its own space."""
    shape = prim["shape"]
    if shape == "box":
        half = [c / 2 for c in prim.get("size", [1, 1, 1])]
    elif shape == "sphere":
        half = [prim.get("radius", 0.5)] * 3
    else:
        r = prim.get("radius", 0.5)
        half = [r, prim.get("height", 2.0) / 2, r]
    return [(sx * half[0], sy * half[1], sz * half[2]) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def render(parts):
    # Side view: screen x along the barrel (+z), screen y up (+y); the eye looks along -x.
    zs, ys = [], []
    for prim, rot, at, _ in parts:
        for corner in corners(prim):
            p = apply(rot, corner)
            zs.append(at[2] + p[2])
            ys.append(at[1] + p[1])
    scale = min((W - 2 * MARGIN) / (max(zs) - min(zs)), (H - 2 * MARGIN - 10) / (max(ys) - min(ys)))
    cz, cy = (max(zs) + min(zs)) / 2, (max(ys) + min(ys)) / 2
    light = norm(LIGHT)
    half = norm((light[0] + 1.0, light[1], light[2]))
    pixels = [[None] * W for _ in range(H)]
    cover = [[False] * W for _ in range(H)]
    for py in range(H):
        for px in range(W):
            z = cz + (px + 0.5 - W / 2) / scale
            y = cy + (H / 2 - py - 0.5) / scale + 5 / scale
            origin, ray = (1.0, y, z), (-1.0, 0.0, 0.0)
            nearest = None
            for prim, rot, at, color in parts:
                inv = transpose(rot)
                o = apply(inv, tuple(a - b for a, b in zip(origin, at)))
                found = hit(prim, o, apply(inv, ray))
                if found and (nearest is None or found[0] < nearest[0]):
                    nearest = (found[0], apply(rot, found[1]), color)
            if nearest:
                _, n, color = nearest
                # Flat faces get a top-to-bottom falloff, so the parts read as solid.
                falloff = 0.78 + 0.4 * (1.0 - py / H)
                lit = (AMBIENT + DIFFUSE * max(0.0, dot(n, light))) * falloff
                shine = SHINE * max(0.0, dot(n, half)) ** 24
                pixels[py][px] = tuple(min(255, int(255 * (c * LIFT * lit + shine))) for c in color) + (255,)
                cover[py][px] = True
    # A dark rim keeps the outline crisp on any panel.
    out = []
    for py in range(H):
        row = []
        for px in range(W):
            if pixels[py][px]:
                row.append(pixels[py][px])
                continue
            rim = any(cover[qy][qx] for qy in range(max(0, py - 1), min(H, py + 2))
                      for qx in range(max(0, px - 1), min(W, px + 2)))
            row.append((8, 9, 8, 220) if rim else (0, 0, 0, 0))
        out.append(row)
    return out


def write_png(path, rows):
    path.write_bytes(encode_png(W, H, (b"".join(struct.pack("BBBB", *p) for p in row) for row in rows), alpha=True))


def main():
    doc = json.loads(PLAYER.read_text())
    OUT.mkdir(parents=True, exist_ok=True)
    for number, name in STORE.items():
        path = OUT / ("weapon_%d.png" % number)
        write_png(path, render(weapon_parts(doc, name)))
        print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    main()
