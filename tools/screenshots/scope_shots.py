#!/usr/bin/env python3
"""Screenshots of one level per terrain kind at the scope's zoom, each with a soldier under the
crosshair and the enemies-left count on the display: the autoplay bot plays the level headless
with a fixed seed and frame time, and the frame written is the one just before its first shot
(the scope is up and the bot has laid the crosshair on a soldier). Writes
docs/screenshots/scope_<kind>_level_NN.png.

Run from the repository root after building: python3 tools/screenshots/scope_shots.py
[--exe build/ci/apps/sniper] [--seed 3]"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

LEVELS = {"desert": 1, "forest": 2, "snow": 3, "town": 20, "port": 16}
FPS = 60


def run(exe, level, seed, frames, screenshot=None):
    with tempfile.TemporaryDirectory() as data:
        cmd = [exe, "--headless", "--level", str(level), "--autoplay", "--seed", str(seed), "--fixed-dt",
               str(1.0 / FPS), "--frames", str(frames), "--data-dir", data]
        if screenshot:
            cmd += ["--screenshot", screenshot]
        out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout.strip().splitlines()
    if not out:
        sys.exit("level %d: the game printed no summary" % level)
    return json.loads(out[-1])


def first_shot_frame(exe, level, seed, limit=1200):
    """The first frame whose summary counts a shot (the bot's first shot leaves in it)."""
    lo, hi = 1, limit
    if run(exe, level, seed, hi)["shots"] == 0:
        sys.exit("level %d: no shot within %d frames" % (level, limit))
    while lo < hi:
        mid = (lo + hi) // 2
        if run(exe, level, seed, mid)["shots"] > 0:
            hi = mid
        else:
            lo = mid + 1
    return lo


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join("build", "ci", "apps", "sniper"))
    ap.add_argument("--seed", type=int, default=3)
    args = ap.parse_args()
    out_dir = os.path.join("docs", "screenshots")
    os.makedirs(out_dir, exist_ok=True)
    for kind, level in LEVELS.items():
        shot = first_shot_frame(args.exe, level, args.seed)
        path = os.path.join(out_dir, "scope_%s_level_%02d.png" % (kind, level))
        run(args.exe, level, args.seed, shot - 1, path)
        print("%s: level %d, frame %d (just before the first shot)" % (kind, level, shot - 1), path)


if __name__ == "__main__":
    main()
