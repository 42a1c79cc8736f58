#!/usr/bin/env bash
# Installs what is missing, builds the conversion dialog and the command line (only those, in the
# build/ tree that ./test.sh builds too), then opens the dialog. Without a display it says so and
# converts the sample survey with the command line instead, which is then all it builds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

install_build_packages
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  configure_and_build ostrelconv ostrelconv-cli
  exec "$OSTREL_BUILD/app/ostrelconv"
fi

configure_and_build ostrelconv-cli
output_folder="$(mktemp -d)"
cp "$OSTREL_ROOT/samples/sample_pos.csv" "$OSTREL_ROOT/samples/sample_dpt.csv" "$output_folder/"
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the dialog cannot open:"
echo "converting the sample survey with ostrelconv-cli in $output_folder instead"
"$OSTREL_BUILD/cli/ostrelconv-cli" "$output_folder/sample_pos.csv" "$output_folder/sample_dpt.csv" sample
echo "Wrote:"
ls -l "$output_folder"/sample.raw "$output_folder"/sample.bin
echo "--- sample.raw"
tr -d '\r' <"$output_folder/sample.raw"
