#!/usr/bin/env python3
"""Wall time of a cold start straight into each level, against the same start into the empty scene.

For every level N it runs, headless,
    sniper --headless --scene assult_scene --level N --frames 1
and the same command with --scene empty, several times each, and prints the medians as a Markdown
table: the whole process from start to exit, so loading, the first frame and tear-down all count.
"extra" is what the level costs over the empty scene; the CPU columns are the same runs' processor
time (user + system), which a busy machine stretches less than the wall time.

    python3 tools/load_times/load_times.py [--sniper build/ci/apps/sniper] [--runs 5] [--levels 1-40]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(cmd):
    """(wall seconds, CPU seconds) of one run; the CPU time (user + system, every thread) shows the
    cost even when a busy machine stretches the wall time."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    err = child.stderr.read()
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(cmd), err[-2000:]))
    return seconds, usage.ru_utime + usage.ru_stime


def levels(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sniper", default=os.path.join(here, "..", "..", "build", "ci", "apps", "sniper"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--levels", type=levels, default=levels("1-40"))
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="sniper_load_times_") as data:
        def run(scene, level):
            return [args.sniper, "--headless", "--data-dir", data, "--scene", scene, "--level", str(level),
                    "--frames", "1"]

        measure(run("empty", 1))  # the first start also makes the store; keep it out of the figures
        print("| level | empty ms | level ms | extra ms | empty CPU ms | level CPU ms | extra CPU ms |")
        print("|---:|---:|---:|---:|---:|---:|---:|")
        worst, worst_cpu = 0.0, 0.0
        for n in args.levels:
            empty, level = [], []
            for _ in range(args.runs):  # interleaved, so a busy moment weighs on both alike
                empty.append(measure(run("empty", n)))
                level.append(measure(run("assult_scene", n)))
            med = lambda runs, i: statistics.median(r[i] for r in runs) * 1000
            e, l, ec, lc = med(empty, 0), med(level, 0), med(empty, 1), med(level, 1)
            worst, worst_cpu = max(worst, l - e), max(worst_cpu, lc - ec)
            print("| %d | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f |" % (n, e, l, l - e, ec, lc, lc - ec), flush=True)
        print("\nworst extra: %.0f ms wall, %.0f ms CPU (medians of %d runs each)" % (worst, worst_cpu, args.runs))


if __name__ == "__main__":
    main()
