#!/usr/bin/env bash
# A program's help fits an 80-column terminal: no line is wider than 79 characters, so none wraps
# in the middle of a word.
#   help_fits_80_columns.sh PROGRAM [ARGUMENT...]    (the help of PROGRAM ARGUMENT... --help)
set -euo pipefail

help=$("$@" --help)
wide=$(printf '%s\n' "$help" | awk '{ if (length($0) > 79) print length($0) ": " $0 }')
if [[ -n $wide ]]; then
  echo "FAILED: lines of '$* --help' wider than 79 characters:" >&2
  printf '%s\n' "$wide" >&2
  exit 1
fi
echo "ok: $* --help fits 80 columns"
