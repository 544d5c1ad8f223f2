#!/usr/bin/env bash
# Long reliability runs over the debug build: kills, damaged saves and random play.
#   scripts/reliability.sh [KILLS] [EVENTS] [SEED]   (defaults: 500 kills, 1000000 events, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
events=${2:-1000000}
seed=${3:-1}
preset=${PRESET:-debug}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 4 --target sixrooms_reliab
tool=build/$preset/tests/reliability/sixrooms_reliab
work=build/$preset/reliability-long
"$tool" kills --work "$work/kills" --script tests/scenarios/walkthrough.txt --count "$kills" --seed "$seed"
"$tool" broken --work "$work/broken"
"$tool" monkey --data "$work/monkey/data" --seed "$seed" --events "$events"
