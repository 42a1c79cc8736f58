#!/usr/bin/env bash
# Measures how close ostrelconv-cli comes to the speed of the disk.
#
#   bench/run.sh [--epochs N] [--cli PATH] [--dialog]
#
# Builds ostrelconv-cli, ostrelconv-make-survey and ostrel-io-floor in Release into build-bench/,
# writes a synthetic survey of N epochs (default 1000000: two depth lines of 250 samples and one
# position line of 42 fields per epoch) into a temporary folder, and converts it five times with
# ostrelconv-cli under /usr/bin/time -v. Taking turns with it, it times two floors five times,
# what any converter must at least pay to read the same inputs and write outputs of the same sizes
# in the same folder:
#   tight floor    ostrel-io-floor, one process reading both inputs and writing two new files,
#                  1 MiB at a time;
#   cat+dd floor   cat of the inputs to /dev/null and dd of new files from /dev/zero, looser,
#                  since dd copies in small blocks and three processes start.
# Every timed run starts after a sync, so none pays for writing back what an earlier one left;
# within it files are read from and written to the page cache, as the export reads and writes
# them. The floors swing with the page cache and the other work on the machine, the cat+dd floor
# most: quote medians, and compare runs made in one go.
#
# Prints input and output MB (10^6 bytes), the median and minimum of the export's and the floors'
# wall seconds, the ratios of the medians, the export's throughput (input + output MB per second)
# and its peak resident memory. It checks no target: people read the figures.
#
#   --epochs N   survey size (default 1000000)
#   --cli PATH   measure this ostrelconv-cli (an older build, say) instead of building one;
#                OSTREL_BENCH_CLI does the same
#   --dialog     also time the dialog's export of the same survey, offscreen
#
# The temporary folder is made with mktemp under $TMPDIR (default /tmp) and removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly RUNS=5
readonly BUILD="$BENCH_ROOT/build-bench"

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

epochs=1000000
cli="${OSTREL_BENCH_CLI:-}"
with_dialog=false
while (($# > 0)); do
  case "$1" in
    --epochs) epochs="${2:?--epochs needs a value}"; shift 2 ;;
    --cli) cli="${2:?--cli needs a path}"; shift 2 ;;
    --dialog) with_dialog=true; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench/run.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# /usr/bin/time -v gives the peak resident memory of a run; the shell's own `time` does not.
install_missing_packages time

targets=(ostrelconv-make-survey ostrel-io-floor)
[[ -n "$cli" ]] || targets+=(ostrelconv-cli)
cmake_args=(-DCMAKE_BUILD_TYPE=Release)
if $with_dialog && [[ -f "$BENCH_ROOT/app/CMakeLists.txt" ]]; then
  cmake_args+=(-DOSTREL_BUILD_APP=ON)
fi
echo "Building ${targets[*]} in Release into $BUILD"
configure_build "$BUILD" "${cmake_args[@]}"
build_targets "$BUILD" "${targets[@]}"
dialog_program="$BUILD/bench/ostrel-dialog-export"
if $with_dialog; then
  rm -f "$dialog_program"
  build_targets "$BUILD" ostrel-dialog-export 2>/dev/null || echo "No dialog build: the dialog is not measured"
fi
[[ -n "$cli" ]] || cli="$BUILD/cli/ostrelconv-cli"
cli="$(realpath "$cli")"
generator="$BUILD/tools/ostrelconv-make-survey"
io_floor="$BUILD/bench/ostrel-io-floor"

work="$(mktemp -d "${TMPDIR:-/tmp}/ostrel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
position="$work/survey_pos.csv"
depth="$work/survey_dpt.csv"
raw="$work/bench.raw"
sounding="$work/bench.bin"

echo "Writing a survey of $epochs epochs into $work"
"$generator" --epochs "$epochs" "$work" survey
input_bytes="$(total_bytes "$position" "$depth")"

# One conversion into new output files; prints its wall seconds. Stops the benchmark when the
# conversion itself fails, since its figures would mean nothing.
time_export() {
  local report="$1"
  rm -f "$raw" "$sounding"
  sync
  local start
  start="$(now_seconds)"
  local code=0
  /usr/bin/time -v -o "$report" "$cli" "$position" "$depth" bench >"$work/status" 2>"$work/messages" || code=$?
  if ((code != 0)); then
    echo "ostrelconv-cli failed with exit code $code: $(cat "$work/status" "$work/messages")" >&2
    exit 1
  fi
  elapsed_since "$start"
}

# The tight floor: one process reading the inputs and writing new files of the outputs' sizes,
# 1 MiB at a time; prints its wall seconds.
time_io_floor() {
  sync
  local start
  start="$(now_seconds)"
  "$io_floor" "$position" "$depth" "$work/floor.raw" "$raw_bytes" "$work/floor.bin" "$sounding_bytes"
  elapsed_since "$start"
  rm -f "$work/floor.raw" "$work/floor.bin"
}

# The shell's floor: cat of the inputs and dd of new files of the outputs' sizes; dd copies from
# /dev/zero in small blocks, so this floor is looser. Prints its wall seconds.
time_floor() {
  sync
  local start
  start="$(now_seconds)"
  cat "$position" "$depth" >/dev/null
  dd if=/dev/zero of="$work/floor.raw" bs=1M count="$raw_bytes" iflag=count_bytes status=none
  dd if=/dev/zero of="$work/floor.bin" bs=1M count="$sounding_bytes" iflag=count_bytes status=none
  elapsed_since "$start"
  rm -f "$work/floor.raw" "$work/floor.bin"
}

# The dialog's export of the same survey, offscreen; records its wall seconds with Qt's start-up,
# the seconds from the Export click to the end of the export, and its peak memory.
time_dialog() {
  local report="$1"
  rm -f "$raw" "$sounding"
  sync
  local start
  start="$(now_seconds)"
  QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$report" \
    "$dialog_program" "$position" "$depth" bench >"$work/dialog-status" 2>"$work/dialog-messages" || true
  dialog_seconds+=("$(elapsed_since "$start")")
  dialog_click_seconds+=("$(sed -n 2p "$work/dialog-status")")
  dialog_rss+=("$(peak_rss_mb "$report")")
}

# Export, floor and dialog take turns, so all meet the same state of the page cache and writeback.
export_seconds=()
io_floor_seconds=()
floor_seconds=()
peak_rss=()
dialog_seconds=()
dialog_click_seconds=()
dialog_rss=()
for ((run = 1; run <= RUNS; ++run)); do
  echo "Run $run of $RUNS"
  export_seconds+=("$(time_export "$work/time.$run")")
  peak_rss+=("$(peak_rss_mb "$work/time.$run")")
  raw_bytes="$(total_bytes "$raw")"
  sounding_bytes="$(total_bytes "$sounding")"
  rm -f "$raw" "$sounding"
  io_floor_seconds+=("$(time_io_floor)")
  floor_seconds+=("$(time_floor)")
  if $with_dialog && [[ -x "$dialog_program" ]]; then time_dialog "$work/dialog.$run"; fi
done
output_bytes=$((raw_bytes + sounding_bytes))

export_median="$(median_of "${export_seconds[@]}")"
floor_median="$(median_of "${floor_seconds[@]}")"
io_floor_median="$(median_of "${io_floor_seconds[@]}")"
megabytes_moved="$(megabytes $((input_bytes + output_bytes)))"

# Divides, printing "n/a" instead of failing on a zero.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'
}

dialog_line=""
if $with_dialog; then
  if ((${#dialog_seconds[@]} > 0)); then
    dialog_median="$(median_of "${dialog_seconds[@]}")"
    click_median="$(median_of "${dialog_click_seconds[@]}")"
    dialog_line="$(printf 'dialog export s   %s median, %s min from the Export click (status \"%s\"); dialog/cli %s\n' \
      "$click_median" "$(min_of "${dialog_click_seconds[@]}")" "$(head -n 1 "$work/dialog-status")" \
      "$(ratio "$click_median" "$export_median")")"
    dialog_line+="$(printf '\ndialog process s  %s median with Qt start-up; dialog/cli %s; peak RSS %s MB' \
      "$dialog_median" "$(ratio "$dialog_median" "$export_median")" "$(max_of "${dialog_rss[@]}")")"
  else
    dialog_line="dialog export s   not measured: no dialog build (needs app/ and Qt)"
  fi
fi

echo
echo "ostrelconv benchmark: $epochs epochs, $RUNS runs each, $(nproc) CPUs, temp folder on $(df --output=fstype "$work" | tail -n 1)"
echo "cli               $cli"
printf 'input MB          %s\n' "$(megabytes "$input_bytes")"
printf 'output MB         %s (raw %s, sounding %s)\n' "$(megabytes "$output_bytes")" \
  "$(megabytes "$raw_bytes")" "$(megabytes "$sounding_bytes")"
printf 'export s          %s median, %s min (runs: %s)\n' "$export_median" "$(min_of "${export_seconds[@]}")" \
  "${export_seconds[*]}"
printf 'tight floor s     %s median, %s min (runs: %s)\n' "$io_floor_median" "$(min_of "${io_floor_seconds[@]}")" \
  "${io_floor_seconds[*]}"
printf 'cat+dd floor s    %s median, %s min (runs: %s)\n' "$floor_median" "$(min_of "${floor_seconds[@]}")" \
  "${floor_seconds[*]}"
printf 'export/tight      %s\n' "$(ratio "$export_median" "$io_floor_median")"
printf 'export/cat+dd     %s\n' "$(ratio "$export_median" "$floor_median")"
printf 'MB/s              %s (input + output MB per export second)\n' \
  "$(awk -v mb="$megabytes_moved" -v s="$export_median" 'BEGIN { if (s > 0) printf "%.0f", mb / s; else print "n/a" }')"
printf 'peak RSS MB       %s\n' "$(max_of "${peak_rss[@]}")"
[[ -z "$dialog_line" ]] || echo "$dialog_line"
