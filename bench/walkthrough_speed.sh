#!/usr/bin/env bash
# The whole-story walkthrough headless: game time it covers ÷ wall time it takes (median of RUNS runs).
# Usage: bench/walkthrough_speed.sh [binary]   (default build/release/sixrooms; RUNS=10)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/sixrooms}
runs=${RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/scenarios/walkthrough.txt "$work/script.txt"
echo "dump $work/state.json" >> "$work/script.txt"
ratios=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/data"
  start=$(date +%s.%N)
  "$bin" --headless --data-dir "$work/data" --language Japanese --script "$work/script.txt" >/dev/null 2>&1
  end=$(date +%s.%N)
  game=$(python3 -c "import json; print(json.load(open('$work/state.json'))['gameTime'])")
  ratios+=("$(python3 -c "print(f'{$game / ($end - $start):.0f}')")")
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "walkthrough headless: game time ${game} s, median ${median}× real time over ${runs} runs"
