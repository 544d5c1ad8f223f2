#!/usr/bin/env bash
# Builds the browser version (the libraries come from the cache after the first run) and plays it in
# headless Chromium on a phone screen with touch: title, story, game screen, tutorial, timer, a reload
# that keeps the save. Screenshots land in build/web-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/build-web.sh
echo "test-web: built in $(($(date +%s) - start)) s"
timeout 600 /usr/bin/python3 tests/web/drive_chromium.py --web build/web --out build/web-shots
