#!/usr/bin/env bash
# Installs what is missing, builds everything, then opens the conversion dialog. Without a dialog
# build or without a display it converts the sample survey with the command line instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

install_build_packages
configure_and_build

dialog="$OSTREL_BUILD/app/ostrelconv"
if [[ -x "$dialog" && -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$dialog"
fi

output_folder="$(mktemp -d)"
cp "$OSTREL_ROOT/samples/sample_pos.csv" "$OSTREL_ROOT/samples/sample_dpt.csv" "$output_folder/"
echo "Converting the sample survey in $output_folder"
"$OSTREL_BUILD/cli/ostrelconv-cli" "$output_folder/sample_pos.csv" "$output_folder/sample_dpt.csv" sample
echo "Wrote:"
ls -l "$output_folder"/sample.raw "$output_folder"/sample.bin
echo "--- sample.raw"
tr -d '\r' <"$output_folder/sample.raw"
