#!/usr/bin/env python3
"""The bot's road campaign over several seeds, as a report and a plot.

Each seed is one run of `sniper --headless --autoplay --campaign N` from a fresh data folder (the
runs go side by side). The per-run JSON lines are folded into one row per level and written to
docs/campaign_report.md, with docs/campaign_curve.png: per level, the attempts the bot needed (bars)
and the game seconds of the winning run (line), so the difficulty curve can be read at a glance.

Then, on copies of the store the first seed's campaign left, a few late levels are played again
with the equipped rifle's upgrades as bought and with them taken back to the first levels (the same
medical kits and air strike in hand), which shows what the bought upgrades are worth.

    python3 tools/campaign/campaign_report.py [--sniper build/ci/apps/sniper] [--seeds 1 2 3] [--levels 40]
"""
import argparse
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from png_file import encode_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def run_bot(sniper, data, levels, seed, timeout):
    cmd = [sniper, "--headless", "--autoplay", "--campaign", str(levels), "--seed", str(seed), "--data-dir", data,
           "--fixed-dt", "0.0166667"]
    try:
        return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired as e:
        return e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")


def run_campaign(sniper, seed, levels, timeout, keep_store=None):
    with tempfile.TemporaryDirectory(prefix="campaign_") as data:
        out = run_bot(sniper, data, levels, seed, timeout)
        if keep_store:
            shutil.copy(os.path.join(data, "prefs.db"), keep_store)
    runs, total = [], None
    for line in out.splitlines():
        try:
            j = json.loads(line)
        except ValueError:
            continue
        if not isinstance(j, dict):
            continue
        if "campaign_level" in j:
            runs.append(j)
        elif "levels_played" in j or "outcome" in j and "scene" in j:
            total = j
    return seed, runs, total


def rows_of(runs, levels):
    """level -> what the seed's campaign did there."""
    out = {}
    # The runs report the program's game clock; a run's own time is what passed since the run before.
    clock = 0.0
    for r in runs:
        t = float(r.get("game_seconds", 0))
        r["own_seconds"], clock = t - clock, t
    for k, r in enumerate(runs):
        lvl = r.get("level", 0)
        row = out.setdefault(lvl, {"attempts": 0, "won": False, "seconds": 0.0, "kills": 0, "shots": 0,
                                   "health": 0, "coins": 0, "spent_before": r.get("coins_spent", 0),
                                   "weapon": r.get("weapon", 0), "upgrades": r.get("upgrades", {})})
        row["attempts"] += 1
        row["seconds"] += r["own_seconds"]
        row["kills"] += int(r.get("kills", 0))
        row["shots"] += int(r.get("shots", 0))
        row["coins"] += int(r.get("coins", 0))
        if r.get("outcome") == "won":
            row["won"] = True
            row["health"] = int(r.get("health", 0))
    # Coins spent in the stores between this level's first run and the next level's.
    lv = sorted(out)
    for a, b in zip(lv, lv[1:] + [None]):
        nxt = out[b]["spent_before"] if b is not None else None
        out[a]["spent"] = (nxt - out[a]["spent_before"]) if nxt is not None else 0
    return out


STORE_FILE = "prefs.db"  # the settings store in the data folder: table prefs (key, type, value)


def replay_level(sniper, store, level, upgrades, seed):
    """Level `level` on a copy of `store` with the equipped rifle at `upgrades` (None: as bought),
    two medical kits, one air strike and no coins to buy more; returns (won, attempts)."""
    with tempfile.TemporaryDirectory(prefix="carry_") as data:
        path = os.path.join(data, STORE_FILE)
        shutil.copy(store, path)
        db = sqlite3.connect(path)
        weapon = db.execute("select value from prefs where key = 'weapon_sel_1'").fetchone()
        weapon = weapon[0] if weapon else 1
        values = {"levels_unlocked": level, "total_coins": 0, "medic_pack_count": 2, "air_strike_count": 1}
        if upgrades is not None:
            for stat in ("clipsize", "damage", "stability"):
                values["weapon_%d_%s" % (weapon, stat)] = upgrades
        for k, v in values.items():
            db.execute("insert or replace into prefs (key, type, value) values (?, 'int', ?)", (k, v))
        db.commit()
        db.close()
        runs = [json.loads(l) for l in run_bot(sniper, data, 1, seed, 900).splitlines()
                if l.startswith("{") and "campaign_level" in l]
    return any(r.get("outcome") == "won" for r in runs), len(runs)


def upgrade_check(sniper, store, levels, seeds):
    jobs = [(lvl, up, seed) for lvl in levels for up in (None, 1) for seed in seeds]
    with ThreadPoolExecutor(max_workers=min(8, len(jobs))) as pool:
        results = list(pool.map(lambda j: replay_level(sniper, store, *j), jobs))
    lines = ["", "Late levels played again from the first seed's final store (seeds %s; two medical kits, one air "
             "strike, no coins), with the rifle's upgrades as bought and taken back to level 1:" % " ".join(map(str, seeds)),
             "", "| level | upgrades as bought: won (attempts) | upgrades at 1/1/1: won (attempts) |", "|---|---|---|"]
    by = dict(zip(jobs, results))
    for lvl in levels:
        cells = []
        for up in (None, 1):
            rs = [by[(lvl, up, s)] for s in seeds]
            cells.append("%d/%d (%s)" % (sum(w for w, _ in rs), len(rs), " ".join(str(a) for _, a in rs)))
        lines.append("| %d | %s | %s |" % (lvl, cells[0], cells[1]))
    return lines


def mean(xs):
    return sum(xs) / len(xs) if xs else 0.0


def write_png(path, w, h, px):
    with open(path, "wb") as f:
        f.write(encode_png(w, h, (px[y * w * 3:(y + 1) * w * 3] for y in range(h)), alpha=False))


def plot(path, levels, attempts, seconds):
    """Bars: attempts (0..3, grid lines at each); line: game seconds of the level (scaled to the tallest)."""
    W, H, L, B, T = 960, 360, 40, 30, 20
    px = bytearray([250] * (W * H * 3))

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            px[i:i + 3] = bytes(c)

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                put(x, y, c)

    def line(x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            x, y = round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n)
            for dx in (0, 1):
                for dy in (0, 1):
                    put(x + dx, y + dy, c)

    ph = H - B - T
    for a in range(4):  # grid: 0 to 3 attempts
        y = H - B - round(ph * a / 3)
        line(L, y, W - 10, y, (200, 200, 200) if a else (80, 80, 80))
    slot = (W - L - 10) / max(1, len(levels))
    top = max(seconds) if seconds and max(seconds) > 0 else 1.0
    prev = None
    for k, (lvl, a, s) in enumerate(zip(levels, attempts, seconds)):
        x0 = round(L + k * slot + slot * 0.15)
        x1 = round(L + (k + 1) * slot - slot * 0.15)
        colour = (70, 150, 90) if a <= 1 else (230, 170, 40) if a <= 2 else (210, 70, 50)
        rect(x0, H - B - round(ph * min(a, 3) / 3), x1, H - B, colour)
        if lvl % 5 == 0:  # a tick under every fifth level
            rect((x0 + x1) // 2, H - B, (x0 + x1) // 2 + 2, H - B + 8, (80, 80, 80))
        pt = ((x0 + x1) // 2, H - B - round(ph * s / top))
        if prev:
            line(prev[0], prev[1], pt[0], pt[1], (40, 80, 200))
        prev = pt
    write_png(path, W, H, px)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sniper", default=os.path.join(ROOT, "build", "ci", "apps", "sniper"))
    ap.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    ap.add_argument("--levels", type=int, default=40)
    ap.add_argument("--timeout", type=int, default=7200, help="seconds per seed")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "campaign_report.md"))
    ap.add_argument("--plot", default=os.path.join(ROOT, "docs", "campaign_curve.png"))
    ap.add_argument("--carry-levels", type=int, nargs="*", default=[30, 35, 40],
                    help="late levels replayed with and without the bought upgrades (none: skip)")
    args = ap.parse_args()
    if not os.path.exists(args.sniper):
        sys.exit("no game program at %s: build first (cmake --build --preset ci)" % args.sniper)

    work = tempfile.mkdtemp(prefix="campaign_report_")
    final_store = os.path.join(work, STORE_FILE)
    with ThreadPoolExecutor(max_workers=len(args.seeds)) as pool:
        results = list(pool.map(lambda s: run_campaign(args.sniper, s, args.levels, args.timeout,
                                                       final_store if s == args.seeds[0] else None), args.seeds))

    per_seed = {seed: rows_of(runs, args.levels) for seed, runs, _ in results}
    lines = ["# The bot's road campaign", "",
             "Made by `python3 tools/campaign/campaign_report.py` (seeds %s, `--campaign %d` from a fresh "
             "install each). One row per level; figures are means over the seeds that reached the level, "
             "`attempts` also gives the most any seed needed. Game seconds run from the end of the level before (menus included). Coins spent are those paid in the stores "
             "before the next level; weapon and upgrades (clip size, damage, stability) are the first "
             "seed's when the level was first played. A seed's run is repeatable frame for frame, so the "
             "spread between seeds is the measure of luck." % (
                 " ".join(map(str, args.seeds)), args.levels), "",
             "| level | won | attempts (max) | game s | kills | shots | health left | coins earned | coins spent "
             "| weapon | upgrades |", "|---|---|---|---|---|---|---|---|---|---|---|"]
    levels, att, secs = [], [], []
    for lvl in range(1, args.levels + 1):
        rows = [per_seed[s][lvl] for s in args.seeds if lvl in per_seed[s]]
        if not rows:
            lines.append("| %d | not reached | | | | | | | | | |" % lvl)
            continue
        won = sum(r["won"] for r in rows)
        first = rows[0]
        up = first["upgrades"]
        lines.append("| %d | %d/%d | %.1f (%d) | %.0f | %.1f | %.1f | %.0f | %.0f | %.0f | %d | %s/%s/%s |" % (
            lvl, won, len(rows), mean([r["attempts"] for r in rows]), max(r["attempts"] for r in rows),
            mean([r["seconds"] for r in rows]), mean([r["kills"] for r in rows]), mean([r["shots"] for r in rows]),
            mean([r["health"] for r in rows if r["won"]]), mean([r["coins"] for r in rows]),
            mean([r["spent"] for r in rows]), first["weapon"], up.get("clipsize", 0), up.get("damage", 0),
            up.get("stability", 0)))
        levels.append(lvl)
        att.append(max(r["attempts"] for r in rows))
        secs.append(mean([r["seconds"] for r in rows]))
    lines += ["", "Totals per seed:", ""]
    for seed, runs, total in results:
        t = total or {}
        lines.append("- seed %d: outcome `%s`, %s runs, %s won, coins paid %s, spent %s, balance %s, levels_unlocked %s"
                     % (seed, t.get("outcome", "no summary"), t.get("levels_played", len(runs)), t.get("won", "?"),
                        t.get("coins_paid", "?"), t.get("coins_spent", "?"), t.get("coins", "?"),
                        t.get("levels_unlocked", "?")))
    if args.carry_levels and os.path.exists(final_store):
        lines += upgrade_check(args.sniper, final_store, args.carry_levels, args.seeds)
    shutil.rmtree(work, ignore_errors=True)
    lines += ["", "![attempts per level (bars: green 1, amber 2, red 3) and game seconds (blue line)](campaign_curve.png)", ""]
    with open(args.out, "w") as f:
        f.write("\n".join(lines))
    plot(args.plot, levels, att, secs)
    print("wrote", os.path.relpath(args.out, ROOT), "and", os.path.relpath(args.plot, ROOT))


if __name__ == "__main__":
    main()
