#!/usr/bin/env bash
# Long libFuzzer runs over the fuzz preset (clang, address and undefined-behaviour sanitizers):
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (defaults: 600 s each, every target)
# Each target starts from its seed corpus (tests/fuzz/corpus/<target>/) and keeps what it finds under
# build/fuzz/fuzz-long/<target>/ (new inputs in new/, a crash input in crashes/, the output in log.txt).
# FUZZ_PARALLEL=1 runs the targets side by side instead of one after another; FUZZ_SEED fixes the seed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(flag_list store scene sprite_atlas script page)
scripts/setup.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4
work=build/fuzz/fuzz-long
# A new seed each run unless one is given (the short runs of the test suite keep a fixed one).
export FUZZ_SEED=${FUZZ_SEED:-0}

run_one() {
  local target=$1
  local dir=$work/$target
  mkdir -p "$dir"
  if tests/fuzz/run_target.sh fuzz "build/fuzz/tests/fuzz/fuzz_$target" "tests/fuzz/corpus/$target" "$dir" \
      "$seconds" >"$dir/log.txt" 2>&1; then
    echo "$target: no crash; $(grep -E '^#[0-9]+.*DONE' "$dir/log.txt" | tail -1)"
  else
    echo "$target: CRASH, input in $dir/crashes/ (see $dir/log.txt)"
    return 1
  fi
}

failed=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for t in "${targets[@]}"; do run_one "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
  for t in "${targets[@]}"; do run_one "$t" || failed=1; done
fi
exit $failed
