#!/usr/bin/env bash
# Runs the README's examples as a reader would: every "$ " line of its indented code blocks, in
# order, in one temporary folder, with the programs of the build first on the PATH. A command must
# end with exit code 0 or 3 (Done with a warning), and each output line the README shows under it
# ("..." stands for lines left out) must be one of the lines it printed.
#   readme_commands.sh README PROGRAM_FOLDER...
set -euo pipefail

readme="$(realpath "$1")"
shift
for folder in "$@"; do PATH="$(realpath "$folder"):$PATH"; done
export PATH

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
ran=0
section=""
command=""
expected=()

# Runs the command collected with the output lines shown under it.
run_collected() {
  [[ -n $command ]] || return 0
  ran=$((ran + 1))
  local output status=0
  output="$(bash -c "$command" 2>&1)" || status=$?
  if ((status != 0 && status != 3)); then
    echo "FAILED (exit $status) in '$section': \$ $command" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  else
    local line
    for line in "${expected[@]}"; do
      if ! sed 's/[[:space:]]*$//' <<<"$output" | grep -qxF -- "$line"; then
        echo "FAILED in '$section': \$ $command printed no line '$line'; it printed:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
      fi
    done
  fi
  command=""
  expected=()
}

while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line == "## "* ]]; then
    run_collected
    section="${line#\#\# }"
  elif [[ $line == "    \$ "* ]]; then
    run_collected
    command="${line#    \$ }"
  elif [[ -n $command && $line == "    "* ]]; then
    shown="$(sed 's/[[:space:]]*$//' <<<"${line#    }")"
    [[ $shown == "..." ]] || expected+=("$shown")
  else
    run_collected
  fi
done <"$readme"
run_collected

echo "Ran $ran commands of $readme, $failures failed"
((failures == 0))
