#!/usr/bin/env bash
# Checks that a manual page (.1 or .1.gz) names every option that a program's help lists, so a
# new option cannot be left out of the page.
#   manual_page_lists_options.sh PAGE PROGRAM [ARGUMENT...]
set -euo pipefail

page=$1
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The page's text without font changes and with plain hyphens, as a reader sees it.
text="$(gzip -dcf "$page" | sed -E 's/\\f([BIRP]|\(CW)//g; s/\\[,\/&]//g; s/\\-/-/g')"
options="$("$here/help_options.sh" "$@")"
if [[ -z $options ]]; then
  echo "the help of '$*' lists no options" >&2
  exit 1
fi

missing=()
for option in $options; do
  grep -qE -- "(^|[^-[:alnum:]])$option([^-[:alnum:]]|\$)" <<<"$text" || missing+=("$option")
done
if ((${#missing[@]} > 0)); then
  echo "$page does not name these options of '$* --help': ${missing[*]}" >&2
  exit 1
fi
echo "$page names every option of '$* --help': $(echo $options)"
