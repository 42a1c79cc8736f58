#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, stage by stage:
#
#   ./test.sh                  every stage, in the order below
#   ./test.sh linux windows    only the stages named, still in the order below
#
#   linux            the build in build/ (benchmarks included) and its whole test suite
#   package          the Debian package, built in build-package/
#   package-check    that package, checked as it installs (needs the package stage's .deb)
#   windows          the Windows build and its tests under wine (build-windows/)
#   windows-release  the Windows zip (dist/), which may need no DLL beyond Windows' own
#   sanitize         the suite again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz             a short run of every fuzzer
#
# The run stops at the first stage that fails and ends with one line per stage: its result and
# how long it took. The exit code is 0 when every stage run passed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

readonly STAGES=(linux package package-check windows windows-release sanitize fuzz)

stage_linux() {
  configure_and_build
  ctest --test-dir "$OSTREL_BUILD" --output-on-failure --parallel "$(nproc)"
}
stage_package() {
  "$OSTREL_ROOT/scripts/package.sh"
}
stage_package-check() {
  "$OSTREL_ROOT/scripts/check_package.sh" "$OSTREL_ROOT"/build-package/ostrelconv_*.deb
}
stage_windows() {
  "$OSTREL_ROOT/scripts/windows.sh"
}
stage_windows-release() {
  "$OSTREL_ROOT/scripts/windows_release.sh"
}
stage_sanitize() {
  "$OSTREL_ROOT/scripts/sanitize.sh"
}
stage_fuzz() {
  "$OSTREL_ROOT/scripts/fuzz.sh"
}

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//'
}

# The stages asked for, in the order of STAGES.
selected=()
for name in "$@"; do
  case "$name" in
    -h | --help) usage; exit 0 ;;
  esac
  if [[ " ${STAGES[*]} " != *" $name "* ]]; then
    echo "test.sh: unknown stage '$name'; the stages are: ${STAGES[*]}" >&2
    exit 2
  fi
done
for stage in "${STAGES[@]}"; do
  if (($# == 0)) || [[ " $* " == *" $stage "* ]]; then selected+=("$stage"); fi
done

install_build_packages

results=()
failed=""
for stage in "${selected[@]}"; do
  if [[ -n "$failed" ]]; then
    results+=("$(printf '%-16s %-8s after %s failed' "$stage" "not run" "$failed")")
    continue
  fi
  echo "=== $stage"
  start=$SECONDS
  status=0
  # A subshell of its own, so that the stage stops at its first failing command and the run
  # still prints the summary.
  set +e
  (
    set -e
    "stage_$stage"
  )
  status=$?
  set -e
  took=$((SECONDS - start))
  result=passed
  if ((status != 0)); then
    result="FAILED ($status)"
    failed="$stage"
  fi
  results+=("$(printf '%-16s %-8s %dm%02ds' "$stage" "$result" $((took / 60)) $((took % 60)))")
done

echo
echo "=== summary"
printf '%s\n' "${results[@]}"
[[ -z "$failed" ]]
