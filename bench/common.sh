# shellcheck shell=bash
# Shared by the scripts in bench/ (sourced, not run): packages, building, clocks and
# the small sums the figures need.

BENCH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BENCH_ROOT

source "$BENCH_ROOT/scripts/packages.sh"

# configure_build FOLDER [CMAKE ARGUMENT...]: with the benchmarks, without the dialog and the
# packaging (whose manual pages need help2man) unless an argument asks for them.
configure_build() {
  local folder="$1"
  shift
  cmake -S "$BENCH_ROOT" -B "$folder" -G Ninja -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_BUILD_APP=OFF \
    -DOSTREL_BUILD_PACKAGING=OFF "$@" >/dev/null
}

# build_targets FOLDER TARGET...: builds only the targets named.
build_targets() {
  local folder="$1"
  shift
  cmake --build "$folder" --parallel "$(nproc)" --target "$@" >/dev/null
}

now_seconds() {
  date +%s.%N
}

elapsed_since() {
  awk -v start="$1" -v end="$(now_seconds)" 'BEGIN { printf "%.3f", end - start }'
}

# Peak resident memory in MB from the report of /usr/bin/time -v.
peak_rss_mb() {
  awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$1"
}

median_of() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

min_of() {
  printf '%s\n' "$@" | sort -g | head -n 1
}

max_of() {
  printf '%s\n' "$@" | sort -g | tail -n 1
}

# Bytes as decimal megabytes (10^6), one decimal.
megabytes() {
  awk -v bytes="$1" 'BEGIN { printf "%.1f", bytes / 1e6 }'
}

total_bytes() {
  local total=0 file
  for file in "$@"; do
    total=$((total + $(stat -c %s "$file")))
  done
  echo "$total"
}
