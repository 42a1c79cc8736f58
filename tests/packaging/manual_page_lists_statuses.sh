#!/usr/bin/env bash
# A manual page names every status message of text/messages.h (the texts of the depth and
# position conversions' failures and of how an export ends), so that an installed user can look
# up what one means and what to do about it; and it describes the input formats.
#   manual_page_lists_statuses.sh PAGE MESSAGES_H
set -euo pipefail
page=$1
messages=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

statuses=$(grep -E '^inline constexpr std::string_view k([A-Za-z]*Error|Done|ExportStopped|CountMismatchCaption) = "' \
             "$messages" | sed -E 's/^[^"]*"([^"]*)".*/\1/; s/ +$//')
[[ $(wc -l <<< "$statuses") -ge 18 ]] || fail "found only these statuses in $messages: $statuses"
while IFS= read -r status; do
  grep -qF -- "$status" "$page" || fail "$page does not name the status \"$status\""
done <<< "$statuses"
for section in 'STATUS MESSAGES' 'INPUT FORMATS'; do
  grep -qF "$section" "$page" || fail "$page has no section $section"
done
echo "ok: $page names every status message"
