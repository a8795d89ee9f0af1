#!/usr/bin/env python3
"""Writes the vehicle, explosive prop, background actor, air strike and golden bullet templates.

Everything is built from primitive shapes, like the rest of the game's content. Each vehicle keeps
one box collider on its root (the object tagged "Enemy" that carries its damage component), so a
bullet or rocket that strikes any part of it reaches that component; the root sits at the middle
of the hull and the parts hang around it.

Run from anywhere: python3 assets/templates/make_vehicles.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ANIM = os.path.join(HERE, "..", "anim")

OLIVE = [0.33, 0.36, 0.22, 1]
DARK = [0.12, 0.12, 0.12, 1]
STEEL = [0.3, 0.32, 0.34, 1]
GLASS = [0.2, 0.3, 0.38, 1]
BURNT = [0.08, 0.07, 0.06, 1]
HELI_GREY = [0.28, 0.31, 0.29, 1]
RED = [0.62, 0.14, 0.1, 1]
GOLD = [1.0, 0.78, 0.2, 1]
MARKING = [0.86, 0.84, 0.74, 1]
LAMP = [1.0, 0.95, 0.7, 1]
TAIL_LAMP = [0.85, 0.1, 0.08, 1]

# Vehicles are built a size up from life, like the soldiers, so they fill the scope at the
# distances the levels set them; the collider, the wheels and the wreck scale with them.
HUMVEE_SCALE = 1.3  # keep HUMVEE_RIDE in levels/make_levels.py at 1.0 x this
HELI_SCALE = 1.25


def box(name, size, position=(0, 0, 0), color=OLIVE, rotation=None, components=(), children=(), **extra):
    e = {"name": name, "position": list(position)}
    if rotation is not None:
        e["rotation"] = list(rotation)
    e["components"] = [{"type": "MeshRenderer", "primitive": {"shape": "box", "size": list(size)}, "color": color}]
    e["components"] += list(components)
    if children:
        e["children"] = list(children)
    e.update(extra)
    return e


def cylinder(name, radius, height, position=(0, 0, 0), rotation=(0, 0, 0), color=DARK, components=(), **extra):
    e = {"name": name, "position": list(position), "rotation": list(rotation),
         "components": [{"type": "MeshRenderer",
                         "primitive": {"shape": "cylinder", "radius": radius, "height": height, "segments": 14},
                         "color": color}] + list(components)}
    e.update(extra)
    return e


def smoke(name="smoke", position=(0, 1, 0), active=False, rate=18, size=0.8, end_size=3.5):
    e = {"name": name, "position": list(position), "rotation": [-90, 0, 0],
         "components": [{"type": "ParticleEffect", "preset": "smoke", "rate": rate, "lifetime": 2.5,
                         "size": size, "end_size": end_size}]}
    if not active:
        e["active"] = False
    return e


def fire(name="fire", position=(0, 0.8, 0)):
    return {"name": name, "position": list(position), "rotation": [-90, 0, 0],
            "components": [{"type": "ParticleEffect", "preset": "explosion", "looping": True, "rate": 25,
                            "lifetime": 0.5, "size": 0.6, "end_size": 0.2, "speed": 2}]}


def audio(clip, volume=1.0, loop=True, play=True, pitch=None):
    """A positioned sound that starts by itself, and what holds it at the player's effects volume."""
    source = {"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop, "play_on_awake": play,
              "spatial_blend": 1}
    if pitch is not None:
        source["pitch"] = pitch
    return [source, {"type": "effects_volume"}]


def mount(name, position, fire_rate, has_rocket=False, path=None):
    """A mounted gun: turns to the player and fires once it is told to (or the player comes close).
    `path`: the mount's path from the template root."""
    comp = {"type": "enemy_weapon_controller", "fire_rate": fire_rate, "min_distance": 0,
            "bullet_prefab": "templates/enemy_bullet", "bullet_pos": [(path or name) + "/muzzle"],
            "has_rocket": has_rocket}
    if has_rocket:
        comp["rocket_prefab"] = "templates/enemy_rocket"
    speaker = {"type": "AudioSource", "play_on_awake": False, "loop": False, "spatial_blend": 1}
    return {"name": name, "position": list(position), "components": [comp, speaker], "children": [
        cylinder("barrel", 0.07, 1.4, position=(0, 0, 0.7), rotation=(90, 0, 0), color=DARK),
        box("breech", (0.35, 0.3, 0.5), color=STEEL),
        {"name": "muzzle", "position": [0, 0, 1.5]},
    ]}


def humvee():
    wheels = []
    for i, (x, z) in enumerate(((-1.05, 1.45), (1.05, 1.45), (-1.05, -1.45), (1.05, -1.45))):
        wheels.append({"name": "wheel_%d" % i, "position": [x, -0.55, z], "components": [
            {"type": "rotate", "rotate_along": "x", "speed": 360}], "children": [
            cylinder("tyre", 0.45, 0.35, rotation=(0, 0, 90), color=DARK)]})
    return {
        "comment": "An armed humvee (tagged \"Enemy\"): Humvee_Mover drives it from its start point to the end point "
                   "of its number, stops the wheels and lets the turret gun fire at the player. One box collider "
                   "on the root takes every hit; it smokes at half health and leaves a wreck and an explosion. "
                   "Made by templates/make_vehicles.py.",
        "name": "humvee",
        "tag": "Enemy",
        "scale": [HUMVEE_SCALE] * 3,
        "components": [
            {"type": "Humvee_Mover",
             "tires": ["wheel_0", "wheel_1", "wheel_2", "wheel_3"],
             "weapon": "turret/gun", "smoke_effect": "smoke",
             "air_strike_explosion": "templates/vehicle_explosion", "Destroyed_Humvee": "templates/humvee_wreck"},
            {"type": "What_To_do_With_Humvee", "Stay_and_Fire": True},
            {"type": "BoxCollider", "size": [2.3, 1.9, 4.7]},
            *audio("sounds/engine_loop.wav", volume=0.7),
        ],
        "children": [
            box("hull", (2.2, 0.9, 4.6), (0, -0.05, 0)),
            box("hood", (2.0, 0.25, 1.4), (0, 0.5, 1.5)),
            box("cabin", (2.0, 0.8, 2.2), (0, 0.8, -0.4)),
            box("windscreen", (1.8, 0.5, 0.08), (0, 0.85, 0.72), color=GLASS, rotation=(-15, 0, 0)),
            box("grille", (1.6, 0.5, 0.1), (0, 0.05, 2.32), color=DARK),
            box("bumper", (2.3, 0.2, 0.25), (0, -0.35, 2.35), color=DARK),
            box("lamp_l", (0.3, 0.16, 0.06), (-0.75, 0.25, 2.33), color=LAMP),
            box("lamp_r", (0.3, 0.16, 0.06), (0.75, 0.25, 2.33), color=LAMP),
            box("tail_lamp_l", (0.2, 0.14, 0.06), (-0.9, 0.2, -2.32), color=TAIL_LAMP),
            box("tail_lamp_r", (0.2, 0.14, 0.06), (0.9, 0.2, -2.32), color=TAIL_LAMP),
            box("side_window_l", (0.06, 0.4, 1.6), (-1.01, 0.95, -0.4), color=GLASS),
            box("side_window_r", (0.06, 0.4, 1.6), (1.01, 0.95, -0.4), color=GLASS),
            box("marking_l", (0.04, 0.42, 0.42), (-1.12, 0.05, -0.4), color=MARKING),
            box("marking_r", (0.04, 0.42, 0.42), (1.12, 0.05, -0.4), color=MARKING),
            box("marking_hood", (0.6, 0.04, 0.6), (0, 0.64, 1.5), color=MARKING),
            box("spare_wheel", (0.9, 0.9, 0.3), (0, 0.4, -2.45), color=DARK),
        ] + wheels + [
            {"name": "turret", "position": [0, 1.35, -0.4], "children": [
                cylinder("ring", 0.55, 0.3, color=STEEL),
                box("shield", (1.0, 0.55, 0.1), (0, 0.35, 0.5), color=STEEL),
                mount("gun", (0, 0.35, 0.1), fire_rate=1.5, path="turret/gun"),
            ]},
            smoke(position=(0, 1.0, 1.4)),
        ],
    }


def humvee_wreck():
    return {
        "comment": "What is left of a humvee: a burnt hull, still burning and smoking. Made by templates/make_vehicles.py.",
        "name": "humvee_wreck",
        "scale": [HUMVEE_SCALE] * 3,
        "children": [
            box("hull", (2.2, 0.7, 4.4), (0, -0.2, 0), color=BURNT, rotation=(4, 6, -3)),
            box("cabin", (1.9, 0.5, 2.0), (0.1, 0.35, -0.5), color=BURNT, rotation=(8, 10, 6)),
            fire(position=(0, 0.4, 0.6)),
            smoke(active=True, position=(0, 1.0, 0), rate=10),
        ],
    }


TANK_GREEN = [0.27, 0.31, 0.2, 1]
TANK_SHADE = [0.2, 0.23, 0.15, 1]


def tank():
    """A tracked tank: hull on two tracks with road wheels, a turret that turns to the player and a
    long barrel that pitches to it. The root is the middle of the hull, 1.1 m above the ground."""
    wheels = []
    # Road wheels on the outside of the tracks, so that they show from the side.
    for side, x in (("l", -2.22), ("r", 2.22)):
        for i, z in enumerate((-2.6, -1.3, 0.0, 1.3, 2.6)):
            wheels.append({"name": "wheel_%s%d" % (side, i), "position": [x, -0.68, z], "components": [
                {"type": "rotate", "rotate_along": "x", "speed": 240}], "children": [
                cylinder("disc", 0.4, 0.1, rotation=(0, 0, 90), color=TANK_SHADE)]})
    gun = {"name": "gun", "position": [0, 0.42, 1.35], "children": [
        box("mantlet", (0.9, 0.6, 0.5), (0, 0, 0.1), color=TANK_SHADE),
        cylinder("barrel", 0.12, 4.4, position=(0, 0, 2.4), rotation=(90, 0, 0), color=TANK_SHADE),
        cylinder("muzzle_brake", 0.19, 0.45, position=(0, 0, 4.55), rotation=(90, 0, 0), color=DARK),
        {"name": "muzzle", "position": [0, 0, 4.9], "components": [
            {"type": "AudioSource", "play_on_awake": False, "loop": False, "spatial_blend": 1}], "children": [
            {"name": "flash", "active": False, "components": [
                {"type": "MeshRenderer", "primitive": {"shape": "sphere", "radius": 0.45, "segments": 10, "rings": 6},
                 "color": [1, 0.82, 0.35, 1]},
                {"type": "ParticleEffect", "preset": "muzzle_flash", "size": 0.6}]}]},
    ]}
    turret = {"name": "turret", "position": [0, 0.55, -0.5], "children": [
        box("turret_body", (2.4, 0.85, 3.0), (0, 0.42, -0.1), color=TANK_GREEN),
        box("turret_cheek", (1.9, 0.6, 0.6), (0, 0.4, 1.55), color=TANK_GREEN, rotation=(-20, 0, 0)),
        box("bustle", (2.0, 0.6, 0.9), (0, 0.45, -1.95), color=TANK_SHADE),
        cylinder("cupola", 0.36, 0.35, position=(0.6, 1.0, -0.5), color=TANK_GREEN),
        cylinder("antenna", 0.025, 2.2, position=(-0.85, 1.9, -1.6), color=DARK),
        gun,
    ]}
    return {
        "comment": "A tracked tank (tagged \"Enemy\"), the heavy target of land levels: tank_controller drives it "
                   "to the point the spawner sends it (\"SetDestination\"), stops the wheels, turns the turret to "
                   "the player and fires shells (templates/tank_shell) that burst near the player. Its armour takes "
                   "half of a rifle bullet; rockets and air strikes count in full. One box collider on the root "
                   "takes every hit; it smokes at half health and leaves an explosion and a wreck. Made by "
                   "templates/make_vehicles.py.",
        "name": "tank",
        "tag": "Enemy",
        "components": [
            {"type": "tank_controller", "turret": "turret", "gun": "turret/gun", "muzzle": "turret/gun/muzzle",
             "muzzle_flash": "turret/gun/muzzle/flash", "smoke_effect": "smoke", "wheels": [w["name"] for w in wheels],
             "shell_prefab": "templates/tank_shell", "explosion": "templates/vehicle_explosion",
             "wreck": "templates/tank_wreck", "speed": 4, "ride_height": 1.1},
            {"type": "BoxCollider", "size": [3.8, 2.9, 7.2], "center": [0, 0.35, 0]},
            *audio("sounds/engine_loop.wav", volume=0.8, pitch=0.7),
        ],
        "children": [
            box("track_l", (0.85, 1.0, 7.0), (-1.75, -0.6, 0), color=DARK),
            box("track_r", (0.85, 1.0, 7.0), (1.75, -0.6, 0), color=DARK),
            box("hull", (2.7, 0.9, 6.3), (0, 0.05, -0.1), color=TANK_GREEN),
            box("fenders", (3.8, 0.12, 6.9), (0, 0.0, 0), color=TANK_SHADE),
            box("glacis", (2.7, 0.2, 1.4), (0, 0.22, 3.25), color=TANK_GREEN, rotation=(22, 0, 0)),
            box("engine_deck", (2.5, 0.2, 1.8), (0, 0.55, -2.3), color=TANK_SHADE),
        ] + wheels + [
            turret,
            smoke(position=(0, 1.3, -2.4)),
        ],
    }


def tank_wreck():
    return {
        "comment": "What is left of a tank: a burnt hull on its tracks, the turret knocked askew, still burning "
                   "and smoking. Made by templates/make_vehicles.py.",
        "name": "tank_wreck",
        "children": [
            box("track_l", (0.85, 0.9, 7.0), (-1.75, -0.65, 0), color=BURNT),
            box("track_r", (0.85, 0.9, 7.0), (1.75, -0.65, 0), color=BURNT, rotation=(0, 0, 4)),
            box("hull", (2.7, 0.8, 6.2), (0, 0.0, 0), color=BURNT, rotation=(2, 0, -3)),
            box("turret", (2.3, 0.8, 2.9), (0.4, 0.9, -0.8), color=BURNT, rotation=(6, 28, 10)),
            cylinder("barrel", 0.12, 4.0, position=(1.4, 0.8, 1.2), rotation=(96, 28, 0), color=BURNT),
            fire(position=(0, 0.8, -1.0)),
            smoke(active=True, position=(0, 1.4, -0.5), rate=12),
        ],
    }


def tank_shell():
    return {
        "comment": "A tank's shell: an enemy_bullet_mover rocket that deals 4 when it passes through the player, and "
                   "one time in four where it lands; projectile_damage shows the blast where it bursts. Made by "
                   "templates/make_vehicles.py.",
        "name": "tank_shell",
        "layer": 8,
        "components": [
            {"type": "enemy_bullet_mover", "is_rocket": True},
            {"type": "projectile_damage", "effect": "templates/enemy_explosion", "radius": 6, "force": 500},
            {"type": "SphereCollider", "radius": 0.25},
        ],
        "children": [
            cylinder("body", 0.09, 0.6, rotation=(90, 0, 0), color=[0.55, 0.45, 0.2, 1], layer=8),
            {"name": "trail", "position": [0, 0, -0.4], "rotation": [0, 180, 0], "layer": 8,
             "components": [{"type": "ParticleEffect", "preset": "smoke", "rate": 30, "lifetime": 0.8, "size": 0.25,
                             "end_size": 0.9}]},
        ],
    }


def heli():
    return {
        "comment": "An attack helicopter (tagged \"Enemy\"): heli_controller flies it to a hovering point, turns it "
                   "to the player and starts the nose gun (bullets, at times rockets). The main rotor and the tail "
                   "rotor turn; one box collider on the root takes every hit. Made by templates/make_vehicles.py.",
        "name": "attack_heli",
        "tag": "Enemy",
        "scale": [HELI_SCALE] * 3,
        "components": [
            {"type": "heli_controller", "Destroyed_Heli_Prefab": "templates/heli_wreck",
             "air_strike_explosion": "templates/vehicle_explosion", "smoke_effect": "smoke", "weapon": "nose_gun"},
            {"type": "BoxCollider", "size": [2.4, 2.6, 9.0]},
            *audio("sounds/rotor_loop.wav", volume=0.9),
        ],
        "children": [
            box("cabin", (1.8, 1.7, 4.2), (0, 0, 0.6), color=HELI_GREY),
            box("canopy", (1.3, 0.8, 1.6), (0, 0.55, 2.3), color=GLASS, rotation=(-20, 0, 0)),
            box("tail_boom", (0.5, 0.5, 5.0), (0, 0.3, -3.8), color=HELI_GREY),
            box("fin", (0.12, 1.4, 0.9), (0, 0.9, -6.1), color=HELI_GREY),
            box("stub_wings", (3.6, 0.12, 0.8), (0, -0.3, 0.4), color=HELI_GREY),
            box("skid_l", (0.1, 0.1, 3.6), (-0.9, -1.2, 0.6), color=DARK),
            box("skid_r", (0.1, 0.1, 3.6), (0.9, -1.2, 0.6), color=DARK),
            cylinder("mast", 0.15, 0.6, position=(0, 1.1, 0.4), color=DARK),
            {"name": "rotor", "position": [0, 1.45, 0.4], "components": [
                {"type": "rotate", "rotate_along": "y", "speed": 900}], "children": [
                box("blade_a", (11.0, 0.05, 0.35), color=DARK),
                box("blade_b", (0.35, 0.05, 11.0), color=DARK)]},
            {"name": "tail_rotor", "position": [0.3, 0.9, -6.1], "components": [
                {"type": "rotate", "rotate_along": "x", "speed": 1500}], "children": [
                box("blade", (0.04, 1.8, 0.2), color=DARK)]},
            box("marking_l", (0.04, 0.6, 0.6), (-0.92, 0.1, 0.2), color=MARKING),
            box("marking_r", (0.04, 0.6, 0.6), (0.92, 0.1, 0.2), color=MARKING),
            box("tail_band", (0.54, 0.54, 0.5), (0, 0.3, -5.2), color=MARKING),
            box("beacon", (0.2, 0.14, 0.2), (0, 0.92, -0.9), color=TAIL_LAMP),
            mount("nose_gun", (0, -0.75, 2.7), fire_rate=1.5, has_rocket=True),
            smoke(position=(0, 0.6, -1.5)),
        ],
    }


def heli_wreck():
    return {
        "comment": "A shot-down helicopter falling and burning. Made by templates/make_vehicles.py.",
        "name": "heli_wreck",
        "scale": [HELI_SCALE] * 3,
        "components": [{"type": "RigidBody", "mass": 800},
                       {"type": "BoxCollider", "size": [1.8, 1.6, 4.0]}],
        "children": [
            box("cabin", (1.8, 1.6, 4.0), color=BURNT),
            box("tail_boom", (0.5, 0.5, 4.0), (0, 0.3, -3.6), color=BURNT, rotation=(0, 15, 10)),
            fire(position=(0, 0.6, 0)),
            smoke(active=True, position=(0, 1.2, 0), rate=14),
        ],
    }


def vehicle_explosion():
    parts = []
    for i, (x, y, z) in enumerate(((0.6, 1.0, 0.3), (-0.7, 1.2, -0.2), (0.2, 1.5, -0.8), (-0.3, 0.9, 0.9))):
        parts.append(box("debris_%d" % i, (0.5, 0.3, 0.6), (x, y, z), color=BURNT, components=[
            {"type": "RigidBody", "mass": 20}, {"type": "BoxCollider", "size": [0.5, 0.3, 0.6]},
            {"type": "eexxplode", "explosion": "templates/enemy_explosion"}]))
    return {
        "comment": "A vehicle or barrel going up: a fireball, black smoke and hull pieces thrown apart (ScatterParts) "
                   "that burst again where they land on the ground. Made by templates/make_vehicles.py.",
        "name": "vehicle_explosion",
        "components": [
            {"type": "ParticleEffect", "preset": "explosion", "burst_count": 80, "size": 2.5, "end_size": 6,
             "speed": 9},
            {"type": "ScatterParts", "x": True, "y": False, "z": True, "minimumForce": -40, "maximumForce": 40,
             "partsToScatter": ["debris_%d" % i for i in range(len(parts))]},
            *audio("sounds/barrel_blast.ogg", volume=1.0, loop=False),
        ],
        "children": [smoke(active=True, position=(0, 1, 0), rate=30, size=2, end_size=8)] + parts,
    }


def barrel():
    return {
        "comment": "An explosive barrel (tagged \"explosion_barrel\"): one bullet or rocket sets it off; the blast "
                   "kills soldiers and horses within 6 units. Made by templates/make_vehicles.py.",
        "name": "explosive_barrel",
        "tag": "explosion_barrel",
        "position": [0, 0.6, 0],
        "components": [
            {"type": "on_barrel_explode", "destroy_prefab": ["templates/vehicle_explosion", "templates/barrel_debris"],
             "barrel_explosion": "templates/enemy_explosion", "is_building": False},
            {"type": "CapsuleCollider", "radius": 0.45, "height": 1.2},
        ],
        "children": [
            cylinder("drum", 0.42, 1.2, color=RED),
            cylinder("band_top", 0.44, 0.06, position=(0, 0.4, 0), color=DARK),
            cylinder("band_bottom", 0.44, 0.06, position=(0, -0.4, 0), color=DARK),
        ],
    }


def barrel_debris():
    return {
        "comment": "Burning pieces of a barrel. Made by templates/make_vehicles.py.",
        "name": "barrel_debris",
        "children": [fire(position=(0, 0.2, 0)), smoke(active=True, position=(0, 0.5, 0), rate=8)],
    }


def building():
    walls = [
        box("wall_front", (8, 5, 0.4), (0, 0, 3.8), color=[0.72, 0.64, 0.5, 1]),
        box("wall_back", (8, 5, 0.4), (0, 0, -3.8), color=[0.72, 0.64, 0.5, 1]),
        box("wall_left", (0.4, 5, 7.6), (-3.8, 0, 0), color=[0.68, 0.6, 0.47, 1]),
        box("wall_right", (0.4, 5, 7.6), (3.8, 0, 0), color=[0.68, 0.6, 0.47, 1]),
        box("roof", (8.6, 0.4, 8.6), (0, 2.7, 0), color=[0.45, 0.38, 0.3, 1]),
        box("door", (1.4, 2.4, 0.1), (0, -1.3, 4.02), color=[0.3, 0.2, 0.12, 1]),
        box("window_l", (1.2, 1.0, 0.1), (-2.3, 0.6, 4.02), color=DARK),
        box("window_r", (1.2, 1.0, 0.1), (2.3, 0.6, 4.02), color=DARK),
    ]
    return {
        "comment": "A destructible building (tagged \"explosion_barrel\", is_building): 15 bullets or one rocket "
                   "bring it down; the blast kills soldiers within 6 units of its centre. The root is the centre "
                   "of the house, 2.5 units above its floor. Made by templates/make_vehicles.py.",
        "name": "building",
        "tag": "explosion_barrel",
        "components": [
            {"type": "on_barrel_explode", "destroy_prefab": ["templates/vehicle_explosion", "templates/building_rubble"],
             "barrel_explosion": "templates/enemy_explosion", "is_building": True, "health": 1500},
            {"type": "BoxCollider", "size": [8, 5, 8]},
        ],
        "children": walls,
    }


def building_rubble():
    return {
        "comment": "The heap a building leaves. Made by templates/make_vehicles.py.",
        "name": "building_rubble",
        "children": [
            box("heap_a", (6, 1.2, 5), (0, -1.9, 0), color=[0.55, 0.49, 0.38, 1], rotation=(0, 20, 4)),
            box("heap_b", (3, 1.0, 3), (1.5, -1.3, 1), color=[0.5, 0.44, 0.34, 1], rotation=(10, -15, 8)),
            smoke(active=True, position=(0, -1, 0), rate=12, size=2, end_size=7),
        ],
    }


def horse():
    legs = []
    for i, (x, z) in enumerate(((-0.3, 0.8), (0.3, 0.8), (-0.3, -0.8), (0.3, -0.8))):
        legs.append({"name": "leg_%d" % i, "position": [x, -0.35, z], "children": [
            box("shin", (0.18, 1.0, 0.18), (0, -0.5, 0), color=[0.3, 0.2, 0.12, 1])]})
    return {
        "comment": "A horse (tagged \"horse\") ambling along a chain of points; it bleeds when hit and dies with a "
                   "fall. moving_car_script steers it and car_drive walks it. Made by templates/make_vehicles.py.",
        "name": "horse",
        "tag": "horse",
        "components": [
            {"type": "horse_controller", "blood_prefab": "templates/enemy_blood_hit"},
            {"type": "ClipAnimation", "clips": ["anim/horse_walk", "anim/horse_death"], "clip": "anim/horse_walk"},
            {"type": "BoxCollider", "size": [0.9, 1.4, 2.4]},
            {"type": "moving_car_script", "speed": 1.6},
            {"type": "car_drive"},
        ],
        "children": [
            {"name": "body", "children": [
                box("barrel", (0.8, 0.8, 2.0), color=[0.42, 0.28, 0.16, 1]),
                box("neck", (0.4, 0.9, 0.5), (0, 0.6, 1.05), color=[0.42, 0.28, 0.16, 1], rotation=(-30, 0, 0)),
                box("head", (0.35, 0.4, 0.8), (0, 1.05, 1.45), color=[0.38, 0.25, 0.14, 1]),
                box("tail", (0.12, 0.7, 0.12), (0, 0.0, -1.1), color=DARK, rotation=(25, 0, 0)),
            ] + legs},
        ],
    }


def horse_clips():
    swing = 25
    walk = {"comment": "A horse's walk: the legs swing in diagonal pairs and the body bobs. Made by templates/make_vehicles.py.",
            "name": "horse_walk", "length": 1.0, "wrap": "loop", "tracks": []}
    for i, phase in enumerate((0, 1, 1, 0)):
        a = swing if phase == 0 else -swing
        walk["tracks"].append({"path": "body/leg_%d" % i, "rotation": [
            [0, a, 0, 0], [0.5, -a, 0, 0], [1.0, a, 0, 0]]})
    walk["tracks"].append({"path": "body", "position": [[0, 0, 0, 0], [0.25, 0, 0.06, 0], [0.5, 0, 0, 0],
                                                        [0.75, 0, 0.06, 0], [1.0, 0, 0, 0]]})
    death = {"comment": "A horse falling on its side. Made by templates/make_vehicles.py.",
             "name": "horse_death", "length": 1.2, "wrap": "clamp", "tracks": [
                 {"path": "body", "rotation": [[0, 0, 0, 0], [1.2, 0, 0, 85]],
                  "position": [[0, 0, 0, 0], [1.2, 0, -0.6, 0]]}]}
    return {"horse_walk": walk, "horse_death": death}


def traffic_car():
    wheels = []
    for i, (x, z) in enumerate(((-0.8, 1.2), (0.8, 1.2), (-0.8, -1.2), (0.8, -1.2))):
        wheels.append({"name": "wheel_%d" % i, "position": [x, -0.35, z], "components": [
            {"type": "rotate", "rotate_along": "x", "speed": 540}], "children": [
            cylinder("tyre", 0.33, 0.25, rotation=(0, 0, 90))]})
    return {
        "comment": "A civilian car of the background traffic: moving_car_script turns it along its chain of points "
                   "(back and forth), car_drive drives it at the script's speed. Not a target. Made by "
                   "templates/make_vehicles.py.",
        "name": "traffic_car",
        "components": [{"type": "moving_car_script", "speed": 9}, {"type": "car_drive"},
                       *audio("sounds/engine_loop.wav", volume=0.35)],
        "children": [
            box("body", (1.7, 0.6, 4.0), (0, 0, 0), color=[0.2, 0.35, 0.6, 1]),
            box("top", (1.5, 0.5, 2.0), (0, 0.55, -0.2), color=[0.2, 0.35, 0.6, 1]),
            box("glass", (1.4, 0.4, 0.06), (0, 0.55, 0.82), color=GLASS),
        ] + wheels,
    }


def jet():
    return {
        "comment": "The air strike jet: air_strike_movement drops the guided missile over the first soldier and "
                   "flies past the player (120 units per second) for 8 s. Made by templates/make_vehicles.py.",
        "name": "strike_jet",
        "components": [{"type": "air_strike_movement", "missile": "templates/strike_missile"},
                       *audio("sounds/jet_pass.wav", volume=1.0, loop=False)],
        "children": [
            box("fuselage", (1.2, 1.1, 9.0), color=STEEL),
            box("nose", (0.7, 0.6, 1.6), (0, -0.1, 5.2), color=STEEL),
            box("wings", (9.0, 0.15, 2.6), (0, -0.1, -0.5), color=STEEL),
            box("tail_wings", (3.6, 0.12, 1.2), (0, 0.1, -4.0), color=STEEL),
            box("fin", (0.12, 1.8, 1.4), (0, 1.1, -3.9), color=STEEL),
            {"name": "exhaust", "position": [0, 0, -4.7], "rotation": [0, 180, 0], "components": [
                {"type": "ParticleEffect", "preset": "smoke", "rate": 40, "lifetime": 1.0, "size": 0.5,
                 "end_size": 1.5}]},
        ],
    }


def strike_missile():
    return {
        "comment": "The strike's guided missile, pointing down. The rig camera (cam_rig) travels from the player's "
                   "view to the missile, then the missile's own camera (missile_cam) shows the dive. Both draw over "
                   "the player's camera while the strike holds the view. Made by templates/make_vehicles.py.",
        "name": "strike_missile",
        "components": [{"type": "missile", "cam_obj": "cam_rig", "missile_cam": "missile_cam", "speed": 50}],
        "children": [
            cylinder("body", 0.25, 3.0, rotation=(90, 0, 0), color=[0.85, 0.85, 0.8, 1]),
            box("fins", (1.2, 0.05, 0.6), (0, 0, -1.3), color=DARK),
            {"name": "trail", "position": [0, 0, -1.7], "rotation": [0, 180, 0], "components": [
                {"type": "ParticleEffect", "preset": "smoke", "rate": 60, "lifetime": 1.5, "size": 0.4,
                 "end_size": 2.0}]},
            {"name": "cam_rig", "components": [{"type": "Camera", "depth": 5, "field_of_view": 60}]},
            {"name": "missile_cam", "position": [0, 0.6, -3.5], "rotation": [8, 0, 0],
             "components": [{"type": "Camera", "depth": 6, "field_of_view": 55}]},
        ],
    }


def golden_bullet():
    return {
        "comment": "The golden bullet of the last kill: golden_effect_controller flies it to the hit point in slow "
                   "motion behind its kill camera (kill_cam, clip cam_anim1) and kills the soldier on arrival; the "
                   "camera then flies back to the player (goBack_to_player). The barrel and the muzzle flash stay "
                   "at the launch point. Made by templates/make_vehicles.py.",
        "name": "golden_bullet",
        "components": [
            {"type": "golden_effect_controller", "cam_object": "kill_cam"},
            {"type": "golden_bullet_starter", "barrel_obj": "barrel", "muzzle": "muzzle"},
            {"type": "golden_bullet_sounds", "audio_player": "sounds",
             "bullet_fire_sound": "sounds/rifle_shot.ogg", "bullet_moving_sound": "sounds/bullet_fly.wav",
             "bullet_hit_sound": "sounds/impact_flesh.ogg"},
        ],
        "children": [
            {"name": "slug", "rotation": [90, 0, 0], "components": [
                {"type": "MeshRenderer", "primitive": {"shape": "capsule", "radius": 0.03, "height": 0.14},
                 "color": GOLD}]},
            {"name": "trail", "position": [0, 0, -0.1], "rotation": [0, 180, 0], "components": [
                {"type": "ParticleEffect", "preset": "smoke", "rate": 80, "lifetime": 0.6, "size": 0.03,
                 "end_size": 0.12, "start_color": [1, 0.9, 0.6, 0.6], "end_color": [1, 1, 1, 0]}]},
            cylinder("barrel", 0.05, 0.6, position=(0, 0, -0.4), rotation=(90, 0, 0), color=DARK),
            {"name": "muzzle", "active": False, "components": [{"type": "ParticleEffect", "preset": "muzzle_flash"}]},
            {"name": "sounds", "components": [{"type": "AudioSource", "play_on_awake": False, "loop": False}]},
            {"name": "kill_cam", "position": [0.25, 0.06, -0.6], "components": [
                {"type": "Camera", "depth": 5, "field_of_view": 40, "near_clip": 0.02},
                {"type": "ClipAnimation", "clips": ["anim/cam_anim1"], "clip": "anim/cam_anim1",
                 "play_automatically": False},
                {"type": "goBack_to_player"}]},
        ],
    }


def cam_clip():
    return {"comment": "The kill camera's ride behind the golden bullet: it swings from the right side over the top "
                       "to just behind the bullet. Made by templates/make_vehicles.py.",
            "name": "cam_anim1", "length": 2.9, "wrap": "clamp", "tracks": [
                {"path": "", "position": [[0, 0.25, 0.06, -0.6], [1.4, 0.0, 0.15, -0.5], [2.9, -0.08, 0.05, -0.35]],
                 "rotation": [[0, 0, -20, 0], [1.4, 12, 0, 0], [2.9, 3, 10, 0]]}]}


def showcase_base(camera_pos, camera_rot):
    return [
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "ambient_color": [0.45, 0.45, 0.5],
                                                   "fog": True, "fog_color": [0.8, 0.76, 0.68], "fog_density": 0.004,
                                                   "sky_top": [0.22, 0.42, 0.78], "sky_horizon": [0.8, 0.78, 0.72],
                                                   "sky_bottom": [0.5, 0.45, 0.38]}]},
        {"name": "Sun", "rotation": [40, -30, 0], "components": [{"type": "Light", "color": [1, 0.95, 0.86],
                                                                  "intensity": 1.1}]},
        {"name": "ground", "tag": "ground", "components": [
            {"type": "MeshRenderer", "primitive": {"shape": "plane", "size": [400, 0, 400], "resolution": 4,
                                                   "uv_scale": [40, 40]}, "color": [0.76, 0.62, 0.42, 1]},
            {"type": "BoxCollider", "size": [400, 0.2, 400]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": list(camera_pos), "rotation": list(camera_rot),
         "components": [{"type": "Camera", "field_of_view": 55}]},
        {"name": "cues", "tag": "interactive_sound", "template": "templates/interactive_sound"},
    ]


def vehicle_showcase():
    objects = showcase_base((0, 4, -18), (8, 0, 0)) + [
        {"name": "player", "tag": "Player", "position": [0, 3, -60]},
        {"name": "humvee", "template": "templates/humvee", "position": [-6, HUMVEE_SCALE, 4], "rotation": [0, 35, 0]},
        {"name": "heli", "template": "templates/attack_heli", "position": [7, 9, 14], "rotation": [0, -150, 0]},
        {"name": "explosion", "template": "templates/vehicle_explosion", "position": [1, 0.5, 22]},
        {"name": "barrel", "template": "templates/explosive_barrel", "position": [-1.5, 0.6, -2]},
        {"name": "horse", "template": "templates/horse", "position": [12, 1.25, 2], "rotation": [0, -70, 0]},
        {"name": "tank", "template": "templates/tank", "position": [10, 1.1, 34], "rotation": [0, -120, 0]},
        {"name": "car", "template": "templates/traffic_car", "position": [-16, 0.75, 30], "rotation": [0, 90, 0]},
    ]
    return {"comment": "A look at the vehicles and props: a humvee, a tank, an attack helicopter, a vehicle "
                       "explosion, a barrel, a horse and a traffic car. Made by templates/make_vehicles.py.", "objects": objects}


def tank_showcase():
    """Two tanks 140 m out as the rifle's scope shows them (15 degrees at full zoom)."""
    objects = showcase_base((0, 3.5, -140), (1.5, 0, 0)) + [
        {"name": "player", "tag": "Player", "position": [0, 3.5, -140]},
        {"name": "tank", "template": "templates/tank", "position": [5, 1.1, 5], "rotation": [0, 230, 0]},
        {"name": "tank_side", "template": "templates/tank", "position": [-9, 1.1, 12], "rotation": [0, 100, 0]},
    ]
    objects[3]["components"][0]["field_of_view"] = 15
    return {"comment": "Two tanks 140 m out, seen at the scope's full zoom. Made by templates/make_vehicles.py.",
            "objects": objects}


def kill_camera_showcase():
    objects = showcase_base((0, 1.7, -2), (0, 0, 0)) + [
        {"name": "player", "tag": "Player", "position": [0, 1.7, -2]},
        {"name": "soldier", "template": "templates/soldier", "position": [0, 0, 45], "rotation": [0, 180, 0]},
        {"name": "golden_bullet", "template": "templates/golden_bullet", "position": [0, 1.5, 0],
         "overrides": {"golden_effect_controller": {"final_target": [0, 1.4, 45], "final_gb": "soldier"}}},
        {"name": "humvee", "template": "templates/humvee", "position": [-9, HUMVEE_SCALE, 60], "rotation": [0, 120, 0]},
    ]
    return {"comment": "The golden bullet's kill camera in flight towards a soldier. Made by "
                       "templates/make_vehicles.py.", "objects": objects}


def dumps(v):
    return json.dumps(v, indent=1)


def write(path, doc):
    text = dumps(doc)
    json.loads(text)
    with open(path, "w") as f:
        f.write(text + "\n")


def main():
    for name, doc in (("humvee", humvee()), ("humvee_wreck", humvee_wreck()), ("tank", tank()),
                      ("tank_wreck", tank_wreck()), ("tank_shell", tank_shell()), ("attack_heli", heli()),
                      ("heli_wreck", heli_wreck()), ("vehicle_explosion", vehicle_explosion()),
                      ("explosive_barrel", barrel()), ("barrel_debris", barrel_debris()), ("building", building()),
                      ("building_rubble", building_rubble()), ("horse", horse()), ("traffic_car", traffic_car()),
                      ("strike_jet", jet()), ("strike_missile", strike_missile()), ("golden_bullet", golden_bullet())):
        write(os.path.join(HERE, name + ".json"), doc)
    for name, doc in horse_clips().items():
        write(os.path.join(ANIM, name + ".json"), doc)
    write(os.path.join(ANIM, "cam_anim1.json"), cam_clip())
    scenes = os.path.join(HERE, "..", "scenes")
    write(os.path.join(scenes, "vehicle_showcase.json"), vehicle_showcase())
    write(os.path.join(scenes, "kill_camera_showcase.json"), kill_camera_showcase())
    write(os.path.join(scenes, "tank_showcase.json"), tank_showcase())


if __name__ == "__main__":
    main()
