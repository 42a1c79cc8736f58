#!/usr/bin/env bash
# Measures what a day's export costs: the peak memory of catalog runs of many pairs, and a folder
# run against a catalog run of the same pairs.
#
#   bench/day_export.sh [--cli PATH] [--make-survey PATH] [--pairs N] [--epochs N]
#
# Builds ostrelconv-cli and ostrelconv-make-survey in Release into build-bench/ and, in a
# temporary folder:
#   memory   exports catalogs of 1,000 and of 20,000 pairs, each line naming the same small pair
#            (8 epochs), with --report, under /usr/bin/time -v, and prints each run's peak resident
#            memory (the target is under 16 MB for both: memory must not grow with the pairs);
#   speed    writes a day of N pairs (default 100) of M epochs (default 2000) and converts it
#            three times each, taking turns, as a folder run and as a catalog run of the same
#            pairs, and prints the median wall seconds of each and their ratio (the target is a
#            folder run within 10% of the catalog run).
# It checks no target: people read the figures.
#
#   --cli PATH          measure this ostrelconv-cli instead of building one; OSTREL_BENCH_CLI too
#   --make-survey PATH  use this ostrelconv-make-survey
#   --pairs N, --epochs N   the day of the speed test
#
# The temporary folder is made with mktemp under $TMPDIR (default /tmp) and removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly BUILD="$BENCH_ROOT/build-bench"
readonly RUNS=3

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

cli="${OSTREL_BENCH_CLI:-}"
make_survey=""
pairs=100
epochs=2000
while (($# > 0)); do
  case "$1" in
    --cli) cli="${2:?--cli needs a path}"; shift 2 ;;
    --make-survey) make_survey="${2:?--make-survey needs a path}"; shift 2 ;;
    --pairs) pairs="${2:?--pairs needs a number}"; shift 2 ;;
    --epochs) epochs="${2:?--epochs needs a number}"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/day_export.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# /usr/bin/time -v gives the peak resident memory of a run; the shell's own `time` does not.
install_missing_packages time

if [[ -z "$cli" || -z "$make_survey" ]]; then
  echo "Building ostrelconv-cli and ostrelconv-make-survey in Release into $BUILD"
  configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release
  build_targets "$BUILD" ostrelconv-cli ostrelconv-make-survey
  cli="${cli:-$BUILD/cli/ostrelconv-cli}"
  make_survey="${make_survey:-$BUILD/tools/ostrelconv-make-survey}"
fi
cli="$(realpath "$cli")"
make_survey="$(realpath "$make_survey")"

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-day.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "cli $cli"

# memory PAIRS: a catalog run of PAIRS lines naming one small pair, with its report.
memory() {
  local count="$1" folder="$work/memory$1" code=0
  mkdir -p "$folder"
  "$make_survey" --epochs 8 "$folder" line >/dev/null
  awk -v n="$count" 'BEGIN { for (i = 0; i < n; ++i) print "line_pos.csv" }' >"$folder/pos.log"
  awk -v n="$count" 'BEGIN { for (i = 0; i < n; ++i) print "line_dpt.csv" }' >"$folder/dpt.log"
  /usr/bin/time -v -o "$folder/time" "$cli" --report "$folder/run.json" "$folder/pos.log" "$folder/dpt.log" out \
    >"$folder/status" 2>/dev/null || code=$?
  printf 'catalog of %6d pairs  %6s MB peak RSS  exit %s  "%s"\n' "$count" "$(peak_rss_mb "$folder/time")" "$code" \
    "$(head -n 1 "$folder/status")"
  rm -rf "$folder"
}

memory 1000
memory 20000

# The day of the speed test, and catalogs listing its pairs in the order the folder run takes them.
day="$work/day"
mkdir -p "$day"
for ((i = 1; i <= pairs; i++)); do
  "$make_survey" --epochs "$epochs" --seed "$i" "$day" "line$i" >/dev/null
done
"$cli" folder --dry-run "$day" | grep -v ' planned' | sed 's/: .*//' | while read -r line; do
  echo "$line"_pos.csv >>"$work/pos.log"
  echo "$line"_dpt.csv >>"$work/dpt.log"
done
mv "$work/pos.log" "$work/dpt.log" "$day/"

folder_seconds=()
catalog_seconds=()
for ((run = 1; run <= RUNS; run++)); do
  rm -rf "$work/out"
  sync
  start="$(now_seconds)"
  "$cli" folder --into "$work/out" "$day" >/dev/null
  folder_seconds+=("$(elapsed_since "$start")")
  rm -rf "$work/out"
  sync
  start="$(now_seconds)"
  "$cli" --into "$work/out" "$day/pos.log" "$day/dpt.log" run >/dev/null
  catalog_seconds+=("$(elapsed_since "$start")")
done
folder="$(median_of "${folder_seconds[@]}")"
catalog="$(median_of "${catalog_seconds[@]}")"
printf 'folder run of %d pairs of %d epochs   %7s s (median of %d)\n' "$pairs" "$epochs" "$folder" "$RUNS"
printf 'catalog run of the same pairs        %7s s (median of %d)\n' "$catalog" "$RUNS"
awk -v f="$folder" -v c="$catalog" 'BEGIN { printf "folder / catalog                     %7.3f\n", f / c }'
