#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers into build-fuzz/ and runs each
# for a bounded time, as many at once as there are cores: the first argument or
# OSTREL_FUZZ_SECONDS, 20 seconds by default. A crash or
# a failed invariant fails the run and its input is kept in fuzz/crashes/<target>/, from where the
# normal test suite replays it. New inputs found go to build-fuzz/corpus/, not to the seeds.
#
#   scripts/fuzz.sh 600     # ten minutes per target
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-${OSTREL_FUZZ_SECONDS:-20}}"

source "$root/scripts/sanitizer_flags.sh"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$SANITIZER_FLAGS -fsanitize=fuzzer-no-link -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZER_FLAGS" \
  -DOSTREL_BUILD_APP=OFF \
  -DOSTREL_BUILD_PACKAGING=OFF \
  -DOSTREL_FUZZ=ON >/dev/null
mapfile -t targets <"$build/fuzz/targets.txt"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

# One target per core at a time; each prints its runs and executions per second when done.
fuzz_target() {
  local target="$1"
  local corpus="$build/corpus/$target"
  local crashes="$root/fuzz/crashes/$target"
  local log="$build/$target.log"
  mkdir -p "$corpus" "$crashes"
  local status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  return "$status"
}

parallel="$(nproc)"
failed=()
for ((first = 0; first < ${#targets[@]}; first += parallel)); do
  batch=("${targets[@]:first:parallel}")
  pids=()
  for target in "${batch[@]}"; do
    echo "fuzzing $target for $seconds s"
    fuzz_target "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    target="${batch[$i]}"
    if ! wait "${pids[$i]}"; then
      failed+=("$target")
      tail -n 40 "$build/$target.log"
    fi
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$target.log" | grep -oE '#[0-9]+|exec/s: [0-9]+' | tr '\n' ' ')"
  done
done

# Only folders that hold a crash input stay.
find "$root/fuzz/crashes" -type d -empty -delete

if ((${#failed[@]} > 0)); then
  echo "fuzzing failed for: ${failed[*]} (inputs kept in fuzz/crashes/)" >&2
  exit 1
fi
