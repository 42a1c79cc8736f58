#!/usr/bin/env bash
# Soak run of the catalog export: many small pairs in one run, with constant memory and no leak.
#
#   bench/soak.sh [--pairs N] [--epochs E]
#
# Writes N survey pairs of E epochs each (default 1000 pairs of 20 epochs, each with its own seed)
# into one temporary folder, with two catalogs listing them (pairs.pos.log, pairs.dpt.log) and two
# listing only the first 100 (first.pos.log, first.dpt.log). Then, with ostrelconv-cli:
#   1. built with AddressSanitizer and LeakSanitizer into build-soak/, converts the N pairs once
#      and reports whether a leak or a memory error was found;
#   2. built in Release into build-bench/, converts the N pairs and then the first 100 under
#      /usr/bin/time -v: when memory is constant, both peaks are about the same.
# Prints the pairs converted (the lines of the export list), wall seconds and peak resident memory
# of each run. Not part of CI: it takes a few minutes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$BENCH_ROOT/scripts/sanitizer_flags.sh"

readonly SANITIZED_BUILD="$BENCH_ROOT/build-soak"
readonly RELEASE_BUILD="$BENCH_ROOT/build-bench"
readonly FEW_PAIRS=100

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

pairs=1000
epochs=20
while (($# > 0)); do
  case "$1" in
    --pairs) pairs="${2:?--pairs needs a value}"; shift 2 ;;
    --epochs) epochs="${2:?--epochs needs a value}"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/soak.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# /usr/bin/time -v gives the peak resident memory of a run; the shell's own `time` does not.
install_missing_packages time

echo "Building ostrelconv-cli with AddressSanitizer into $SANITIZED_BUILD"
configure_build "$SANITIZED_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=$SANITIZER_FLAGS" "-DCMAKE_EXE_LINKER_FLAGS=$SANITIZER_FLAGS"
build_targets "$SANITIZED_BUILD" ostrelconv-cli
echo "Building ostrelconv-cli and ostrelconv-make-survey in Release into $RELEASE_BUILD"
configure_build "$RELEASE_BUILD" -DCMAKE_BUILD_TYPE=Release
build_targets "$RELEASE_BUILD" ostrelconv-cli ostrelconv-make-survey

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-soak.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "Writing $pairs pairs of $epochs epochs into $work"
for ((pair = 1; pair <= pairs; ++pair)); do
  name="$(printf 'pair%04d' "$pair")"
  "$RELEASE_BUILD/tools/ostrelconv-make-survey" --epochs "$epochs" --seed "$pair" "$work" "$name"
  echo "${name}_pos.csv" >>"$work/pairs.pos.log"
  echo "${name}_dpt.csv" >>"$work/pairs.dpt.log"
done
head -n "$FEW_PAIRS" "$work/pairs.pos.log" >"$work/first.pos.log"
head -n "$FEW_PAIRS" "$work/pairs.dpt.log" >"$work/first.dpt.log"

# convert NAME CLI CATALOG [ENV...]: converts the pairs of CATALOG (pairs or first) into outputs
# named NAME, under /usr/bin/time -v; leaves the wall seconds in $work/NAME.seconds, the report
# in $work/NAME.time and the two output streams in $work/NAME.out and $work/NAME.err.
convert() {
  local name="$1" cli="$2" catalog="$3"
  shift 3
  local start code=0
  start="$(now_seconds)"
  env "$@" /usr/bin/time -v -o "$work/$name.time" "$cli" "$work/$catalog.pos.log" "$work/$catalog.dpt.log" \
    "$name" >"$work/$name.out" 2>"$work/$name.err" || code=$?
  elapsed_since "$start" >"$work/$name.seconds"
  echo "$code" >"$work/$name.code"
  # The outputs are only counted; removing them keeps the next run writing new files.
  rm -f "$work/$name"[0-9]*.raw "$work/$name"[0-9]*.bin
}

pairs_converted() {
  if [[ -f "$work/$1.log" ]]; then wc -l <"$work/$1.log"; else echo 0; fi
}

describe() {
  local name="$1"
  printf '%-26s %5s pairs converted, %7s s, peak RSS %6s MB, status "%s" (exit %s)\n' "$2" \
    "$(pairs_converted "$name")" "$(cat "$work/$name.seconds")" "$(peak_rss_mb "$work/$name.time")" \
    "$(tail -n 1 "$work/$name.out")" "$(cat "$work/$name.code")"
}

echo "Converting with AddressSanitizer"
convert sanitized "$SANITIZED_BUILD/cli/ostrelconv-cli" pairs ASAN_OPTIONS=detect_leaks=1
echo "Converting in Release"
convert release "$RELEASE_BUILD/cli/ostrelconv-cli" pairs
convert release_first "$RELEASE_BUILD/cli/ostrelconv-cli" first

if grep -q 'LeakSanitizer' "$work/sanitized.err"; then
  leaks="LEAK REPORTED"
else
  leaks="no leak reported"
fi
if grep -q 'ERROR: AddressSanitizer' "$work/sanitized.err"; then
  errors="MEMORY ERROR REPORTED"
else
  errors="no memory error reported"
fi

echo
echo "ostrelconv soak: $pairs pairs of $epochs epochs in one catalog run, $(nproc) CPUs"
describe sanitized "AddressSanitizer, $pairs"
describe release "Release, $pairs"
describe release_first "Release, first $FEW_PAIRS"
echo "LeakSanitizer: $leaks; AddressSanitizer: $errors"
if [[ "$leaks $errors" == *REPORTED* ]]; then
  echo "--- sanitizer report"
  grep -v '^Record Count Missmatch' "$work/sanitized.err" | head -n 60
fi
