#!/usr/bin/env bash
# Plays the whole ten-minute countdown headless, through time-up to the extension screen, and reports the
# wall time and the peak memory. Usage: bench/ten_minutes.sh [path/to/sixrooms] (default: the release build).
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/release/sixrooms"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/script.txt" <<'SCRIPT'
settle
set key TutorialFinish 1
goto GameScene
settle
wait 610
settle
expect scene MovieAdBeforeScene
SCRIPT
/usr/bin/time -f 'wall %e s, peak memory %M KiB' "$bin" --headless --data-dir "$work/data" --script "$work/script.txt" \
  2>&1 | grep -E '^wall|expected'
