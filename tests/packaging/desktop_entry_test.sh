#!/usr/bin/env bash
# The desktop entry offers the dialog for the survey's comma-separated files only: declaring the
# catalogs' or plain text's types would make the dialog the default program for every log or text
# file. It hands the files opened with it to the dialog's --open, which places them by what they
# hold, and passes desktop-file-validate when that is installed.
#   desktop_entry_test.sh ENTRY
set -euo pipefail
entry=$1
fail() { echo "FAILED: $*" >&2; exit 1; }

mime=$(grep -E '^MimeType=' "$entry" || true)
[[ $mime == "MimeType=text/csv;" ]] || fail "the entry declares '$mime', expected 'MimeType=text/csv;'"
exec_line=$(grep -E '^Exec=' "$entry" || true)
[[ $exec_line == "Exec=ostrelconv --open %F" ]] || fail "the entry starts '$exec_line', expected 'Exec=ostrelconv --open %F'"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate found the problems above"
fi
echo "ok: $entry"
