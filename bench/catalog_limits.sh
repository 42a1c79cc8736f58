#!/usr/bin/env bash
# Measures what the largest catalogs cost before their first pair starts.
#
#   bench/catalog_limits.sh [--cli PATH]
#
# Writes two pairs of catalogs at the 1 MiB limit into a temporary folder and exports each pair
# of catalogs once with ostrelconv-cli under /usr/bin/time -v:
#   short lines   524,287 lines of one letter each, naming no file
#   empty lines   1,048,576 empty lines, each naming the catalogs' folder
# Pair 1 fails at once in both, so the run's wall seconds are what reading the catalogs and
# checking every output against every input and output cost. Prints, for each, the status line,
# the exit code, the wall seconds and the peak resident memory. It checks no target: people read
# the figures.
#
#   --cli PATH   measure this ostrelconv-cli (an older build, say) instead of building one in
#                Release into build-bench/; OSTREL_BENCH_CLI does the same
#
# The temporary folder is made with mktemp under $TMPDIR (default /tmp) and removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly BUILD="$BENCH_ROOT/build-bench"

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

cli="${OSTREL_BENCH_CLI:-}"
while (($# > 0)); do
  case "$1" in
    --cli) cli="${2:?--cli needs a path}"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/catalog_limits.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# /usr/bin/time -v gives the peak resident memory of a run; the shell's own `time` does not.
install_missing_packages time

if [[ -z "$cli" ]]; then
  echo "Building ostrelconv-cli in Release into $BUILD"
  configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release
  build_targets "$BUILD" ostrelconv-cli
  cli="$BUILD/cli/ostrelconv-cli"
fi
cli="$(realpath "$cli")"

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-catalogs.XXXXXX")"
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { for (i = 0; i < 524287; ++i) print "a" }' >"$work/short.pos.log"
cp "$work/short.pos.log" "$work/short.dpt.log"
awk 'BEGIN { for (i = 0; i < 1048576; ++i) print "" }' >"$work/empty.pos.log"
cp "$work/empty.pos.log" "$work/empty.dpt.log"

# measure NAME: exports NAME.pos.log and NAME.dpt.log and prints one line of figures.
measure() {
  local name="$1" code=0 start seconds
  sync
  start="$(now_seconds)"
  /usr/bin/time -v -o "$work/$name.time" "$cli" "$work/$name.pos.log" "$work/$name.dpt.log" out \
    >"$work/$name.status" 2>/dev/null || code=$?
  seconds="$(elapsed_since "$start")"
  printf '%-13s %7s s  %7s MB peak RSS  exit %s  "%s"\n' "$name lines" "$seconds" \
    "$(peak_rss_mb "$work/$name.time")" "$code" "$(head -c 60 "$work/$name.status" | head -n 1)"
}

echo "cli $cli"
measure short
measure empty
