#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, sixrooms.js/.wasm, title.js/.data with the
# title's share, pages.js/.data with the rest). Installs what is missing, builds the libraries once
# into ~/.cache/sixrooms-web (SIXROOMS_WEB_CACHE), bakes the sprite sheets with the native baker first.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export SIXROOMS_WEB_CACHE=${SIXROOMS_WEB_CACHE:-$HOME/.cache/sixrooms-web}

# --- what is missing ---------------------------------------------------------------------------------
scripts/setup.sh
web_packages=(emscripten tcl dpkg-dev fonttools python3 chromium)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-web: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- the libraries, once ----------------------------------------------------------------------------
JOBS=$jobs scripts/web/build-libs.sh

# --- the native baker, and the baked pages ----------------------------------------------------------
tools=build/web-tools
# The browser's libraries have no zstd: its pages are baked as PNG.
cmake -S . -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSIXROOMS_BENCHMARKS=OFF -DSIXROOMS_PAGE_FORMAT=png \
  >/dev/null
cmake --build "$tools" --target baked_sprites -j "$jobs"

# --- what the page loads ----------------------------------------------------------------------------
out=build/web
stage=build/web-stage
rm -rf "$stage" && mkdir -p "$stage/title/resources/fonts" "$stage/title/baked" "$stage/pages/baked" \
  "$stage/pages/resources/Sounds/BGM" "$out"
/usr/bin/python3 tools/web/font_subset.py make --repo . --out "$stage/title/resources/fonts/game.ttf" \
  --font /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
/usr/bin/python3 tools/web/font_subset.py check --repo . --font "$stage/title/resources/fonts/game.ttf"
/usr/bin/python3 tools/web/stage_packs.py --resources resources --baked "$tools/baked" --stage "$stage"

packager=/usr/share/emscripten/tools/file_packager
for pack in title pages; do
  (cd "$stage/$pack" && "$packager" "$repo/$out/$pack.data" --preload resources@/resources baked@/baked \
    --js-output="$repo/$out/$pack.js" --no-node >/dev/null)
done

# --- the game ---------------------------------------------------------------------------------------
emcmake cmake -S platform/web -B build/web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSIXROOMS_WEB_PREFIX="$SIXROOMS_WEB_CACHE/prefix" -DSIXROOMS_WEB_OUT="$repo/$out" >/dev/null
cmake --build build/web-obj -j "$jobs"
cp platform/web/index.html "$out/"

# Compressed copies for the server to send to browsers that take gzip.
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.data; do gzip -9 -k -f -n "$f"; done
/usr/bin/python3 tools/web/stage_packs.py --sizes "$out"
