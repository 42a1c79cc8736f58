#!/usr/bin/env bash
# Checks a manual page's SYNOPSIS: it lists every form of the program, those the usage lines of
# its --help give (help2man makes the SYNOPSIS of them) and those named here, and no form is left
# behind in DESCRIPTION, where a usage line help2man did not take would end up.
#   manual_page_synopsis.sh PAGE PROGRAM [FORM...]
set -euo pipefail

page=$1
program=$2
shift 2

# The page as a reader sees it, one form of the SYNOPSIS a line, blanks collapsed.
rendered="$(gzip -dcf "$page" | groff -man -Tascii -rLL=300n -P-c -P-b -P-u 2>/dev/null | sed -E 's/^ +//; s/ +/ /g')"
section() {
  awk -v name="$1" '/^[A-Z][A-Z ]+$/ { inside = ($0 == name); next } inside && NF' <<<"$rendered"
}
synopsis="$(section SYNOPSIS)"
description="$(section DESCRIPTION)"

# The forms the help gives: "Usage: FORM" and the "or: FORM" lines below it.
help_forms="$("$program" --help | sed -n -E '1s/^Usage: +//p; 2,/^$/s/^ +or: +//p' | sed -E 's/ +/ /g')"

failed=0
while IFS= read -r form; do
  [[ -n $form ]] || continue
  if ! grep -qxF -- "$form" <<<"$synopsis"; then
    echo "$page: SYNOPSIS lacks '$form'" >&2
    failed=1
  fi
  if grep -qxF -- "$form" <<<"$description"; then
    echo "$page: '$form' stands in DESCRIPTION" >&2
    failed=1
  fi
done < <(printf '%s\n' "$help_forms" "$@")
if ((failed)); then
  echo "SYNOPSIS of $page:" >&2
  echo "$synopsis" >&2
  exit 1
fi
echo "$page: SYNOPSIS lists every form:"
echo "$synopsis"
