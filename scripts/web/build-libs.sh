#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, FreeType, SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer with its own Ogg decoder, SQLite) with emcc, from Debian's own source packages.
# emscripten's ports would download their sources, which cannot be done here, so each library comes
# from `apt-get source` through a private source list; the system's apt setup is left alone.
# The result lands in $SIXROOMS_WEB_CACHE (default ~/.cache/sixrooms-web) and is reused by later runs.
set -euo pipefail

cache=${SIXROOMS_WEB_CACHE:-$HOME/.cache/sixrooms-web}
jobs=${JOBS:-$(nproc)}
prefix=$cache/prefix
src=$cache/src
# Bump when the way a library is built changes, so every cache rebuilds it.
recipe=1
export NODE_PATH=/usr/share/nodejs
mkdir -p "$prefix/include" "$prefix/lib" "$src" "$cache/stamps"

say() { echo "web libs: $*"; }

# --- sources -------------------------------------------------------------------------------------------
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root" -qq)
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3)

# The unpacked source folder of a Debian source package, or nothing.
source_dir() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

fetch_sources() {
  local missing=()
  for p in "${packages[@]}"; do [ -n "$(source_dir "$p")" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return
  say "fetching the Debian sources of ${missing[*]}"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  # The same archive the system installs from, as deb-src.
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'deb-src http://deb.debian.org/debian %s main\ndeb-src http://deb.debian.org/debian %s-updates main\n' \
    "$codename" "$codename" >"$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" update
  (cd "$src" && apt-get "${apt_opts[@]}" source "${missing[@]}" >/dev/null)
}

# Compiles C sources into one static library, in parallel. Args: library name, flags..., -- sources...
compile_lib() {
  local name=$1 flags=() files=()
  shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  files=("$@")
  local obj=$cache/obj/$name
  rm -rf "$obj" && mkdir -p "$obj"
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"; emcc -O2 -c "$f" -o "$o" "$@"' "$obj" {} "${flags[@]}"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

# Runs a step once per recipe; its stamp in the cache says it is done.
step() {
  local name=$1
  shift
  local stamp=$cache/stamps/$name-$recipe
  [ -f "$stamp" ] && return
  say "building $name"
  "$@"
  touch "$stamp"
}

build_zlib() {
  local d
  d=$(source_dir zlib)
  compile_lib z -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$d"/zlib.h "$d"/zconf.h "$prefix/include/"
}

build_png() {
  local d
  d=$(source_dir libpng1.6)
  cp "$d/scripts/pnglibconf.h.prebuilt" "$d/pnglibconf.h"
  compile_lib png -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$d"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$d"/png.h "$d"/pngconf.h "$d"/pnglibconf.h "$prefix/include/"
}

build_freetype() {
  local d
  d=$(source_dir freetype)
  rm -rf "$cache/obj/freetype-build"
  emcmake cmake -S "$d" -B "$cache/obj/freetype-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
  cmake --build "$cache/obj/freetype-build" -j "$jobs" >/dev/null
  cmake --install "$cache/obj/freetype-build" >/dev/null
}

build_sdl() {
  local d
  d=$(source_dir libsdl2)
  rm -rf "$cache/obj/sdl-build"
  emcmake cmake -S "$d" -B "$cache/obj/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_ASSEMBLY=OFF -DSDL_CPUINFO=OFF >/dev/null
  cmake --build "$cache/obj/sdl-build" -j "$jobs" >/dev/null
  cmake --install "$cache/obj/sdl-build" >/dev/null
}

sdl_flags() { echo "-I$prefix/include -I$prefix/include/SDL2"; }

build_sdl_image() {
  local d
  d=$(source_dir libsdl2-image)
  # PNG only: every other format's file compiles to its stub.
  # shellcheck disable=SC2046
  compile_lib SDL2_image $(sdl_flags) -DLOAD_PNG -DSAVE_PNG -- "$d"/IMG.c "$d"/IMG_*.c
  cp "$d/SDL_image.h" "$prefix/include/SDL2/"
}

build_sdl_ttf() {
  local d
  d=$(source_dir libsdl2-ttf)
  # shellcheck disable=SC2046
  compile_lib SDL2_ttf $(sdl_flags) -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0 -- "$d/SDL_ttf.c"
  cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_sdl_mixer() {
  local d
  d=$(source_dir libsdl2-mixer)
  # Ogg Vorbis through the bundled stb_vorbis, and WAV; nothing else is needed.
  # shellcheck disable=SC2046
  compile_lib SDL2_mixer $(sdl_flags) -I"$d/include" -I"$d/src" -I"$d/src/codecs" \
    -DMUSIC_OGG -DOGG_USE_STB -DMUSIC_WAV -- "$d"/src/*.c "$d"/src/codecs/*.c
  cp "$d/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

build_sqlite() {
  local d
  d=$(source_dir sqlite3)
  # The amalgamation is generated by the native build tools (tclsh).
  if [ ! -f "$d/sqlite3.c" ]; then
    (cd "$d" && ./configure >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  # One thread, no extensions. The browser's file system has no shared memory between connections, so
  # the WAL index lives in the heap (exclusive locking); one tab holds the file at a time anyway.
  compile_lib sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_DQS=0 -- "$d/sqlite3.c"
  cp "$d/sqlite3.h" "$prefix/include/"
}

# Header-only: Debian's packaged copy, the same version the desktop build uses.
copy_json() {
  rm -rf "$prefix/include/nlohmann"
  cp -r /usr/include/nlohmann "$prefix/include/"
}

fetch_sources
step zlib build_zlib
step png build_png
step freetype build_freetype
step sdl build_sdl
step sdl_image build_sdl_image
step sdl_ttf build_sdl_ttf
step sdl_mixer build_sdl_mixer
step sqlite build_sqlite
step json copy_json
say "ready in $prefix"
