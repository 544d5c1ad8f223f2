#!/usr/bin/env bash
# Runs one fuzz target:
#   run_target.sh replay BINARY REGRESSION_DIR          every kept crash input once (none kept: passes)
#   run_target.sh fuzz BINARY CORPUS_DIR WORK_DIR SECONDS [ARGS...]
# A fuzz run writes new inputs to WORK_DIR (never into the seed corpus) and a crash input to
# WORK_DIR/crashes/; the run fails on the first crash or sanitizer report.
set -euo pipefail
mode=$1 binary=$2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
case $mode in
  replay)
    dir=$3
    shopt -s nullglob
    inputs=("$dir"/*)
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "no kept inputs in $dir"
      exit 0
    fi
    exec "$binary" -runs=1 "${inputs[@]}"
    ;;
  fuzz)
    corpus=$3 work=$4 seconds=$5
    shift 5
    mkdir -p "$work/new" "$work/crashes"
    # Seeded, so that a run from the same corpus tries the same inputs first.
    exec "$binary" -max_total_time="$seconds" -seed="${FUZZ_SEED:-15}" -print_final_stats=1 \
      -artifact_prefix="$work/crashes/" "$@" "$work/new" "$corpus"
    ;;
  *)
    echo "usage: $0 replay|fuzz ..." >&2
    exit 2
    ;;
esac
