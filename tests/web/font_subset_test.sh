#!/usr/bin/env bash
# The browser build's font subset holds every character of every text, and the check that the build
# runs on it does fail, naming the character, when one is left out.
set -euo pipefail
repo=$1
work=$2
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
tool=(/usr/bin/python3 "$repo/tools/web/font_subset.py")
mkdir -p "$work"

"${tool[@]}" make --repo "$repo" --font "$font" --out "$work/game.ttf"
"${tool[@]}" check --repo "$repo" --font "$work/game.ttf"

# The first character beyond ASCII that a text uses, left out on purpose.
used=$("${tool[@]}" chars --repo "$repo")
omitted=$(/usr/bin/python3 -c 'import sys; print(next(c for c in sys.argv[1] if ord(c) > 0x7e))' "$used")
"${tool[@]}" make --repo "$repo" --font "$font" --out "$work/short.ttf" --omit "$omitted"
if report=$("${tool[@]}" check --repo "$repo" --font "$work/short.ttf"); then
  echo "the check passed a font without '$omitted'" >&2
  exit 1
fi
grep -q "missing from the font: '$omitted'" <<<"$report" || { echo "the check did not name '$omitted': $report" >&2; exit 1; }
echo "font subset: complete, and a missing '$omitted' is caught"
