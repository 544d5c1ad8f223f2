#!/usr/bin/env bash
# Shares sixty times from the game screen, headless, each time drawing the share sheet with its picture
# and closing it, and reports the wall time and the peak memory. Headless draws only for a screenshot, so
# one is taken while each sheet is up, as the window draws every frame.
# Usage: bench/sixty_shares.sh [path/to/sixrooms] (default: the release build).
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/release/sixrooms"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "set key PlayCount 2"
  echo "settle"
  echo "set key TutorialFinish 1"
  echo "goto GameScene"
  echo "settle"
  for _ in $(seq 60); do
    echo "share"
    echo "wait 1.1"
    echo "expect overlay ShareSheet"
    echo "screenshot $work/sheet.png"
    echo "tap ShareClose"
    echo "expect no overlay"
  done
} > "$work/script.txt"
/usr/bin/time -f 'wall %e s, peak memory %M KiB' "$bin" --headless --data-dir "$work/data" --script "$work/script.txt" \
  2>&1 | grep -E '^wall|expected'
