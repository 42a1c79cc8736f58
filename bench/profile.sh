#!/usr/bin/env bash
# Where the export's time goes: one ostrelconv-cli conversion under `perf record -g`.
#
#   bench/profile.sh [--epochs N] [--cli PATH] [--top K]
#
# Builds like bench/run.sh (Release, build-bench/) unless --cli (or OSTREL_BENCH_CLI) names the
# program to profile, writes a survey of N epochs (default 1000000) into a temporary folder,
# converts it once under perf and prints the K (default 10) entries with the most self time
# (`perf report --no-children`). Needs perf (Debian package linux-perf).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly BUILD="$BENCH_ROOT/build-bench"

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

epochs=1000000
cli="${OSTREL_BENCH_CLI:-}"
top=10
while (($# > 0)); do
  case "$1" in
    --epochs) epochs="${2:?--epochs needs a value}"; shift 2 ;;
    --cli) cli="${2:?--cli needs a path}"; shift 2 ;;
    --top) top="${2:?--top needs a value}"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/profile.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

targets=(ostrelconv-make-survey)
[[ -n "$cli" ]] || targets+=(ostrelconv-cli)
echo "Building ${targets[*]} in Release into $BUILD"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release
build_targets "$BUILD" "${targets[@]}"
[[ -n "$cli" ]] || cli="$BUILD/cli/ostrelconv-cli"
cli="$(realpath "$cli")"

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-profile.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "Writing a survey of $epochs epochs into $work"
"$BUILD/tools/ostrelconv-make-survey" --epochs "$epochs" "$work" survey

echo "Profiling $cli"
perf record -q -g -o "$work/perf.data" "$cli" "$work/survey_pos.csv" "$work/survey_dpt.csv" profiled >/dev/null
echo
echo "Top $top by self time, $epochs epochs: $cli"
perf report -i "$work/perf.data" --no-children --stdio -g none --sort dso,symbol 2>/dev/null >"$work/report"
grep -m 1 '^# Samples' "$work/report" | sed 's/^# //'
grep -E '^ +[0-9.]+%' "$work/report" | sed -E 's/ +- +- *$//' | head -n "$top"
