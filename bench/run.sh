#!/usr/bin/env bash
# The window's benchmarks, side by side with bare SDL2 programs (bench/baseline/), printed as a table.
# Builds the release game, its benchmarks and the baselines, starts its own virtual display (Xvfb, Mesa's
# software OpenGL: nothing else is needed to run it on a machine without a screen) and needs xdotool and
# ImageMagick's import. Usage: bench/run.sh [path/to/sixrooms [path/to/sixrooms_bench]]; RUNS=n (default
# 10) sets how many runs each median takes, SECONDS_MEASURED (default 10) the length of the CPU
# measurements. SHOTS=folder keeps the screenshots that show each run reached its screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-10}
span=${SECONDS_MEASURED:-10}
if [ -z "${1:-}" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j 4 --target sixrooms sixrooms_bench >/dev/null)
  bin="$root/build/release/sixrooms"
  benchbin="$root/build/release/sixrooms_bench"
else
  bin=$(realpath "$1")
  benchbin=$(realpath "${2:-$(dirname "$bin")/sixrooms_bench}")
fi
out="$root/build/release/bench-baseline"
mkdir -p "$out"
for p in bare_once bare_loop; do
  c++ -O2 -std=c++20 "$root/bench/baseline/$p.cpp" $(pkg-config --cflags --libs sdl2) -o "$out/$p"
done
# Stamps the time of every presented frame (for the cold start: the moment the frame reached the window).
cc -O2 -shared -fPIC "$root/bench/baseline/present_clock.c" $(pkg-config --cflags sdl2) -ldl -o "$out/present_clock.so"
work=$(mktemp -d)
shots=${SHOTS:-$work/shots}
mkdir -p "$shots"
display=
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1100x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
hz=$(getconf CLK_TCK)

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
now() { date +%s.%N; }
# CPU seconds (user + system) of a process so far.
cpu() { awk -v hz="$hz" '{print ($14 + $15) / hz}' "/proc/$1/stat"; }
# CPU seconds a running process spends over the next $span seconds.
cpu_over() { local a b; a=$(cpu "$1"); sleep "$span"; b=$(cpu "$1"); echo "$b - $a" | bc -l; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
window_of() { xdotool search --sync --pid "$1" --name '^Six Rooms$' 2>/dev/null | head -1; }

# --- cold start to the first presented title frame (the start-up frame, the title's, then quit) ---
# From the program's start to the return of the present that put the title (the bare program's one frame)
# in the window, so that quitting is not counted.
printf 'frames 2\nexpect scene TitleScene\nquit\n' > "$work/first.txt"
game_start=() bare_start=()
presented() { # program args...: seconds from its start to its last presented frame
  rm -f "$work/clock"
  local t0; t0=$(now)
  PRESENT_CLOCK_FILE="$work/clock" LD_PRELOAD="$out/present_clock.so" "$@" >/dev/null 2>&1 || true
  echo "$(tail -1 "$work/clock") - $t0" | bc -l
}
for i in $(seq "$runs"); do
  rm -rf "$work/cold"
  game_start+=("$(presented "$bin" --data-dir "$work/cold" --script "$work/first.txt")")
  bare_start+=("$(presented "$out/bare_once")")
done
cold_game=$(printf '%s\n' "${game_start[@]}" | median)
cold_bare=$(printf '%s\n' "${bare_start[@]}" | median)

# --- CPU over the measured span: the bare loop, the title, the story page at rest, the game screen ---
loop_cpu=() title_cpu=() story_cpu=() game_cpu=()
for i in $(seq "$runs"); do
  "$out/bare_loop" $((span + 4)) & pid=$!; sleep 2; loop_cpu+=("$(cpu_over $pid)"); wait $pid || true

  rm -rf "$work/t"; "$bin" --data-dir "$work/t" >/dev/null 2>&1 & pid=$!
  window_of $pid >/dev/null; sleep 1; title_cpu+=("$(cpu_over $pid)"); kill -TERM $pid; wait $pid || true

  # The story: Continue on a fresh save opens the first page; measured once its slide is over.
  rm -rf "$work/s"; "$bin" --data-dir "$work/s" >/dev/null 2>&1 & pid=$!
  w=$(window_of $pid); sleep 0.8; click "$w" 270 697; sleep 3; story_cpu+=("$(cpu_over $pid)")
  kill -TERM $pid; wait $pid || true

  # The game screen: Continue with a game begun, then the two pages of the tutorial tapped away (the
  # title clears its flag), so that the countdown runs.
  rm -rf "$work/g"
  printf 'settle\nset key TutorialFinish 1\nset key GameStart 1\n' > "$work/g.txt"
  "$bin" --headless --data-dir "$work/g" --script "$work/g.txt" >/dev/null 2>&1
  "$bin" --data-dir "$work/g" >/dev/null 2>&1 & pid=$!
  w=$(window_of $pid); sleep 0.8; click "$w" 270 697; sleep 2
  for _ in 1 2 3; do click "$w" 270 600; sleep 1; done
  game_cpu+=("$(cpu_over $pid)")
  [ "$i" = 1 ] && import -window "$w" "$shots/game_screen_cpu_run.png"
  kill -TERM $pid; wait $pid || true
done
loop=$(printf '%s\n' "${loop_cpu[@]}" | median)
title=$(printf '%s\n' "${title_cpu[@]}" | median)
story=$(printf '%s\n' "${story_cpu[@]}" | median)
game=$(printf '%s\n' "${game_cpu[@]}" | median)

# --- peak memory over the title, the story and the game screen, against the bare program's ---
printf 'settle\nset key TutorialFinish 1\ngoto MangaScene\nsettle\ngoto GameScene\nsettle\nwait 3\n' > "$work/m.txt"
rm -rf "$work/m"
/usr/bin/time -f %M -o "$work/m.time" "$bin" --data-dir "$work/m" --script "$work/m.txt" >/dev/null 2>&1 || true
/usr/bin/time -f %M -o "$work/b.time" "$out/bare_once"
peak_game=$(tail -1 "$work/m.time"); peak_bare=$(tail -1 "$work/b.time")

# --- one frame at 1080 x 1920, the game screen's activation and its sheets (Google Benchmark) ---
"$benchbin" --benchmark_filter='BM_GameScreen' --benchmark_format=json >"$work/frame.json" 2>/dev/null
row() { # benchmark name, aggregate: milliseconds
  python3 -c "import json,sys; b=[x for x in json.load(open('$work/frame.json'))['benchmarks'] if x['run_name']=='$1' and x.get('aggregate_name')=='$2']; print(f\"{b[0]['real_time']:.2f}\")"
}
frame_median=$(row BM_GameScreenFrame1080x1920/popup:0/iterations:1/repeats:300/manual_time median)
frame_p99=$(row BM_GameScreenFrame1080x1920/popup:0/iterations:1/repeats:300/manual_time p99)
popup_median=$(row BM_GameScreenFrame1080x1920/popup:1/iterations:1/repeats:300/manual_time median)
popup_p99=$(row BM_GameScreenFrame1080x1920/popup:1/iterations:1/repeats:300/manual_time p99)
cold_act=$(row BM_GameScreenActivation/warm:0/iterations:1/repeats:10/manual_time median)
warm_act=$(row BM_GameScreenActivation/warm:1/iterations:1/repeats:10/manual_time median)
sheets=$(row BM_GameScreenSheetsLoad/first:0/iterations:1/repeats:10/manual_time median)
sheets_first=$(row BM_GameScreenSheetsLoad/first:1/iterations:1/repeats:10/manual_time median)

# --- the whole-story walkthrough headless, against the game time it covers ---
story_row=$(RUNS=$runs "$root/bench/walkthrough_speed.sh" "$bin" | sed -n 's/.*median \([0-9]*\)× .*/\1/p')

cores=$(nproc)
printf '\nmachine: %s cores; display %s (Xvfb, %s); %s runs each, medians\n\n' "$cores" "$display" \
  "$(DISPLAY=$display glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p' || echo 'software OpenGL')" "$runs"
printf '| What | Measured | Target |\n|---|---|---|\n'
printf '| cold start to the first frame, ÷ bare SDL2 | %.3f s ÷ %.3f s = %.2f× | ≤ 1.3× |\n' "$cold_game" "$cold_bare" "$(echo "$cold_game / $cold_bare" | bc -l)"
printf '| CPU over %s s of the game screen, ÷ bare clear-and-present loop | %.2f s ÷ %.2f s = %.2f× | ≤ 1.5× |\n' "$span" "$game" "$loop" "$(echo "$game / $loop" | bc -l)"
printf '| CPU over %s s of the title, ÷ bare loop | %.2f s ÷ %.2f s = %.2f× | ≤ 1.5× |\n' "$span" "$title" "$loop" "$(echo "$title / $loop" | bc -l)"
printf '| CPU over %s s of a story page at rest, share of one core | %.2f %% | ≤ 1 %% |\n' "$span" "$(echo "100 * $story / $span" | bc -l)"
printf '| one full game-screen frame at 1080 × 1920, software renderer, median / p99 (with the how-to-play popup up) | %s ms / %s ms (%s ms / %s ms) | ≤ 4 ms, ≤ 8 ms |\n' "$frame_median" "$frame_p99" "$popup_median" "$popup_p99"
printf '| game-screen activation, black frame to first drawn frame, cold / warm | %s ms / %s ms | ≤ 50 ms, ≤ 8 ms |\n' "$cold_act" "$warm_act"
printf '| loading the game screen'"'"'s sheets once baked, after another screen (as the first pages of the process) | %s ms (%s ms) | ≤ 30 ms |\n' "$sheets" "$sheets_first"
printf '| peak memory (title, story, game screen) − bare program | %d − %d KiB = %.1f MB | ≤ 60 MB |\n' "$peak_game" "$peak_bare" "$(echo "($peak_game - $peak_bare) / 1024" | bc -l)"
printf '| whole-story walkthrough headless, game time ÷ wall time | %s× | ≥ 300× |\n' "$story_row"
printf '\nscreenshot of a game-screen CPU run: %s\n' "$shots/game_screen_cpu_run.png"
