#!/usr/bin/env bash
# Starts the game in a real window on a virtual display (fresh store: start-up scene, then the
# language choice), clicks "English", then "PLAY", and waits for the menu to report level selection.
# Usage: menu_click.sh SNIPER DATA_DIR
set -u
sniper=$1
data=$2
log="$data/window.log"
"$sniper" --frames 6000 --data-dir "$data" >"$data/window.out" 2>"$log" &
pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name Sniper >/dev/null; then
  echo "the window never appeared"; cat "$log"; kill "$pid" 2>/dev/null; exit 1
fi
for _ in $(seq 1 150); do
  grep -q "scene 'main_menu' loaded" "$log" && break
  sleep 0.1
done
sleep 0.5
# Screen points of the 1280 x 720 layout, from the top-left corner.
xdotool mousemove 640 190 click 1   # "English" on the language panel
sleep 0.5
xdotool mousemove 640 290 click 1   # "PLAY" on the main menu
for _ in $(seq 1 50); do
  grep -q "main menu: level selection" "$log" && break
  sleep 0.2
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
rc=$?
cat "$log"
grep -q "main menu: level selection" "$log" || { echo "the click on PLAY did not open level selection"; exit 1; }
[ "$rc" -eq 0 ] || { echo "the game exited with $rc"; exit 1; }
tail -n 1 "$data/window.out"
