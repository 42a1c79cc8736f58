#!/usr/bin/env bash
# Measures how long planning a survey folder takes: the pairing of its files by what they hold
# and when, which reads only the first lines and the end of each file.
#
#   bench/plan_day.sh [--pairs N] [--megabytes M] [--build FOLDER]
#
# Writes a day of N lines (default 200) with ostrelconv-make-survey --lines into a temporary
# folder and makes each of its files M MB long (default 50): the first half of its lines, then
# a hole the file system stores as nothing (a sparse file), then the second half, so a file's
# head and end are real survey lines at the size of a real day's file without writing it all.
# Then plans the folder twice with ostrel-plan-day: once after asking the system to drop the
# files' cached pages (posix_fadvise), once with them cached. Prints the plan's size and the
# seconds of each. It checks no target: people read the figures.
#
#   --build FOLDER   take ostrel-plan-day and ostrelconv-make-survey from this build folder
#                    instead of building them in Release into build-bench/
#
# The temporary folder is made with mktemp under $TMPDIR (default /tmp) and removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

pairs=200
megabytes=50
build=""
while (($# > 0)); do
  case "$1" in
    --pairs) pairs="${2:?--pairs needs a number}"; shift 2 ;;
    --megabytes) megabytes="${2:?--megabytes needs a number}"; shift 2 ;;
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/plan_day.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

if [[ -z "$build" ]]; then
  build="$BENCH_ROOT/build-bench"
  echo "Building ostrel-plan-day and ostrelconv-make-survey in Release into $build"
  configure_build "$build" -DCMAKE_BUILD_TYPE=Release
  build_targets "$build" ostrel-plan-day ostrelconv-make-survey
fi
plan_day="$(realpath "$build/bench/ostrel-plan-day")"
make_survey="$(realpath "$build/tools/ostrelconv-make-survey")"

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-plan-day.XXXXXX")"
trap 'rm -rf "$work"' EXIT
day="$work/day14"

start="$(now_seconds)"
"$make_survey" --lines "$pairs" --epochs 400 --start 05:00:00 "$day"
python3 - "$day" "$megabytes" <<'PYTHON'
import os, sys
folder, size = sys.argv[1], int(sys.argv[2]) * 1000 * 1000
for name in os.listdir(folder):
    path = os.path.join(folder, name)
    with open(path, 'rb') as f:
        lines = f.read().splitlines(keepends=True)
    head, tail = b''.join(lines[:len(lines) // 2]), b''.join(lines[len(lines) // 2:])
    with open(path, 'wb') as f:
        f.write(head)
        f.seek(size - len(tail))
        f.write(tail)
PYTHON
echo "wrote $pairs pairs of ${megabytes} MB files (sparse) in $(elapsed_since "$start") s into $day"

drop_cached_pages() {
  python3 - "$day" <<'PYTHON'
import os, sys
for name in os.listdir(sys.argv[1]):
    fd = os.open(os.path.join(sys.argv[1], name), os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PYTHON
}

sync
drop_cached_pages
echo "not cached: $("$plan_day" "$day")"
echo "cached:     $("$plan_day" "$day")"
