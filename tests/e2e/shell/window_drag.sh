#!/usr/bin/env bash
# Opens the showcase in a real window on a virtual display, drags the mouse across the view and
# waits for the scene to report the drag. Usage: window_drag.sh SNIPER DATA_DIR
set -u
sniper=$1
data=$2
log="$data/window.log"
"$sniper" --scene engine_showcase --frames 3000 --data-dir "$data" >"$data/window.out" 2>"$log" &
pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name Sniper >/dev/null; then
  echo "the window never appeared"; cat "$log"; kill "$pid" 2>/dev/null; exit 1
fi
sleep 1
# Press in the middle of the view (no widget there), move in steps, release.
xdotool mousemove 640 300 mousedown 1
for x in 660 690 720 760 800 840; do xdotool mousemove "$x" 320; sleep 0.1; done
xdotool mouseup 1
for _ in $(seq 1 100); do
  grep -q "showcase: view turned" "$log" && break
  sleep 0.2
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
rc=$?
cat "$log"
grep -q "showcase: view turned" "$log" || { echo "the drag did not reach the scene"; exit 1; }
[ "$rc" -eq 0 ] || { echo "the game exited with $rc"; exit 1; }
tail -n 1 "$data/window.out"
