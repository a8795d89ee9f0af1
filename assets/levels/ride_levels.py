"""Ride levels and navigating-soldier levels, for make_levels.py.

A ride level carries the player along a route of waypoints (a helicopter over the basin, or a boat
on a river laid across it). Its enemies wait in inactive wave groups placed beside the route; the
wave release on the layout (Wave_manager) shows them one after another as the ride goes on, and the
route's last point loses the level. Every soldier of a group is checked to be in sight from the
route while its group is out.

A navigating-soldier level is an ordinary layout whose fixed enemies are navigating soldiers: its
firing registry holds blockers, pillars (each with the spot it steps out to) and open spots, and it
loads the walkable surface baked with the content (levels/level_NN.nav, written by the nav_bake
tool) instead of baking one when the level loads.
"""
import math
import random
import sys

RIDE_HEIGHT = 16.0     # the helicopter flies this far above the ground
SEAT_HEIGHT = 1.7      # the player's eye above the vehicle's floor
RIVER_WIDTH = 26.0


def heli_route():
    # (x, z, speed, flags): a loop round the basin, back towards the plateau, where the ride fails.
    return [(-30, -118, 4.5, ""), (-95, -55, 4.5, "alert"), (-80, 35, 4.5, ""), (0, 85, 4.5, ""),
            (85, 40, 4, "interjection"), (95, -50, 4.5, ""), (30, -125, 4.5, "fail")]


def boat_route():
    return [(-60, -75, 3, ""), (-105, -5, 3, "alert"), (-70, 70, 3, "interjection"), (15, 95, 3, ""),
            (90, 45, 3, "interjection"), (100, -40, 3, ""), (40, -95, 3, "fail")]


def route_points(ml, terrain, route, boat, water_level):
    pts = []
    for x, z, speed, flags in route:
        y = water_level if boat else max(terrain.height(x, z), 0.0) + RIDE_HEIGHT
        pts.append((x, y, z, speed, flags))
    return pts


def river_level(terrain, start, route):
    """The water stands just above the highest ground along the river."""
    top = -1e9
    pts = [start] + [(x, z) for x, z, _, _ in route]
    for (x0, z0), (x1, z1) in zip(pts, pts[1:] + pts[:1]):
        n = int(math.hypot(x1 - x0, z1 - z0) / 3) + 1
        for k in range(n + 1):
            t = k / n
            for side in (-RIVER_WIDTH / 2, 0, RIVER_WIDTH / 2):
                dx, dz = x1 - x0, z1 - z0
                ln = math.hypot(dx, dz) or 1
                px, pz = x0 + dx * t - dz / ln * side, z0 + dz * t + dx / ln * side
                top = max(top, terrain.height(px, pz))
    return round(top + 0.6, 2)


def place_group_soldiers(ml, terrain, props, rnd, eyes, seg, count, taken):
    """`count` spots beside the route stretch `seg` (two route points), 15 to 35 m off it, ahead of
    its middle, on good ground and in sight of every eye."""
    (x0, _, z0), (x1, _, z1) = seg[0][:3], seg[1][:3]
    dx, dz = x1 - x0, z1 - z0
    ln = math.hypot(dx, dz) or 1.0
    out = []
    for _ in range(count):
        for attempt in range(800):
            along = rnd.uniform(0.45, 0.9)
            side = rnd.choice((-1.0, 1.0)) * rnd.uniform(15.0, 35.0)
            x = x0 + dx * along - dz / ln * side
            z = z0 + dz * along + dx / ln * side
            if not ml.good_ground(terrain, x, z, props, near_props=4.0):
                continue
            if any(math.hypot(x - q[0], z - q[2]) < 8.0 for q in taken + out):
                continue
            if not all(ml.visible(terrain, props, e, x, z) for e in eyes):
                continue
            out.append((x, terrain.height(x, z), z))
            break
        else:
            sys.exit("ride level: no spot in sight beside the route near (%.0f, %.0f)" % (x1, z1))
    return out


def ride_layout(ml, lay, terrain, props):
    boat = lay.kind == "boat"
    rnd = random.Random(lay.seed)
    route = boat_route() if boat else heli_route()
    start_xz = (-10.0, -112.0) if boat else (0.0, -150.0)
    water = river_level(terrain, start_xz, route) if boat else 0.0
    pts = route_points(ml, terrain, route, boat, water)
    start_y = water if boat else max(terrain.height(*start_xz), 0.0) + RIDE_HEIGHT
    start = (start_xz[0], start_y, start_xz[1])
    first_yaw = math.degrees(math.atan2(pts[0][0] - start[0], pts[0][2] - start[2]))
    eye_up = SEAT_HEIGHT + (0.9 if boat else 0.4)
    eyes_at = [(p[0], p[1] + eye_up, p[2]) for p in pts]

    # Wave groups beside the route, each in sight from the route points either side of it.
    groups, taken, kinds = [], [], []
    n_groups = 3
    for k in range(n_groups):
        # Group k waits beside the stretch from route point k + 1 to k + 2 (two stretches apart),
        # and must be in sight from both ends of the stretch before it.
        a, b = 2 * k, 2 * k + 1
        seg = (pts[a], pts[b])
        eyes = [eyes_at[a], eyes_at[b]]
        spots = place_group_soldiers(ml, terrain, props, rnd, eyes, seg, 3, taken)
        taken += spots
        members = []
        for j, s in enumerate(spots):
            kind = "clip_soldier"
            members.append(ml.obj("%s_%d" % (kind, j), template="templates/" + kind, position=s))
        groups.append(ml.obj("group_%d" % k, active=(boat and k == 0), children=members,
                             components=[{"type": "wave_group_cleared"}]))
    # The boat's first group is out from the start; the others come as groups are cleared and at
    # the interjection points.
    wave_list = ["waves/" + g["name"] for g in groups[1:]] if boat else ["waves/" + g["name"] for g in groups]

    # Towers: three candidate places beside the early route.
    tower_places = []
    for k in range(3):
        anchor = pts[1 + k]
        for attempt in range(400):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(25.0, 45.0)
            x, z = anchor[0] + math.cos(a) * d, anchor[2] + math.sin(a) * d
            if ml.good_ground(terrain, x, z, props, near_props=6.0) and \
                    all(math.hypot(x - q[0], z - q[2]) > 10 for q in taken) and \
                    ml.visible(terrain, props, eyes_at[k], x, z, tower=True):
                tower_places.append((x, terrain.height(x, z), z, math.degrees(math.atan2(anchor[0] - x, anchor[2] - z))))
                break
        else:
            sys.exit("ride level %d: no tower place near route point %d" % (lay.index, 1 + k))

    tag = "boat_wandering_pos" if boat else "heli_wandering_pos"
    waypoints = []
    for i, (x, y, z, speed, flags) in enumerate(pts):
        waypoints.append(ml.obj("wp%d" % (i + 1), position=(x, y, z), components=[{
            "type": "speed_giver", "speed": speed, "can_alert": flags == "alert", "can_fail_level": flags == "fail",
            "interjection_point": flags == "interjection"}]))
    route_obj = ml.obj("boat_route" if boat else "heli_route", tag=tag, position=start, children=waypoints)

    if boat:
        body = [ml.obj("hull", position=(0, -0.1, 0), components=[ml.mesh({"shape": "box", "size": [3.2, 1.0, 7.5]}, "#556b57")]),
                ml.obj("bow", position=(0, -0.05, 4.2), rotation=(0, 45, 0),
                       components=[ml.mesh({"shape": "box", "size": [2.3, 0.9, 2.3]}, "#556b57")]),
                ml.obj("rail", position=(0, 0.7, 1.6), components=[ml.mesh({"shape": "box", "size": [3.0, 0.12, 0.12]}, "#2b2b2b")])]
    else:
        body = [ml.obj("floor", position=(0, -0.15, 0), components=[ml.mesh({"shape": "box", "size": [2.6, 0.2, 3.4]}, "#3c4a3a")]),
                ml.obj("tail", position=(0, 0.6, -5.0), components=[ml.mesh({"shape": "box", "size": [0.5, 0.6, 6.0]}, "#3c4a3a")]),
                ml.obj("roof", position=(0, 2.6, -0.4), components=[ml.mesh({"shape": "box", "size": [2.6, 0.15, 3.0]}, "#34402f")]),
                ml.obj("rotor", position=(0, 2.9, -0.4), components=[ml.mesh({"shape": "box", "size": [11.0, 0.05, 0.35]}, "#222222")])]
    vehicle = ml.obj("player_heli", tag="player_heli", position=start, rotation=(0, first_yaw, 0),
                     children=body + [ml.obj("seat", position=(0, SEAT_HEIGHT, 0.4 if boat else 0.6))])

    extra = []
    if boat:
        river = []
        loop = [start_xz] + [(p[0], p[2]) for p in pts]
        for i, ((x0, z0), (x1, z1)) in enumerate(zip(loop, loop[1:] + loop[:1])):
            length = math.hypot(x1 - x0, z1 - z0) + RIVER_WIDTH
            yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
            river.append(ml.obj("reach%d" % i, tag="water", position=((x0 + x1) / 2, water, (z0 + z1) / 2),
                                rotation=(0, yaw, 0), components=[ml.mesh(
                                    {"shape": "water", "size": [RIVER_WIDTH, 0, length], "resolution": 12,
                                     "waves": {"amplitude": 0.1, "wavelength": 6, "speed": 1.2}},
                                    [0.14, 0.38, 0.44, 0.9], receive_shadows=False)]))
        extra.append(ml.obj("river", children=river))

    comp = {
        "type": "array_start_pos",
        "env_no": terrain.v["env_no"],
        "array_enemy_pos": [],
        "level_elements": [],
        "player_start_pos": "player_heli/seat",
        "rot_x_limits": [720, -720, 0],
        "rot_y_limits": [25, -60, -8],
        "should_not_fog": False,
        "is_static": False,
        "speed_of_bird": [3.5, 5],
        "speed_of_chasing": 4,
        "total_time": 0,
    }
    waves = {"type": "Wave_manager", "wave": wave_list, "tower": ["templates/watch_tower"],
             "tower_pos": ["tower_places/t%d" % i for i in range(3)]}
    doc = ml.obj("level_%02d" % lay.index, tag="env", components=[comp, waves, ml.soldier_dress(terrain.name, lay.index)],
                 children=[
        vehicle,
        route_obj,
        ml.obj("waves", children=groups),
        ml.obj("tower_places", children=[ml.obj("t%d" % i, position=(x, y, z), rotation=(0, yaw, 0))
                                         for i, (x, y, z, yaw) in enumerate(tower_places)]),
    ] + extra)
    doc["comment"] = ("Layout of level %d, a %s ride on terrain variant %d (%s): the player's %s, its route "
                      "of %d waypoints (the last one loses the level), %d wave groups of soldiers beside the "
                      "route shown by the wave release, and three places for its watch tower. Made by "
                      "levels/make_levels.py." % (lay.index, "boat" if boat else "helicopter", terrain.v["env_no"],
                                                  terrain.name, "boat" if boat else "helicopter", len(pts),
                                                  n_groups))
    return doc


def add_cover_kinds(ml, pl, doc, rnd):
    """Firing spots of a navigating-soldier level: the blockers it has, plus pillars and open spots."""
    firing = None
    for reg in doc["children"]:
        if reg["name"] == "registries":
            for r in reg["children"]:
                if r["name"] == "firing":
                    firing = r
    points = firing["children"][0]["children"]
    comp = firing["components"][0]
    extra = []
    t = pl.terrain
    for i, q in enumerate(pl.attacks):
        # Beside each blocker spot: a pillar to hide behind (with its step-out spot) or an open spot.
        to_player = math.atan2(pl.player[0] - q[0], pl.player[2] - q[2])
        for attempt in range(60):
            side = rnd.choice((-1.0, 1.0)) * rnd.uniform(6.0, 9.0)
            x = q[0] + math.cos(to_player) * side
            z = q[2] - math.sin(to_player) * side
            if ml.good_ground(t, x, z, pl.covers, near_props=2.5) and ml.visible(t, [], pl.eye, x, z):
                break
        else:
            continue
        name = "x%d" % i
        if i % 2 == 0:
            step_x = x + math.cos(to_player) * 2.2
            step_z = z - math.sin(to_player) * 2.2
            px, pz = x + math.sin(to_player) * 1.4, z + math.cos(to_player) * 1.4
            extra.append(ml.obj(name + "_out", position=(step_x, t.height(step_x, step_z), step_z)))
            points.append(ml.obj(name, position=(x, t.height(x, z), z), components=[
                {"type": "target_properties", "is_blocker": False, "is_pillar": True,
                 "pillar_new_destination": "registries/firing/points/" + name + "_out"}]))
            doc["children"].append(ml.obj("pillar%d" % i, template="levels/props/pillar",
                                          position=(px, t.height(px, pz), pz), rotation=(0, math.degrees(to_player), 0)))
        else:
            points.append(ml.obj(name, position=(x, t.height(x, z), z), components=[
                {"type": "target_properties", "is_blocker": False, "is_pillar": False}]))
        comp["dest_pos"].append("registries/firing/points/" + name)
    points.extend(extra)


def nav_surface_component(lay):
    return {"type": "NavBakedSurface", "file": "levels/level_%02d.nav" % lay.index}
