#!/usr/bin/env bash
# Peak memory (max RSS) of the game in a real window under Xvfb, for two runs:
#   drag:  the game screen while the window is resized step by step across 200 pixels (both sides, at the
#          canvas's aspect, from 640 x 1138 up through the change to the 2x pictures);
#   trips: ten round trips title -> story -> game screen through the fade (`goto`).
# Usage: bench/memory_peaks.sh [path/to/sixrooms] (default: the release build). Needs Xvfb and xdotool.
set -euo pipefail
bin=$(realpath "${1:-"$(dirname "$0")/../build/release/sixrooms"}")
work=$(mktemp -d)
display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 2000x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# MEMORY_PEAKS_KEEP=1 keeps the run's folder (outputs, logs) and says where it is.
trap 'kill "$xvfb" 2>/dev/null || true; if [ -n "${MEMORY_PEAKS_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy  # the mixer runs, with nowhere to play to
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

peak() { grep 'Maximum resident set size' "$1" | awk '{print $NF}'; }

# --- drag ---
mkdir -p "$work/drag"
echo '{"w":640,"h":1138}' > "$work/drag/window.json"
cat > "$work/drag.txt" <<'SCRIPT'
settle
set key TutorialFinish 1
goto GameScene
settle
set time 6000
wait 100000
SCRIPT
/usr/bin/time -v -o "$work/drag.time" "$bin" --data-dir "$work/drag" --script "$work/drag.txt" \
  >"$work/drag.out" 2>&1 &
timer=$!
window=$(xdotool search --sync --name '^Six Rooms$' | head -1)
sleep 3  # start-up and the fade into the game screen
for step in $(seq 0 199); do
  xdotool windowsize "$window" $((640 + step)) $((1138 + step * 1334 / 750))
  sleep 0.05
done
xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: /drag:  window at the end /p'
sleep 1
kill -TERM "$(pgrep -P "$timer" -x sixrooms || pgrep -P "$timer")"  # the window's quit
wait "$timer" || true
echo "drag:  peak memory $(peak "$work/drag.time") KiB"

# --- ten round trips ---
{
  echo settle
  echo "set key TutorialFinish 1"
  for _ in $(seq 10); do
    printf 'goto TitleScene\nsettle\ngoto MangaScene\nsettle\ngoto GameScene\nsettle\n'
  done
  echo "expect scene GameScene"
} > "$work/trips.txt"
mkdir -p "$work/trips"
/usr/bin/time -v -o "$work/trips.time" "$bin" --data-dir "$work/trips" --script "$work/trips.txt" \
  >"$work/trips.out" 2>&1 || { echo "the round trips failed:"; tail -5 "$work/trips.out"; }
echo "trips: peak memory $(peak "$work/trips.time") KiB, wall $(grep 'Elapsed (wall' "$work/trips.time" | awk '{print $NF}')"
