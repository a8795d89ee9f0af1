#!/usr/bin/env python3
"""Writes the level content: the three terrain variants, the prop templates and the level layouts.

    python3 assets/levels/make_levels.py            # rewrites assets/levels/*.json

Everything is derived from fixed seeds, so running it again gives the same files. The terrain is
one height grid per variant; the same grid feeds the drawn mesh, the physics height field and the
walkable surface, so what the player sees is what bullets hit and what soldiers stand on.

The layouts are checked while they are made: every enemy start point, patrol point and attack spot
must be on gentle ground, out of the water, clear of scenery, and a soldier standing there must be
visible from the player's eye over the terrain and the scenery. A layout that cannot be made so
stops the script with a message instead of writing a level nobody can win.
"""
import json
import math
import os
import random
import sys

import ride_levels

HERE = os.path.dirname(os.path.abspath(__file__))

# ---- terrain grid ---------------------------------------------------------------------------------
SIZE = 700.0          # metres across x and z
SAMPLES = 141         # 5 m between samples
SPACING = SIZE / (SAMPLES - 1)
NAV_SIZE = 360.0      # the walkable surface covers the battlefield only
NAV_CENTER = (0.0, -20.0)
NAV_SAMPLES = 73      # 5 m between samples

# ---- people ---------------------------------------------------------------------------------------
PLAYER_EYE = 1.7      # camera height above the player's feet
SOLDIER_HEAD = 1.65   # head centre above a soldier's feet
SOLDIER_CHEST = 1.3
TOWER_PLATFORM = 9.0  # top of a scenery watch tower's floor above its base
GUARD_PLATFORM = 6.2  # where the guard of templates/watch_tower stands (a fixed enemy)

LAYER_DEFAULT = 0


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class ValueNoise:
    """Smooth 2D value noise on a lattice, summed over octaves."""

    def __init__(self, seed):
        rnd = random.Random(seed)
        self.perm = list(range(256))
        rnd.shuffle(self.perm)
        self.vals = [rnd.uniform(-1, 1) for _ in range(256)]

    def lattice(self, i, j):
        return self.vals[self.perm[(self.perm[i & 255] + j) & 255]]

    def noise(self, x, z):
        i, j = math.floor(x), math.floor(z)
        fx, fz = x - i, z - j
        ux, uz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
        a = self.lattice(i, j) + (self.lattice(i + 1, j) - self.lattice(i, j)) * ux
        b = self.lattice(i, j + 1) + (self.lattice(i + 1, j + 1) - self.lattice(i, j + 1)) * ux
        return a + (b - a) * uz

    def fractal(self, x, z, freq, octaves):
        total, amp, f = 0.0, 1.0, freq
        for _ in range(octaves):
            total += amp * self.noise(x * f, z * f)
            amp *= 0.5
            f *= 2.0
        return total


# ---- the three variants ---------------------------------------------------------------------------
# Every variant shares the same large shape: the player's side is a plateau in the south (z < -165)
# looking north over a basin; hills close the basin on the east, west and north. The variants differ
# in the small shape of the ground, the water, the scenery and the light.

def macro_shape(x, z):
    h = 22.0 * smoothstep(-92.0, -168.0, z)           # the player's plateau
    if z < -235.0:
        h += (-235.0 - z) * 0.35                       # hills behind the player
    ax = abs(x)
    if ax > 175.0:
        h += ((ax - 175.0) / 175.0) ** 2 * 75.0        # basin walls east and west
    if z > 140.0:
        h += ((z - 140.0) / 210.0) ** 2 * 85.0         # hills in the north
    return h


def pond(x, z, cx, cz, radius, depth):
    d = math.hypot(x - cx, z - cz)
    if d >= radius:
        return 0.0
    return -depth * (1 - smoothstep(0.0, radius, d))


VARIANTS = {
    "desert": {
        "env_no": 0,
        "ground_tag": "sand",
        "ground_color": "#c29a5e",
        "far_color": "#b88f58",
        "sky": {"sky_top": [0.36, 0.55, 0.82], "sky_horizon": [0.93, 0.84, 0.66], "sky_bottom": [0.7, 0.6, 0.45]},
        "ambient": [0.46, 0.42, 0.37],
        "fog": {"fog": True, "fog_color": [0.86, 0.78, 0.64], "fog_density": 0.0019},
        "sun": {"rotation": [38, -48, 0], "color": [1.0, 0.93, 0.8], "intensity": 1.0},
        "water": {"center": (125.0, 55.0), "radius": 30.0, "depth": 4.0, "level": -1.6, "color": [0.15, 0.42, 0.45, 0.85]},
        "seed": 101,
    },
    "forest": {
        "env_no": 1,
        "ground_tag": "ground",
        "ground_color": "#5d7a3a",
        "far_color": "#4c6a34",
        "sky": {"sky_top": [0.22, 0.42, 0.78], "sky_horizon": [0.72, 0.8, 0.86], "sky_bottom": [0.35, 0.4, 0.32]},
        "ambient": [0.42, 0.46, 0.42],
        "fog": {"fog": True, "fog_color": [0.64, 0.72, 0.74], "fog_density": 0.0028},
        "sun": {"rotation": [48, 30, 0], "color": [1.0, 0.97, 0.9], "intensity": 1.05},
        "water": {"center": (-130.0, 70.0), "radius": 38.0, "depth": 5.0, "level": -2.0, "color": [0.12, 0.3, 0.36, 0.85]},
        "seed": 202,
    },
    "snow": {
        "env_no": 2,
        "ground_tag": "ground",
        "ground_color": "#d2dae1",
        "far_color": "#cfd8e0",
        "sky": {"sky_top": [0.42, 0.52, 0.66], "sky_horizon": [0.82, 0.85, 0.88], "sky_bottom": [0.7, 0.72, 0.75]},
        "ambient": [0.44, 0.48, 0.54],
        "fog": {"fog": True, "fog_color": [0.72, 0.77, 0.83], "fog_density": 0.0021},
        "sun": {"rotation": [28, 140, 0], "color": [0.92, 0.95, 1.0], "intensity": 0.9},
        "water": {"center": (110.0, 95.0), "radius": 26.0, "depth": 3.0, "level": -1.2, "color": [0.55, 0.68, 0.78, 0.9]},
        "seed": 303,
    },
    "town": {
        "env_no": 3,
        "ground_tag": "ground",
        "ground_color": "#a39a8c",
        "far_color": "#8f877b",
        "sky": {"sky_top": [0.3, 0.46, 0.72], "sky_horizon": [0.86, 0.8, 0.72], "sky_bottom": [0.52, 0.5, 0.46]},
        "ambient": [0.45, 0.44, 0.42],
        "fog": {"fog": True, "fog_color": [0.78, 0.74, 0.68], "fog_density": 0.0022},
        "sun": {"rotation": [42, -110, 0], "color": [1.0, 0.9, 0.78], "intensity": 1.0},
        "water": {"center": (-140.0, 110.0), "radius": 18.0, "depth": 2.5, "level": -1.0, "color": [0.2, 0.36, 0.4, 0.85]},
        "seed": 404,
    },
    "port": {
        "env_no": 4,
        "ground_tag": "ground",
        "ground_color": "#8a8478",
        "far_color": "#5d6f78",
        "sky": {"sky_top": [0.34, 0.48, 0.66], "sky_horizon": [0.78, 0.84, 0.88], "sky_bottom": [0.4, 0.48, 0.52]},
        "ambient": [0.43, 0.47, 0.5],
        "fog": {"fog": True, "fog_color": [0.7, 0.76, 0.8], "fog_density": 0.0026},
        "sun": {"rotation": [34, 70, 0], "color": [0.96, 0.96, 0.92], "intensity": 0.95},
        # The harbour basin behind the quay, wide enough for boats to cruise.
        "water": {"center": (10.0, 205.0), "radius": 85.0, "depth": 6.0, "level": -1.8, "color": [0.1, 0.3, 0.4, 0.88]},
        "seed": 505,
    },
}

# Two looks per terrain kind (the level's public sequence picks one): sky gradient, ambient light;
# kinds with a haze also take their fog colour from the ambient colour.
AMBIENCE = {
    "desert": {"fog": False, "looks": [("#5d8cd1", "#eed6a8", "#b39973", [0.47, 0.43, 0.38]),
                                       ("#3f6fb8", "#f2c48c", "#a88866", [0.5, 0.42, 0.34])]},
    "forest": {"fog": False, "looks": [("#386bc7", "#b8ccdb", "#596652", [0.42, 0.46, 0.42]),
                                       ("#4a6fa8", "#c9d2c4", "#5b6a55", [0.4, 0.45, 0.43])]},
    "snow": {"fog": True, "looks": [("#6b85a8", "#d1d9e0", "#b3b8bf", [0.72, 0.76, 0.82]),
                                    ("#58708f", "#c4ccd6", "#a0a8b2", [0.66, 0.7, 0.78])]},
    "town": {"fog": False, "looks": [("#4d76b8", "#dbcbb8", "#858075", [0.45, 0.44, 0.42]),
                                     ("#5a6f94", "#e0b894", "#807060", [0.48, 0.42, 0.38])]},
    "port": {"fog": True, "looks": [("#577aa8", "#c7d6e0", "#667a85", [0.7, 0.76, 0.8]),
                                    ("#4c6585", "#b8c4cc", "#5c6c75", [0.64, 0.7, 0.75])]},
}


# What the soldiers wear on each terrain kind, two dresses per kind (a level takes the one of its
# number's parity): jacket, trousers, plate carrier and pack, helmet, boots, skin. The jacket blends
# with the ground's hue; the darker gear, the helmet and the face keep the figure readable against it.
SOLDIER_DRESS = {
    "desert": [("#c2a673", "#9a7d50", "#5e4e36", "#6e5f42", "#3a2e22", "#c89a78"),
               ("#b39a6b", "#7d6c4a", "#4f4a38", "#5f5a44", "#33291f", "#9c7356")],
    "forest": [("#4d5e36", "#3e4a2c", "#2a3020", "#46532f", "#1e1c16", "#c89a78"),
               ("#5a6340", "#47402e", "#2e3424", "#3c4a2c", "#1e1c16", "#9c7356")],
    "snow": [("#e6e9ec", "#9aa1a8", "#4a5058", "#d8dce0", "#2a2c30", "#d8ad90"),
             ("#d2d6da", "#7c848c", "#3e444c", "#eceff1", "#2a2c30", "#b88a6c")],
    "town": [("#8a94a0", "#5a6270", "#2c3038", "#6a727e", "#1c1d20", "#c89a78"),
             ("#6a7f99", "#6a6f76", "#262c36", "#4f5a6a", "#1c1d20", "#9c7356")],
    "port": [("#2e3e5c", "#263248", "#1a202c", "#3a4a66", "#141518", "#c89a78"),
             ("#3a4a60", "#2c2f38", "#1c222e", "#283650", "#141518", "#b88a6c")],
}


def soldier_dress(kind, level):
    """The level's soldier_dress component: the soldiers of that level wear it."""
    names = ("uniform", "trousers", "vest", "helmet", "boots", "skin")
    looks = SOLDIER_DRESS[kind]
    comp = {"type": "soldier_dress"}
    comp.update({n: rgb(c) for n, c in zip(names, looks[level % len(looks)])})
    return comp

class Terrain:
    def __init__(self, name):
        self.name = name
        self.v = VARIANTS[name]
        self.noise = ValueNoise(self.v["seed"])
        self.grid = [[self.shape(-SIZE / 2 + c * SPACING, -SIZE / 2 + r * SPACING) for c in range(SAMPLES)]
                     for r in range(SAMPLES)]

    def shape(self, x, z):
        h = macro_shape(x, z)
        n = self.noise
        # The battlefield stays gentle so soldiers walk it; the rough detail grows away from it.
        rough = 0.35 + 0.65 * smoothstep(120.0, 240.0, math.hypot(x, (z + 10.0) * 1.2))
        if self.name == "desert":
            dune = 2.6 * math.sin(x * 0.045 + 1.7 * math.sin(z * 0.012)) * math.cos(z * 0.019 + x * 0.004)
            h += dune * (1.0 - 0.6 * smoothstep(-110.0, -170.0, z)) + 1.4 * n.fractal(x, z, 0.015, 3) * rough
        elif self.name == "forest":
            h += 3.2 * n.fractal(x, z, 0.011, 4) * (0.6 + rough) + 2.0 * math.sin(x * 0.02) * math.cos(z * 0.017)
        elif self.name == "snow":
            h += (x / 150.0) ** 2 * 9.0 + 1.8 * n.fractal(x, z, 0.013, 4) * (0.5 + rough)
        elif self.name == "town":
            # Streets level the middle; the outskirts rise in low hills.
            h += 0.5 * n.fractal(x, z, 0.02, 2) + 4.0 * rough * n.fractal(x, z, 0.008, 3) * rough
        else:
            # A quay sloping gently down towards the harbour basin in the north.
            h += 1.2 * smoothstep(60.0, -160.0, z) + 0.8 * n.fractal(x, z, 0.016, 3) * (0.4 + rough)
        w = self.v["water"]
        h += pond(x, z, w["center"][0], w["center"][1], w["radius"], w["depth"])
        return round(h, 2)

    def height(self, x, z):
        """Bilinear, exactly as the engine samples a terrain height grid."""
        u = min(max((x / SIZE + 0.5) * (SAMPLES - 1), 0.0), SAMPLES - 1.0)
        v = min(max((z / SIZE + 0.5) * (SAMPLES - 1), 0.0), SAMPLES - 1.0)
        i, j = min(int(u), SAMPLES - 2), min(int(v), SAMPLES - 2)
        fu, fv = u - i, v - j
        g = self.grid
        a = g[j][i] + (g[j][i + 1] - g[j][i]) * fu
        b = g[j + 1][i] + (g[j + 1][i + 1] - g[j + 1][i]) * fu
        return a + (b - a) * fv

    def roughness(self, x, z, r):
        hs = [self.height(x + dx, z + dz) for dx, dz in ((0, 0), (r, 0), (-r, 0), (0, r), (0, -r))]
        return max(hs) - min(hs)

    def in_water(self, x, z, margin):
        w = self.v["water"]
        return math.hypot(x - w["center"][0], z - w["center"][1]) < w["radius"] + margin


# ---- scenery: props and line of sight -------------------------------------------------------------

class Prop:
    """A piece of scenery as the sight checks see it: a vertical cylinder of radius r from y0 to y1."""

    def __init__(self, kind, x, z, y0, r, height, yaw=0.0, scale=1.0):
        self.kind, self.x, self.z, self.y0, self.r, self.y1 = kind, x, z, y0, r, y0 + height
        self.yaw, self.scale = yaw, scale


def segment_hits_prop(p0, p1, prop, margin=0.3):
    # Closest approach of the segment to the prop's axis in the ground plane, then the height there.
    ax, az = p1[0] - p0[0], p1[2] - p0[2]
    length2 = ax * ax + az * az
    t = 0.0 if length2 == 0 else ((prop.x - p0[0]) * ax + (prop.z - p0[2]) * az) / length2
    t = min(1.0, max(0.0, t))
    cx, cz = p0[0] + ax * t, p0[2] + az * t
    if math.hypot(cx - prop.x, cz - prop.z) > prop.r + margin:
        return False
    y = p0[1] + (p1[1] - p0[1]) * t
    return prop.y0 - margin <= y <= prop.y1 + margin


def clear_sight(terrain, props, eye, target, clearance=0.6):
    steps = max(8, int(math.dist(eye, target) / 1.5))
    for k in range(1, steps):
        t = k / steps
        x = eye[0] + (target[0] - eye[0]) * t
        y = eye[1] + (target[1] - eye[1]) * t
        z = eye[2] + (target[2] - eye[2]) * t
        # Near the target the ground it stands on is allowed to come close.
        need = clearance * min(1.0, (1 - t) * 12)
        if y < terrain.height(x, z) + need:
            return False
    return not any(segment_hits_prop(eye, target, p) for p in props)


# ---- JSON helpers ---------------------------------------------------------------------------------

def r2(v):
    return round(v, 2)


def vec(*a):
    return [r2(x) for x in a]


def obj(name, components=None, children=None, tag=None, position=None, rotation=None, scale=None,
        template=None, active=None, layer=None, overrides=None):
    e = {"name": name}
    if template:
        e["template"] = template
    if tag:
        e["tag"] = tag
    if layer is not None:
        e["layer"] = layer
    if active is not None:
        e["active"] = active
    if position is not None:
        e["position"] = vec(*position)
    if rotation is not None:
        e["rotation"] = vec(*rotation)
    if scale is not None:
        e["scale"] = vec(*scale) if isinstance(scale, (list, tuple)) else [r2(scale)] * 3
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    if overrides:
        e["overrides"] = overrides
    return e


def mesh(primitive, color, **extra):
    c = {"type": "MeshRenderer", "primitive": primitive, "color": color}
    c.update(extra)
    return c


def box_collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": vec(*size), "center": vec(*center)}


def nav_obstacle(size):
    return {"type": "NavSurface", "kind": "box", "size": vec(*size), "walkable": False}


def dumps(v, ind=0):
    """JSON with one key per line, but lists of plain values kept on one line."""
    pad, inner = " " * ind, " " * (ind + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = ['%s"%s": %s' % (inner, k, dumps(x, ind + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(inner + dumps(x, ind + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def write(path, doc):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = dumps(doc)
    json.loads(text)  # what is written must read back
    with open(full, "w") as f:
        f.write(text + "\n")


def write_asset(path, doc):
    """`path` is relative to assets/."""
    write(os.path.join("..", path), doc)


# ---- prop templates -------------------------------------------------------------------------------

def prop_templates():
    t = {}
    t["pillar"] = obj("pillar", children=[obj("body", tag="blocker", position=(0, 1.5, 0), components=[
        mesh({"shape": "box", "size": [1.3, 3.2, 1.3]}, "#8d8a80"), box_collider((1.3, 3.2, 1.3)),
        nav_obstacle((1.3, 3.2, 1.3))])])
    t["pillar"]["comment"] = "A concrete pillar a navigating soldier hides behind; origin on the ground."
    t["crate"] = obj("crate", tag="wood", components=[
        mesh({"shape": "box", "size": [1.2, 1.2, 1.2]}, "#8a6a3c"), box_collider((1.2, 1.2, 1.2)),
        nav_obstacle((1.2, 1.2, 1.2))], position=None)
    t["crate"]["comment"] = "A wooden supply crate, 1.2 m, centred 0.6 m above its origin by its placement."
    t["crate_stack"] = obj("crate_stack", children=[
        obj("c0", template="levels/props/crate", position=(0, 0.6, 0)),
        obj("c1", template="levels/props/crate", position=(1.25, 0.6, 0.1), rotation=(0, 12, 0)),
        obj("c2", template="levels/props/crate", position=(0.6, 1.8, 0.05), rotation=(0, -8, 0))])
    t["crate_stack"]["comment"] = "Three crates, two on the ground and one on top; origin on the ground."
    t["rock"] = obj("rock", tag="blocker", components=[
        mesh({"shape": "sphere", "radius": 0.5, "segments": 10, "rings": 6}, "#7b766e"),
        box_collider((0.82, 0.82, 0.82)), nav_obstacle((0.9, 0.9, 0.9))])
    t["rock"]["comment"] = "A boulder: a coarse sphere, scaled per placement; the origin is its middle."
    t["wall"] = obj("wall", tag="blocker", components=[
        mesh({"shape": "box", "size": [6, 2.2, 0.5]}, "#9c9080"), box_collider((6, 2.2, 0.5)),
        nav_obstacle((6, 2.2, 0.5))])
    t["wall"]["comment"] = "A ruined mud-brick wall, 6 m long and 2.2 m high; the origin is its middle."
    t["sandbags"] = obj("sandbags", tag="blocker", children=[
        obj("row0", components=[mesh({"shape": "capsule", "radius": 0.28, "height": 3.0}, "#a89468")],
            position=(0, 0.28, 0), rotation=(0, 0, 90)),
        obj("row1", components=[mesh({"shape": "capsule", "radius": 0.28, "height": 2.6}, "#9c8a60")],
            position=(0.05, 0.76, 0), rotation=(0, 0, 90))],
        components=[box_collider((3.0, 1.05, 0.6), (0, 0.52, 0)), nav_obstacle((3.0, 1.05, 0.6))])
    t["sandbags"]["comment"] = "A low sandbag wall, 3 m long and 1 m high; origin on the ground."
    t["tree_broadleaf"] = obj("tree_broadleaf", tag="wood", components=[
        mesh({"shape": "cylinder", "radius": 0.35, "height": 6, "segments": 10}, "#5a4128"),
        {"type": "CapsuleCollider", "radius": 0.35, "height": 6}, nav_obstacle((0.8, 6, 0.8))],
        children=[obj("crown", tag="wood", position=(0, 4.4, 0), scale=(1, 0.8, 1), components=[
            mesh({"shape": "sphere", "radius": 2.6, "segments": 12, "rings": 8}, "#3f6b2a"),
            {"type": "SphereCollider", "radius": 2.3}])])
    t["tree_broadleaf"]["comment"] = "A leafy tree; origin at the middle of its 6 m trunk (place it 3 m up)."
    t["tree_pine"] = obj("tree_pine", tag="wood", components=[
        mesh({"shape": "cylinder", "radius": 0.25, "height": 7, "segments": 8}, "#4a3624"),
        {"type": "CapsuleCollider", "radius": 0.3, "height": 7}, nav_obstacle((0.7, 7, 0.7))],
        children=[
            obj("low", position=(0, 0.2, 0), scale=(1, 0.7, 1), components=[
                mesh({"shape": "sphere", "radius": 2.0, "segments": 10, "rings": 6}, "#2f4f3a"),
                {"type": "SphereCollider", "radius": 1.8}], tag="wood"),
            obj("mid", position=(0, 1.8, 0), scale=(1, 0.7, 1), components=[
                mesh({"shape": "sphere", "radius": 1.5, "segments": 10, "rings": 6}, "#35573f")]),
            obj("top", position=(0, 3.2, 0), scale=(1, 0.8, 1), components=[
                mesh({"shape": "sphere", "radius": 0.9, "segments": 8, "rings": 6}, "#3b5f45")])])
    t["tree_pine"]["comment"] = "A pine; origin at the middle of its 7 m trunk (place it 3.5 m up)."
    t["palm"] = obj("palm", tag="wood", components=[
        mesh({"shape": "cylinder", "radius": 0.22, "height": 7, "segments": 8}, "#7a6040"),
        {"type": "CapsuleCollider", "radius": 0.25, "height": 7}, nav_obstacle((0.6, 7, 0.6))],
        children=[obj("leaves", position=(0, 3.6, 0), scale=(1, 0.3, 1), components=[
            mesh({"shape": "sphere", "radius": 2.4, "segments": 10, "rings": 6}, "#4f7a32")])])
    t["palm"]["comment"] = "A date palm; origin at the middle of its 7 m trunk (place it 3.5 m up)."
    t["house"] = obj("house", tag="wall", components=[
        mesh({"shape": "box", "size": [8, 5, 7]}, "#b9a58a"), box_collider((8, 5, 7)), nav_obstacle((8, 5, 7))],
        children=[
            obj("roof", tag="wall", position=(0, 2.9, 0), components=[
                mesh({"shape": "box", "size": [8.6, 0.8, 7.6]}, "#7a4a36")]),
            obj("door", position=(0, -1.4, 3.52), components=[mesh({"shape": "box", "size": [1.2, 2.2, 0.06]}, "#4a3424")]),
            obj("window_l", position=(-2.6, 0.6, 3.52), components=[
                mesh({"shape": "box", "size": [1.1, 1.0, 0.06]}, "#2e3a44")]),
            obj("window_r", position=(2.6, 0.6, 3.52), components=[
                mesh({"shape": "box", "size": [1.1, 1.0, 0.06]}, "#2e3a44")])])
    t["house"]["comment"] = "A two-storey town house, 8 by 7 m and 5 m high; the origin is its middle."
    t["container"] = obj("container", tag="metal", components=[
        mesh({"shape": "box", "size": [6, 2.6, 2.4]}, "#3f6f8f"), box_collider((6, 2.6, 2.4)),
        nav_obstacle((6, 2.6, 2.4))], children=[
            obj("band", position=(0, 1.32, 0), components=[mesh({"shape": "box", "size": [6.05, 0.1, 2.45]}, "#2c4f66")])])
    t["container"]["comment"] = "A shipping container on the quay, 6 m long; the origin is its middle."

    # The watch tower: four legs, a floor at TOWER_PLATFORM with a knee-high railing, a roof on posts.
    P = TOWER_PLATFORM
    legs = []
    for i, (lx, lz) in enumerate(((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6))):
        legs.append(obj("leg%d" % i, tag="wood", position=(lx, P / 2, lz), components=[
            mesh({"shape": "box", "size": [0.35, P + 0.6, 0.35]}, "#6b5233"),
            box_collider((0.35, P + 0.6, 0.35))]))
        legs.append(obj("post%d" % i, tag="wood", position=(lx, P + 1.4, lz), components=[
            mesh({"shape": "box", "size": [0.18, 2.6, 0.18]}, "#6b5233")]))
    rails = []
    for i, (pos, size) in enumerate((((0, P + 0.55, -1.75), (3.7, 0.8, 0.12)), ((0, P + 0.55, 1.75), (3.7, 0.8, 0.12)),
                                     ((-1.75, P + 0.55, 0), (0.12, 0.8, 3.7)), ((1.75, P + 0.55, 0), (0.12, 0.8, 3.7)))):
        rails.append(obj("rail%d" % i, tag="wood", position=pos, components=[
            mesh({"shape": "box", "size": list(size)}, "#7d623e"), box_collider(size)]))
    t["watch_tower"] = obj("watch_tower", children=legs + rails + [
        obj("floor", tag="wood", position=(0, P - 0.15, 0), components=[
            mesh({"shape": "box", "size": [3.9, 0.3, 3.9]}, "#7d623e"), box_collider((3.9, 0.3, 3.9))]),
        obj("roof", tag="wood", position=(0, P + 2.75, 0), components=[
            mesh({"shape": "box", "size": [4.4, 0.2, 4.4]}, "#5c4a30")]),
        obj("ladder", position=(0, P / 2, -1.9), rotation=(-8, 0, 0), components=[
            mesh({"shape": "box", "size": [0.8, P + 0.4, 0.08]}, "#5c4a30")]),
        obj("base", components=[nav_obstacle((3.9, 2.0, 3.9))], position=(0, 1.0, 0))])
    t["watch_tower"]["comment"] = ("A wooden watch tower; origin on the ground under its middle, its floor "
                                   "%.1f m up with a knee-high railing." % P)
    return t


# ---- terrain variant templates --------------------------------------------------------------------

def rgb(hexstr):
    return [int(hexstr[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]


def variant_template(terrain, props):
    v = terrain.v
    flat = [h for row in terrain.grid for h in row]
    # The walkable surface samples the same grid over the battlefield.
    nav_heights = []
    x0 = NAV_CENTER[0] - NAV_SIZE / 2
    z0 = NAV_CENTER[1] - NAV_SIZE / 2
    step = NAV_SIZE / (NAV_SAMPLES - 1)
    for r in range(NAV_SAMPLES):
        for c in range(NAV_SAMPLES):
            nav_heights.append(r2(terrain.height(x0 + c * step, z0 + r * step)))
    w = v["water"]
    children = [
        obj("settings", components=[dict({"type": "RenderSettings", "ambient_color": v["ambient"],
                                          "sky_rotation": 0}, **v["sky"], **v["fog"])]),
        obj("sun", rotation=v["sun"]["rotation"], components=[
            {"type": "Light", "color": v["sun"]["color"], "intensity": v["sun"]["intensity"], "shadows": False}]),
        obj("ground", tag=v["ground_tag"], components=[
            mesh({"shape": "terrain", "size": [SIZE, 0, SIZE], "heights": terrain.grid, "uv_scale": [36, 36]},
                 v["ground_color"], material="materials/ground_" + terrain.name, cast_shadows=False)],
            children=[
                obj("collider", tag=v["ground_tag"], position=(-SIZE / 2, 0, -SIZE / 2), components=[
                    {"type": "HeightFieldCollider", "heights": flat, "samples_x": SAMPLES, "samples_z": SAMPLES,
                     "spacing": [SPACING, SPACING], "friction": 0.8}]),
                obj("walkable", position=(NAV_CENTER[0], 0, NAV_CENTER[1]), components=[
                    {"type": "NavSurface", "kind": "heightfield", "size": [NAV_SIZE, 1, NAV_SIZE],
                     "columns": NAV_SAMPLES, "heights": nav_heights}])]),
        obj("horizon", position=(0, -6, 0), components=[
            mesh({"shape": "plane", "size": [2400, 0, 2400], "resolution": 4}, v["far_color"], cast_shadows=False)]),
        obj("water", tag="water", position=(w["center"][0], w["level"], w["center"][1]), components=[
            mesh({"shape": "water", "size": [w["radius"] * 2.2, 0, w["radius"] * 2.2], "resolution": 24,
                  "waves": {"amplitude": 0.06 if terrain.name == "snow" else 0.12, "wavelength": 6, "speed": 1.2}},
                 w["color"], receive_shadows=False),
            box_collider((w["radius"] * 1.9, 0.2, w["radius"] * 1.9), (0, -0.1, 0))]),
    ]
    children.append(ambience_object(terrain))
    scenery = []
    for i, p in enumerate(props):
        scenery.append(prop_entry("%s_%02d" % (p.kind, i), p))
    children.append(obj("scenery", children=scenery))
    doc = obj("terrain_" + terrain.name, children=children)
    doc["comment"] = ("Terrain variant %d (%s): the height grid drawn, hit by bullets (tagged \"%s\") and "
                      "walked on; water, scenery, watch towers, sky, fog and the sun. Made by "
                      "levels/make_levels.py." % (v["env_no"], terrain.name, v["ground_tag"]))
    return doc


def sky_materials():
    """Two sky gradients per terrain kind, named sky_<kind>_<look>."""
    for kind, amb in AMBIENCE.items():
        for i, (top, horizon, bottom, _) in enumerate(amb["looks"]):
            write_asset("materials/sky_%s_%d.json" % (kind, i), {
                "comment": "Sky look %d of the %s terrain. Made by levels/make_levels.py." % (i, kind),
                "sky": {"top": top, "horizon": horizon, "bottom": bottom}})


def ambience_object(terrain):
    """The level's sky, ambient light and fog, chosen by level number when the terrain is shown."""
    amb = AMBIENCE[terrain.name]
    seq = [-1] * len(LAYOUTS)
    mine = [l.index for l in LAYOUTS if l.variant == terrain.name]
    for k, index in enumerate(mine):
        seq[index] = k % len(amb["looks"])
    return obj("ambience", components=[{
        "type": "env_start_meta",
        "skyboxes": ["materials/sky_%s_%d" % (terrain.name, i) for i in range(len(amb["looks"]))],
        "ambient_color": [look[3] for look in amb["looks"]],
        "public_seq_array": seq,
        "random_after_no": 0,
        "start_effects_type": 2,  # public_seq
        "fog_value": 0 if amb["fog"] else 1,  # use_fog / no_fog
        "dir_light": "sun"}])


def prop_entry(name, p):
    """The scene entry of a prop, standing on the ground at (x, y0, z)."""
    offsets = {"crate_stack": 0.0, "rock": 0.3 * p.scale, "wall": 1.0, "sandbags": 0.0, "tree_broadleaf": 3.0,
               "tree_pine": 3.5, "palm": 3.5, "watch_tower": 0.0, "crate": 0.6, "house": 2.5, "container": 1.3}
    y = p.y0 + offsets[p.kind]
    scale = None
    if p.kind == "rock":
        scale = (p.scale * 1.3, p.scale * 0.8, p.scale)
    elif p.scale != 1.0:
        scale = (p.scale, p.scale, p.scale)
    return obj(name, template="levels/props/" + p.kind, position=(p.x, y, p.z), rotation=(0, p.yaw, 0), scale=scale)


def prop_shape(kind, scale):
    """Radius and height of the sight-check cylinder of a prop, at the scale it is placed with."""
    r, h = {"crate_stack": (1.6, 2.5), "rock": (0.75, 0.75), "wall": (3.1, 2.2),
            "sandbags": (1.6, 1.1), "tree_broadleaf": (2.7, 7.5), "tree_pine": (2.1, 7.2), "palm": (2.4, 7.5),
            "watch_tower": (2.8, TOWER_PLATFORM + 2.9), "crate": (0.9, 1.2), "house": (5.3, 5.8),
            "container": (3.2, 2.6)}[kind]
    return r * scale, h * scale


def make_prop(terrain, kind, x, z, yaw, scale=1.0):
    r, h = prop_shape(kind, scale)
    # Sunk a little into slopes so nothing floats.
    y0 = min(terrain.height(x + dx, z + dz) for dx, dz in ((0, 0), (r, 0), (-r, 0), (0, r), (0, -r))) - 0.1
    return Prop(kind, x, z, y0, r, h + 0.1, yaw, scale)


# ---- layouts --------------------------------------------------------------------------------------

class Layout:
    def __init__(self, index, variant, vantage_x, heading, n_points, distances, waves, wave_bound,
                 elements, helis=0, humvees=0, tanks=0, seed=0, barrels=0, buildings=0, horses=0, traffic=0,
                 kind="static"):
        self.index, self.variant, self.vantage_x, self.heading = index, variant, vantage_x, heading
        self.kind = kind  # static, heli (ride), boat (ride) or nav (navigating soldiers)
        self.n_points, self.distances = n_points, distances
        self.waves, self.wave_bound, self.elements = waves, wave_bound, elements
        self.helis, self.humvees, self.tanks = helis, humvees, tanks
        self.seed = seed
        # Explosive barrels beside attack spots, buildings behind start points, horses and traffic
        # cars in the background.
        self.barrels, self.buildings, self.horses, self.traffic = barrels, buildings, horses, traffic


# Index 0 is the weapon trial; 1..10 the campaign (levels 8 and 10 send a tank). elements: 0 a
# patrolling soldier, 1 a watch tower with its guard. Levels 1 to 5 are what the test bot plays in a row; level 3 has no fixed enemies, so
# its first wave (spawned alarmed) comes at once.
LAYOUTS = [
    Layout(0, "desert", 0.0, 0.0, 4, (70, 140), waves=3, wave_bound=3, elements=[], seed=10, helis=1, humvees=1,
           tanks=1),
    Layout(1, "desert", -60.0, 8.0, 3, (60, 115), waves=2, wave_bound=3, elements=[0, 0], seed=11, horses=2),
    Layout(2, "forest", 40.0, -6.0, 4, (60, 120), waves=2, wave_bound=3, elements=[0, 1], seed=12, barrels=1,
           traffic=1),
    Layout(3, "snow", 0.0, 4.0, 4, (60, 125), waves=3, wave_bound=3, elements=[], seed=13, barrels=2),
    Layout(4, "desert", 70.0, -10.0, 4, (65, 135), waves=2, wave_bound=4, elements=[1], seed=14, barrels=2,
           buildings=1, horses=2),
    Layout(5, "forest", -50.0, 10.0, 5, (65, 135), waves=2, wave_bound=4, elements=[0, 1], seed=15, barrels=2,
           traffic=1),
    Layout(6, "snow", 60.0, -8.0, 5, (70, 145), waves=3, wave_bound=5, elements=[0, 1], humvees=1, seed=16,
           barrels=3, horses=2),
    Layout(7, "desert", 0.0, 0.0, 6, (80, 155), waves=3, wave_bound=6, elements=[0, 0, 1], helis=1, humvees=1, seed=17,
           barrels=3, buildings=1, traffic=1),
    Layout(8, "forest", 20.0, 4.0, 6, (80, 160), waves=4, wave_bound=6, elements=[0, 1, 1], helis=1,
           humvees=1, tanks=1, seed=18, barrels=3, horses=2),
    Layout(9, "snow", -40.0, 8.0, 6, (85, 170), waves=4, wave_bound=7, elements=[0, 0, 1], helis=1,
           humvees=2, seed=19, barrels=4, buildings=1),
    Layout(10, "desert", 50.0, -6.0, 7, (85, 170), waves=5, wave_bound=8, elements=[0, 0, 1], helis=2,
           humvees=2, tanks=1, seed=20, barrels=4, buildings=1, horses=2, traffic=1),
    # Rides: the player flies or sails a route; the enemies come in the layout's wave groups, so
    # the spawner releases none of its own.
    Layout(11, "forest", 0.0, 0.0, 0, (0, 0), waves=0, wave_bound=0, elements=[], seed=21, kind="heli"),
    Layout(12, "desert", 0.0, 0.0, 0, (0, 0), waves=0, wave_bound=0, elements=[], seed=22, kind="boat"),
    # Navigating soldiers (2) at the start points, no spawner waves; paratroopers (3) drop in.
    Layout(13, "snow", 20.0, 2.0, 5, (65, 140), waves=0, wave_bound=0, elements=[2, 2, 2, 2, 2], seed=23, kind="nav"),
    Layout(14, "desert", -30.0, 6.0, 6, (65, 145), waves=0, wave_bound=0, elements=[2, 2, 2, 3, 3], seed=24,
           kind="nav"),
]

# Levels 15 to 40: the five terrain kinds in turn, rides and navigating soldiers every few levels,
# vehicles in every fight on foot; each step of the table is a little harder than the one before.
RIDES = {19: ("forest", "heli"), 24: ("desert", "boat"), 31: ("snow", "heli"), 36: ("forest", "boat")}
NAV_LEVELS = {21: "town", 28: "port", 34: "desert", 39: "snow"}
KIND_ORDER = ["town", "port", "desert", "forest", "snow"]
# Later fights on foot on land where a tank joins the vehicles (water levels send boats).
LAND_TANK_LEVELS = {18, 23, 27, 30, 33, 37, 40}
VANTAGES = [0.0, -60.0, 40.0, 70.0, -50.0, 60.0, 20.0, -40.0, 50.0, -30.0]


def later_layouts():
    out = []
    for index in range(15, 41):
        t = (index - 15) / 25.0
        seed = 10 + index
        if index in RIDES:
            variant, kind = RIDES[index]
            out.append(Layout(index, variant, 0.0, 0.0, 0, (0, 0), waves=0, wave_bound=0, elements=[], seed=seed,
                              kind=kind))
            continue
        vantage = VANTAGES[(index * 3) % len(VANTAGES)]
        heading = (-8.0, -4.0, 0.0, 4.0, 8.0)[index % 5]
        if index in NAV_LEVELS:
            n = 6 if t < 0.6 else 7
            elements = [2] * (n - 2) + [3, 3]
            out.append(Layout(index, NAV_LEVELS[index], vantage, heading, n, (70, 150), waves=0, wave_bound=0,
                              elements=elements, seed=seed, kind="nav"))
            continue
        variant = KIND_ORDER[index % len(KIND_ORDER)]
        n = 5 + round(2 * t)
        dmin, dmax = 70, 135 + round(15 * t)
        elements = [0, 0] + [0] * round(2 * t)
        out.append(Layout(index, variant, vantage, heading, n, (dmin, dmax), waves=4 + round(2 * t),
                          wave_bound=6 + round(3 * t), elements=elements, seed=seed,
                          helis=(1 + round(t)) if index >= 26 else 0, humvees=1 + round(t),
                          tanks=1 if variant == "port" or index in LAND_TANK_LEVELS else 0,
                          barrels=2 + round(2 * t), buildings=2 if variant == "town" else round(t),
                          horses=2 if variant in ("desert", "forest") else 0,
                          traffic=1 if variant in ("town", "port") else 0))
    return out


LAYOUTS += later_layouts()


def wave_curve(index):
    """Waves and the per-wave soldier bound of a fight on foot: tuned against the bot's campaign
    (docs/campaign_report.md) so that each level asks a little more than the one before and the
    upgrades bought on the way keep up."""
    waves = 2 if index <= 2 or 8 <= index <= 10 or index >= 16 else 3
    waves += 1 if index >= 30 else 0
    bound = 3 if index <= 3 else 4 if index <= 34 else 5
    return waves, bound


for _lay in LAYOUTS:
    if _lay.kind == "static" and _lay.index > 0:
        _lay.waves, _lay.wave_bound = wave_curve(_lay.index)
        # At most one vehicle of a kind follows each wave.
        # Humvees' guns hurt most: one at a time until the upgrades have grown.
        cap = 1 if _lay.index < 25 else 2
        _lay.helis, _lay.humvees, _lay.tanks = (min(_lay.helis, _lay.waves, cap), min(_lay.humvees, _lay.waves, cap),
                                                min(_lay.tanks, _lay.waves))
LAST_LEVEL = 40
assert [l.index for l in LAYOUTS] == list(range(LAST_LEVEL + 1)), "one layout per level, in order"

PLAYER_Z = -163.0
# Where soldiers may stand, metres from the player: close enough that a soldier fills tens of pixels
# of the scope at the rifles' zoom, far enough to be a sniper's shot.
MIN_RANGE, MAX_RANGE = 40.0, 200.0


class PlacedLayout:
    """Where everything of one layout is, in the variant's coordinates."""

    def __init__(self, lay, terrain):
        self.lay, self.terrain = lay, terrain
        px = lay.vantage_x
        self.ground = (px, terrain.height(px, PLAYER_Z), PLAYER_Z)
        # The player's root is the eye (its camera rig hangs there), so that is where it starts.
        self.player = (px, self.ground[1] + PLAYER_EYE, PLAYER_Z)
        self.eye = self.player
        self.points, self.patrols, self.attacks, self.covers = [], [], [], []


def heading_vector(deg):
    return math.sin(math.radians(deg)), math.cos(math.radians(deg))


def sight_targets(terrain, x, z, tower=False):
    base = terrain.height(x, z) + (GUARD_PLATFORM if tower else 0.0)
    return [(x, base + SOLDIER_HEAD, z), (x, base + SOLDIER_CHEST, z)]


def good_ground(terrain, x, z, props, near_props=4.0):
    if terrain.in_water(x, z, 6.0):
        return False
    if terrain.roughness(x, z, 2.5) > 1.2:
        return False
    if abs(x) > 165 or z > 130 or z < -120:
        return False
    return all(math.hypot(x - p.x, z - p.z) > p.r + near_props for p in props)


def visible(terrain, props, eye, x, z, tower=False):
    return all(clear_sight(terrain, props, eye, t) for t in sight_targets(terrain, x, z, tower))


def place_layout(lay, terrain, props):
    """Start points fanned out in front of the player, each with a patrol route and an attack spot."""
    pl = PlacedLayout(lay, terrain)
    pl.props = props
    rnd = random.Random(lay.seed)
    eye = pl.eye
    towers_possible = 1 in lay.elements
    n = lay.n_points
    dmin, dmax = lay.distances
    for k in range(n):
        for attempt in range(400):
            spread = 56.0
            ang = lay.heading + (-spread / 2 + spread * (k + rnd.uniform(0.15, 0.85)) / n)
            dist = rnd.uniform(dmin, dmax)
            hx, hz = heading_vector(ang)
            x, z = pl.player[0] + hx * dist, pl.player[2] + hz * dist
            if not good_ground(terrain, x, z, props, near_props=6.0):
                continue
            if any(math.hypot(x - q[0], z - q[2]) < 14.0 for q in pl.points):
                continue
            if not visible(terrain, props, eye, x, z):
                continue
            if towers_possible and not visible(terrain, props, eye, x, z, tower=True):
                continue
            # Attack spot: a few steps toward the player and aside, with cover beside it.
            to_player = math.atan2(pl.player[0] - x, pl.player[2] - z)
            adv = rnd.uniform(5.0, 9.0)
            side = rnd.choice((-1.0, 1.0)) * rnd.uniform(2.0, 5.0)
            ax = x + math.sin(to_player) * adv + math.cos(to_player) * side
            az = z + math.cos(to_player) * adv - math.sin(to_player) * side
            if not good_ground(terrain, ax, az, props) or not visible(terrain, props, eye, ax, az):
                continue
            cover_side = 1.0 if side > 0 else -1.0
            cx = ax + math.cos(to_player) * 1.9 * cover_side
            cz = az - math.sin(to_player) * 1.9 * cover_side
            cover = make_prop(terrain, rnd.choice(("sandbags", "crate_stack", "rock")), cx, cz,
                              math.degrees(to_player) + 90.0, scale=rnd.uniform(1.6, 2.2))
            others = props + pl.covers + [cover]
            if not visible(terrain, others, eye, ax, az) or not visible(terrain, others, eye, x, z):
                continue
            route = []
            ok = True
            for j in range(3):
                a = rnd.uniform(0, 2 * math.pi)
                rr = rnd.uniform(5.0, 9.0)
                rx, rz = x + math.cos(a) * rr, z + math.sin(a) * rr
                if not good_ground(terrain, rx, rz, others, near_props=1.5) or not visible(terrain, others, eye, rx, rz):
                    ok = False
                    break
                route.append((rx, terrain.height(rx, rz), rz))
            if not ok:
                continue
            pl.points.append((x, terrain.height(x, z), z))
            pl.attacks.append((ax, terrain.height(ax, az), az))
            pl.patrols.append(route)
            pl.covers.append(cover)
            break
        else:
            sys.exit("level %d: could not place enemy start point %d on %s" % (lay.index, k, terrain.name))
    for q in pl.points + pl.attacks + [p for route in pl.patrols for p in route]:
        d = math.hypot(q[0] - pl.player[0], q[2] - pl.player[2])
        if not MIN_RANGE <= d <= MAX_RANGE:
            sys.exit("level %d: a soldier spot is %.0f m from the player" % (lay.index, d))
    return pl


def look_limits(pl):
    yaws = [math.degrees(math.atan2(q[0] - pl.player[0], q[2] - pl.player[2])) for q in pl.points + pl.attacks]
    start = sum(yaws) / len(yaws)
    spread = max(abs(y - start) for y in yaws) + 25.0
    return start, spread


HUMVEE_RIDE = 1.3  # height of a humvee's root above the ground: 1.0 for its hull, times HUMVEE_SCALE of make_vehicles.py
TANK_RIDE = 1.1  # height of a tank's root (the middle of its hull) above the ground


def sails_heavy_targets(lay):
    """Water levels send boats as their heavy targets; land levels send tanks."""
    return lay.variant == "port"


def tank_routes(pl, start_yaw):
    """Two land routes for tanks: each ends 135 to 160 m out, in the player's sight and clear of the
    soldiers' spots, and starts 85 m further out on the same bearing; no route crosses water."""
    lay, t = pl.lay, pl.terrain
    rnd = random.Random(lay.seed + 211)
    px, pz = pl.player[0], pl.player[2]
    starts, ends = [], []
    for side in (-1.0, 1.0):
        for attempt in range(300):
            bearing = start_yaw + side * rnd.uniform(4.0, 16.0)
            dist = rnd.uniform(135.0, 160.0)
            hx, hz = heading_vector(bearing)
            ex, ez = px + hx * dist, pz + hz * dist
            sx, sz = px + hx * (dist + 85.0), pz + hz * (dist + 85.0)
            if not good_ground(t, ex, ez, pl.props, near_props=5.0) or not visible(t, pl.props, pl.eye, ex, ez):
                continue
            if any(math.hypot(ex - q[0], ez - q[2]) < 10.0 for q in pl.points + pl.attacks + ends):
                continue
            if any(t.in_water(ex + (sx - ex) * k / 10.0, ez + (sz - ez) * k / 10.0, 4.0) for k in range(11)):
                continue
            ends.append((ex, t.height(ex, ez) + TANK_RIDE, ez))
            starts.append((sx, t.height(sx, sz) + TANK_RIDE, sz))
            break
        else:
            sys.exit("level %d: could not place a tank route on %s" % (lay.index, t.name))
    return starts, ends
BUILDING_HALF_HEIGHT = 2.5


def explosive_props(pl):
    """Barrels beside attack spots (behind them, seen from the player) and buildings right behind start
    points, so that soldiers standing there die when the player sets them off."""
    lay, t = pl.lay, pl.terrain
    rnd = random.Random(lay.seed + 101)
    px, pz = pl.player[0], pl.player[2]
    entries = []
    for i in range(min(lay.barrels, len(pl.attacks))):
        ax, _, az = pl.attacks[i]
        away = math.atan2(ax - px, az - pz) + math.radians(rnd.choice((-55.0, 55.0)))
        x, z = ax + math.sin(away) * 2.6, az + math.cos(away) * 2.6
        entries.append(obj("barrel%d" % i, template="templates/explosive_barrel",
                           position=(x, t.height(x, z) + 0.55, z)))
    spots = pl.points + pl.attacks + [p for route in pl.patrols for p in route]
    placed = 0
    for i in range(len(pl.points)):
        if placed == lay.buildings:
            break
        sx, _, sz = pl.points[-1 - i]
        away = math.atan2(sx - px, sz - pz)
        x, z = sx + math.sin(away) * 5.5, sz + math.cos(away) * 5.5
        y0 = min(t.height(x + dx, z + dz) for dx in (-4, 0, 4) for dz in (-4, 0, 4))
        house = Prop("house", x, z, y0, 5.3, 2 * BUILDING_HALF_HEIGHT + 0.5)
        if not all(visible(t, [house], pl.eye, q[0], q[2]) for q in spots):
            continue  # it would hide another soldier's spot
        placed += 1
        entries.append(obj("building%d" % (placed - 1), template="templates/building",
                           position=(x, y0 + BUILDING_HALF_HEIGHT - 0.2, z), rotation=(0, math.degrees(away), 0)))
    return entries


def point_chain(name, t, pts, lift):
    return obj(name, children=[obj("c%d" % i, position=(x, t.height(x, z) + lift, z)) for i, (x, z) in enumerate(pts)])


def background_actors(pl):
    """Explosive props, horses ambling along short chains and traffic on a road across the far side."""
    lay, t = pl.lay, pl.terrain
    px, pz = pl.player[0], pl.player[2]
    start_yaw, _ = look_limits(pl)
    hx, hz = heading_vector(start_yaw)
    out = [obj("explosives", children=explosive_props(pl))] if (lay.barrels or lay.buildings) else []
    actors = []
    for i in range(lay.horses):
        side = -1.0 if i % 2 == 0 else 1.0
        base_d, base_s = 55.0 + 6.0 * i, side * (28.0 + 4.0 * i)
        pts = [(px + hx * (base_d + dd) + hz * (base_s + ds), pz + hz * (base_d + dd) - hx * (base_s + ds))
               for dd, ds in ((0.0, 0.0), (8.0, 4.0 * side), (14.0, -2.0 * side))]
        chain = "horse_path%d" % i
        actors.append(point_chain(chain, t, pts, 1.25))
        x, z = pts[0]
        actors.append(obj("horse%d" % i, template="templates/horse", position=(x, t.height(x, z) + 1.25, z),
                          overrides={"moving_car_script": {"position": [
                              "background/%s/c%d" % (chain, k) for k in range(3)]}}))
    for i in range(lay.traffic):
        d = 210.0
        pts = [(px + hx * d + hz * s, pz + hz * d - hx * s) for s in (-120.0, -40.0, 40.0, 120.0)]
        chain = "road%d" % i
        actors.append(point_chain(chain, t, pts, 0.75))
        x, z = pts[0]
        actors.append(obj("car%d" % i, template="templates/traffic_car", position=(x, t.height(x, z) + 0.75, z),
                          overrides={"moving_car_script": {"position": [
                              "background/%s/c%d" % (chain, k) for k in range(len(pts))]}}))
    if actors:
        out.append(obj("background", children=actors))
    return out


def layout_template(pl):
    lay, t = pl.lay, pl.terrain
    start_yaw, spread = look_limits(pl)
    px, py, pz = pl.player
    rel = lambda p: (p[0], p[1], p[2])
    starts = [obj("p%d" % i, position=rel(p)) for i, p in enumerate(pl.points)]
    patrol_points, patrol_lists = [], []
    for i, route in enumerate(pl.patrols):
        names = []
        for j, q in enumerate(route):
            nm = "w%d_%d" % (i, j)
            names.append("registries/wander/points/" + nm)
            patrol_points.append(obj(nm, position=rel(q)))
        patrol_lists.append(obj("route%d" % i, components=[{"type": "class_of_trans", "trasn": names}]))
    attack_points = [obj("a%d" % i, position=rel(q), components=[
        {"type": "target_properties", "is_blocker": True, "is_pillar": False}]) for i, q in enumerate(pl.attacks)]
    attack_lists = [obj("spot%d" % i, components=[
        {"type": "class_of_trans", "trasn": ["registries/firing/points/a%d" % i]}]) for i in range(len(pl.attacks))]
    active_lists = [obj("spot%d" % i, components=[
        {"type": "class_of_trans", "trasn": ["registries/firing/points/a%d" % i]}]) for i in range(len(pl.attacks))]

    wander_all = ["registries/wander/points/" + e["name"] for e in patrol_points]
    registries = obj("registries", children=[
        obj("wander", tag="dest_wand", components=[
            {"type": "position_distributor", "wandering_pos": wander_all},
            {"type": "array_class_of_trans",
             "class_of_trans_array": ["registries/wander/lists/" + e["name"] for e in patrol_lists]}],
            children=[obj("points", children=patrol_points), obj("lists", children=patrol_lists)]),
        obj("firing", tag="dest_pos", components=[
            {"type": "dest_positions", "dest_pos": ["registries/firing/points/" + e["name"] for e in attack_points],
             "array_class_of_trans": ["registries/firing/lists/" + e["name"] for e in attack_lists]}],
            children=[obj("points", children=attack_points), obj("lists", children=attack_lists)]),
        obj("active", tag="dest_pos_active", components=[
            {"type": "dest_positions",
             "array_class_of_trans": ["registries/active/lists/" + e["name"] for e in active_lists]}],
            children=[obj("lists", children=active_lists)]),
    ])

    # Vehicle routes: humvees drive in from the far side of the basin, helicopters come over the
    # northern hills; heavy targets are tanks on land and boats on the water.
    hx, hz = heading_vector(start_yaw)
    far = [(px + hx * 230 + hz * s, pz + hz * 230 - hx * s) for s in (-60.0, 60.0)]
    near = [(px + hx * 120 + hz * s, pz + hz * 120 - hx * s) for s in (-30.0, 30.0)]
    w = t.v["water"]
    vehicles = obj("vehicle_routes", children=[
        obj("humvee_spawn", tag="humvee_spawn_pos", components=[
            {"type": "class_of_trans", "trasn": ["vehicle_routes/humvee_spawn/s%d" % i for i in range(2)]}],
            children=[obj("s%d" % i, position=(x, t.height(x, z) + HUMVEE_RIDE, z)) for i, (x, z) in enumerate(far)]),
        obj("humvee_end", tag="humvee_end_pos", components=[
            {"type": "class_of_trans", "trasn": ["vehicle_routes/humvee_end/e%d" % i for i in range(2)]}],
            children=[obj("e%d" % i, position=(x, t.height(x, z) + HUMVEE_RIDE, z)) for i, (x, z) in enumerate(near)]),
        obj("heli_spawn", tag="heli_spawn_pos", components=[
            {"type": "class_of_trans", "trasn": ["vehicle_routes/heli_spawn/h%d" % i for i in range(2)]}],
            children=[obj("h%d" % i, position=(x, t.height(x, z) + 45.0, z)) for i, (x, z) in enumerate(far)]),
    ])
    # Heavy targets: boats cross the water of water levels; tanks drive in over land elsewhere.
    if sails_heavy_targets(lay):
        heavy_starts = [(w["center"][0] - w["radius"] * 0.5, w["level"], w["center"][1])]
        heavy_ends = [(w["center"][0] + w["radius"] * 0.5, w["level"], w["center"][1])]
    else:
        heavy_starts, heavy_ends = tank_routes(pl, start_yaw)
    vehicles["children"] += [
        obj("tank_spawn", tag="tank_spawn_pos", components=[
            {"type": "class_of_trans", "trasn": ["vehicle_routes/tank_spawn/t%d" % i for i in range(len(heavy_starts))]}],
            children=[obj("t%d" % i, position=p) for i, p in enumerate(heavy_starts)]),
        obj("tank_end", tag="tank_end_pos", components=[
            {"type": "class_of_trans", "trasn": ["vehicle_routes/tank_end/t%d" % i for i in range(len(heavy_ends))]}],
            children=[obj("t%d" % i, position=p) for i, p in enumerate(heavy_ends)]),
    ]

    # Helicopters hover in front of the player, high enough to clear the scenery.
    hover = [(px + hx * d + hz * s, pz + hz * d - hx * s) for d, s in ((115.0, -35.0), (105.0, 30.0), (125.0, 0.0))]
    vehicles["children"].append(obj("heli_dest", tag="heli_dest_pos", components=[
        {"type": "class_of_trans", "trasn": ["vehicle_routes/heli_dest/d%d" % i for i in range(len(hover))]}],
        children=[obj("d%d" % i, position=(x, t.height(x, z) + 24.0, z)) for i, (x, z) in enumerate(hover)]))

    nest = []
    for i, (dx, dz, yaw) in enumerate(((-2.4, 0.6, 75.0), (2.4, 0.6, -75.0), (0.0, -2.2, 0.0))):
        ax, az = math.cos(math.radians(start_yaw)), -math.sin(math.radians(start_yaw))
        fx, fz = heading_vector(start_yaw)
        x = px + ax * dx + fx * dz
        z = pz + az * dx + fz * dz
        nest.append(obj("sandbags%d" % i, template="levels/props/sandbags",
                        position=(x, t.height(x, z) - 0.05, z), rotation=(0, start_yaw + yaw, 0)))
    covers = [prop_entry("cover%d" % i, c) for i, c in enumerate(pl.covers)]

    comp = {
        "type": "array_start_pos",
        "env_no": t.v["env_no"],
        "array_enemy_pos": ["start_points/" + e["name"] for e in starts],
        "level_elements": lay.elements,
        "player_start_pos": "player_start",
        "rot_x_limits": vec(start_yaw + spread, start_yaw - spread, start_yaw),
        "rot_y_limits": [20, -35, 0],
        "should_not_fog": False,
        "is_static": True,
        "speed_of_bird": [3.5, 5],
        "speed_of_chasing": 4,
        "total_time": 0,
        "heavy_target": "templates/attack_boat" if sails_heavy_targets(lay) else "templates/tank",
    }
    doc = obj("level_%02d" % lay.index, tag="env", components=[comp, soldier_dress(t.name, lay.index)], children=[
        obj("player_start", position=pl.player, rotation=(0, start_yaw, 0)),
        obj("start_points", children=starts),
        registries,
        vehicles,
        obj("nest", children=nest),
        obj("cover", children=covers),
    ] + background_actors(pl))
    what = "the weapon trial" if lay.index == 0 else "level %d" % lay.index
    doc["comment"] = ("Layout of %s on terrain variant %d (%s): the player's nest, %d enemy start points "
                      "(%d to %d m away) with their patrol routes and attack spots behind cover, vehicle "
                      "routes. Made by levels/make_levels.py." % (
                          what, t.v["env_no"], t.name, len(pl.points),
                          min(math.dist(pl.player, q) for q in pl.points + pl.attacks),
                          max(math.dist(pl.player, q) for q in pl.points + pl.attacks)))
    return doc


# ---- scenery of each variant ----------------------------------------------------------------------

def scatter_props(terrain, vantages):
    """Scenery kept out of the fields of fire: nothing stands between any vantage and the basin."""
    rnd = random.Random(terrain.v["seed"] + 7)
    kinds = {"desert": [("rock", 26), ("palm", 10), ("wall", 8), ("crate_stack", 5)],
             "forest": [("tree_broadleaf", 60), ("rock", 16), ("wall", 3), ("crate_stack", 3)],
             "snow": [("tree_pine", 55), ("rock", 20), ("crate_stack", 3)],
             "town": [("house", 46), ("wall", 14), ("crate_stack", 6), ("tree_broadleaf", 10)],
             "port": [("container", 34), ("crate_stack", 14), ("rock", 8), ("wall", 4)]}[terrain.name]
    props = []
    # Two watch towers stand on the basin's flanks in every variant.
    for tx, tz in ((-150.0, 40.0), (150.0, -20.0)):
        props.append(make_prop(terrain, "watch_tower", tx, tz, rnd.uniform(0, 90)))
    w = terrain.v["water"]
    for kind, count in kinds:
        placed = 0
        for _ in range(count * 40):
            if placed == count:
                break
            if kind == "palm" and rnd.random() < 0.7:
                a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(w["radius"] + 3, w["radius"] + 14)
                x, z = w["center"][0] + math.cos(a) * r, w["center"][1] + math.sin(a) * r
            else:
                x, z = rnd.uniform(-300, 300), rnd.uniform(-260, 300)
            if terrain.in_water(x, z, 3.0):
                continue
            # Keep the fields of fire open: no scenery in the wedge in front of any vantage point.
            blocked = False
            for vx in vantages:
                dx, dz = x - vx, z - PLAYER_Z
                d = math.hypot(dx, dz)
                ang = abs(math.degrees(math.atan2(dx, dz)))
                if d < 240 and ang < 55:
                    blocked = True
                if d < 12:
                    blocked = True
            if blocked:
                continue
            scale = rnd.uniform(1.5, 3.5) if kind == "rock" else rnd.uniform(0.85, 1.2)
            p = make_prop(terrain, kind, x, z, rnd.uniform(0, 360), scale)
            if any(math.hypot(p.x - q.x, p.z - q.z) < p.r + q.r + 1.0 for q in props):
                continue
            props.append(p)
            placed += 1
    return props


# ---- ground detail texture ------------------------------------------------------------------------

# ---- the level scene ------------------------------------------------------------------------------

def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor), "pivot": list(pivot),
            "anchored_position": list(pos), "size_delta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
            "anchored_position": [0, 0], "size_delta": [0, 0]}


TRANSLATED = {"type": "Langauge_Changer_UI_Text"}  # the label's text is its key in the language documents


def label(name, text, anchor, pos, size, font_size, color=(1, 1, 1, 1), translated=True):
    return obj(name, components=[rect(anchor, pos, size), {
        "type": "Text", "text": text, "font_size": font_size, "alignment": 4, "color": list(color), "wrap": False}] +
        ([dict(TRANSLATED)] if translated else []))


def start_panel():
    """The panel the level waits behind (time stands still) until its start button is pressed."""
    button = obj("start_button", components=[
        rect((0.5, 0.5), (0, -120), (320, 96)),
        {"type": "Image", "color": [0.85, 0.55, 0.12, 1]},
        {"type": "Button", "on_click": [{"target": "game_starter", "component": "game_starter",
                                         "op": "start_the_game"}]}],
        children=[obj("caption", components=[stretch(), {
            "type": "Text", "text": "START", "font_size": 40, "alignment": 4, "color": [1, 1, 1, 1],
            "wrap": False, "raycast_target": False}, dict(TRANSLATED)])])
    panel = obj("start_panel", components=[stretch()], children=[
        obj("dim", components=[stretch(), {"type": "Image", "color": [0, 0, 0, 0.55]}]),
        label("title", "MISSION", (0.5, 0.5), (0, 170), (900, 80), 56),
        label("level_caption", "LEVEL", (0.5, 0.5), (-70, 60), (200, 60), 40),
        label("level_number", "1", (0.5, 0.5), (90, 60), (120, 60), 48, (1, 0.85, 0.3, 1), translated=False),
        label("hint", "Drag to aim, raise the scope, hold FIRE", (0.5, 0.5), (0, -10), (900, 40), 24,
              (0.9, 0.9, 0.9, 1)),
        button])
    return obj("start_canvas", components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5, "sort_order": 10}],
        children=[panel])


def tutorial_canvas():
    """The guided tutorial's three panels (move, zoom, shoot), hidden until a step shows one."""
    def panel(name, text):
        return obj(name, active=False, components=[rect((0.5, 1.0), (0, -90), (760, 70)),
                                                   {"type": "Image", "color": [0, 0, 0, 0.5]}],
                   children=[label("text", text, (0.5, 0.5), (0, 0), (740, 60), 30)])
    tut = obj("tutorial", tag="tutorial", components=[{
        "type": "tutorial", "move_tut_panel": "tutorial_canvas/move_panel",
        "zoom_btn_panel": "tutorial_canvas/zoom_panel", "shoot_tut_panel": "tutorial_canvas/shoot_panel"}])
    return obj("tutorial_canvas", components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5, "sort_order": 5}],
        children=[panel("move_panel", "Drag anywhere to look around"),
                  panel("zoom_panel", "Tap the round slider to raise the scope"),
                  panel("shoot_panel", "Hold FIRE to shoot"), tut])


def player_wiring():
    """The player's weapons and health, wired to the heads-up display's controls and overlays."""
    controls = "ingamegui/ingame_penel/controls/"
    gun = {
        "zoom_btn": controls + "scope_slider",
        "shoot_btn": controls + "fire_button",
        "switch_btn": "ingamegui/ingame_penel/switch_button",
        "zoom_panel": controls + "zoom_panel",
        "non_zoom_panel": controls + "non_zoom_panel",
        "crosshair": "ingamegui/ingame_penel/cross",
        "clip_size_panel": controls + "clip_marks",
        "head_shot_obj": controls + "head_shot_mark",
        "scope_flash": controls + "zoom_panel/shot_flash",
        "golden_bullet_obj": "templates/golden_bullet",
    }
    wiring = {"camera_rig/gun_camera/weapons/%s:Gun" % w: dict(gun) for w in
              ("rocket_launcher", "sniper_rifle", "semi_auto_rifle", "hunting_rifle", "machine_gun")}
    wiring[":hit_direction_marker"] = {side: controls + "hit_" + side for side in ("left", "right", "ahead", "behind")}
    wiring[":player_damage_controller"] = {
        "damage_shower_texture": controls + "damage_overlay",
        "scraths": controls + "scratches",
        "ingame_panel": "ingamegui/ingame_penel",
    }
    return wiring


def spawner_tables():
    """The spawner's per-level tables, index 0 the weapon trial and n level n: written once, into the
    spawner's template, from LAYOUTS."""
    return {
        "number_of_waves": [l.waves for l in LAYOUTS],
        "max_number_of_waves": [l.wave_bound for l in LAYOUTS],
        "number_of_helis": [l.helis for l in LAYOUTS],
        "number_of_humvees": [l.humvees for l in LAYOUTS],
        "number_of_tank": [l.tanks for l in LAYOUTS],
    }


def spawner_template():
    doc = obj("enemy_spawner", tag="enemy_spawner", components=[dict(
        {"type": "enemy_spawner"}, **spawner_tables(), enemy_soldier_prefab="templates/soldier",
        heli_prefab=None, humvee_prefab=None, tank_prefab=None)])
    doc["comment"] = (
        "The level's wave spawner, tagged \"enemy_spawner\". Every table is indexed by level index: 0 the weapon "
        "trial, 1 to %d the levels of the mission; these are the only copy of the tables (the level scene sets only "
        "the vehicle templates). A wave has a random size below its max_number_of_waves bound, held within 2 to 10 "
        "(the trial releases exactly the bound); after each wave one helicopter, one humvee and one heavy target "
        "follow while the level still owes them (the trial rotates the three kinds, one per wave). Made by "
        "levels/make_levels.py from its layouts." % LAST_LEVEL)
    return doc


def level_scene():
    variants = sorted(VARIANTS, key=lambda n: VARIANTS[n]["env_no"])
    objects = [
        # The text table; kept across scene loads, so a later scene's copy gives way to the first.
        obj("Language_Changer_Manager", components=[{"type": "Language_Changer_Manager"}]),
        # Walkable surfaces come baked with the layouts that need one; the scene's load bakes none.
        obj("walkable_surface", components=[{"type": "NavBakedScene"}]),
        # One terrain shows per level: each variant is built the first time it is shown, so a
        # level's load parses and builds only its own.
        obj("envirnoments", children=[
            obj(n, active=False, components=[{"type": "TemplateOnActivate", "content": "levels/terrain_" + n}])
            for n in variants]),
        obj("layout_origin"),
        obj("Player", template="templates/player", tag="Player", overrides=player_wiring()),
        obj("ingamegui", template="templates/ingame_hud", tag="ingamegui", overrides={
            # The round slider is also the scope's button: a tap raises or lowers the scope.
            "ingame_penel/controls/scope_slider:Button": {
                "on_click": [{"target": "Player", "component": "FPSInputController", "op": "zoom_pressed"}]}}),
        start_panel(),
        tutorial_canvas(),
        obj("tut_manager", tag="tut_manager", components=[{"type": "tut_manager", "should_show_help": True}]),
        obj("game_starter", components=[{
            "type": "game_starter",
            "envirnoments": ["envirnoments/" + n for n in variants],
            "env_array": ["levels/level_%02d" % l.index for l in LAYOUTS],
            "env_array_pos": ["layout_origin"] * len(LAYOUTS),
            "enemy_templates": ["templates/soldier", "templates/watch_tower", "templates/nav_soldier",
                                "templates/paratrooper", "templates/clip_soldier"],
            "level_show_text": "start_canvas/start_panel/level_number",
            "start_panel": "start_canvas/start_panel",
            "tutorial_panel": "tutorial_canvas/move_panel",
            "start_objs": ["ingamegui/ingame_penel"],
            "player": "Player",
            "play_it_is": False}]),
        obj("interactive_sound", template="templates/interactive_sound", tag="interactive_sound"),
        obj("ingame_music", template="templates/ingame_music", tag="ingame_music"),
        obj("rocket_damage_controller", tag="rocket_damage_controller", components=[{
            "type": "rocket_damage_controller", "explosion": "templates/player_rocket_explosion",
            "min_explode_distance": 5}]),
        obj("store_item_controller", tag="store_item_controller", components=[
            {"type": "store_item_controller", "jet": "templates/strike_jet"}]),
        obj("enemy_spawner", template="templates/enemy_spawner", tag="enemy_spawner",
            overrides={"enemy_spawner": dict(enemy_soldier_prefab="templates/soldier",
                                             humvee_prefab="templates/humvee", heli_prefab="templates/attack_heli",
                                             tank_prefab="templates/attack_boat")}),
        # The kill camera: no golden shot of an earlier level is left running; one bullet manager.
        obj("golden_bullet", components=[{"type": "golden_bullet_setter"}, {"type": "bullet_manager"}]),
    ]
    doc = {"comment": ("The level scene, set up at run time for the level being played: game_starter places the "
                       "level's layout (levels/level_NN, index 0 the weapon trial) and shows its terrain variant; "
                       "the spawner's tables are indexed the same way. The registries (dest_wand, dest_pos, "
                       "dest_pos_active) and the vehicle routes come with each layout, because their per-start-"
                       "point lists belong to its start points. Made by levels/make_levels.py."),
           "objects": objects}
    return doc


def main():
    nav_bakes = []
    sky_materials()
    for name, doc in prop_templates().items():
        write("props/%s.json" % name, doc)
    for name in VARIANTS:
        terrain = Terrain(name)
        lays = [l for l in LAYOUTS if l.variant == name]
        props = scatter_props(terrain, sorted({l.vantage_x for l in LAYOUTS}))
        write("terrain_%s.json" % name, variant_template(terrain, props))
        for lay in lays:
            if lay.kind in ("heli", "boat"):
                write("level_%02d.json" % lay.index, ride_levels.ride_layout(sys.modules[__name__], lay, terrain, props))
                print("level %2d on %-6s: a %s ride" % (lay.index, name, lay.kind))
                continue
            pl = place_layout(lay, terrain, props)
            doc = layout_template(pl)
            if lay.kind == "nav":
                ride_levels.add_cover_kinds(sys.modules[__name__], pl, doc, random.Random(lay.seed + 1))
                doc["components"].append(ride_levels.nav_surface_component(lay))
                nav_bakes.append({"layout": "levels/level_%02d" % lay.index, "terrain": "levels/terrain_" + name,
                                  "file": "levels/level_%02d.nav" % lay.index})
            write("level_%02d.json" % lay.index, doc)
            dists = [math.dist(pl.player, q) for q in pl.points]
            print("level %2d on %-6s: %d start points, %3.0f-%3.0f m, elements %s" % (
                lay.index, name, len(pl.points), min(dists), max(dists), lay.elements))
    write_asset("templates/enemy_spawner.json", spawner_template())
    write("levels.json", {
        "comment": ("What each level is, for the content checks and the campaign tools: its terrain kind and "
                    "whether it is fought on foot (static), as a ride (heli, boat) or against navigating "
                    "soldiers (nav). Made by levels/make_levels.py."),
        "last_level": LAST_LEVEL,
        "terrains": sorted(VARIANTS, key=lambda n: VARIANTS[n]["env_no"]),
        "levels": [{"index": l.index, "terrain": l.variant, "kind": l.kind} for l in LAYOUTS]})
    nav_bakes.sort(key=lambda e: e["layout"])
    write("nav_bakes.json", {"comment": ("Levels whose walkable surface is baked with the content: "
                                         "build/<preset>/tools/nav_bake/sniper_nav_bake writes each file. "
                                         "Made by levels/make_levels.py."), "bakes": nav_bakes})
    with open(os.path.join(HERE, "..", "scenes", "assult_scene.json"), "w") as f:
        f.write(dumps(level_scene()) + "\n")
    # The menus' generator adds the level's shop, loading screen and prompts to the scene written here.
    sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "menus"))
    import make_menus
    make_menus.patch_level_scene()


if __name__ == "__main__":
    main()
