#!/usr/bin/env bash
# Completes ostrelconv-make-survey command lines with bash-completion and our completion script
# and checks what is offered; the options offered are those its --help lists.
#   make_survey_completion_test.sh COMPLETION_SCRIPT OSTRELCONV_MAKE_SURVEY
set -uo pipefail
export LC_ALL=C

completion=$1
program=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

BASH_COMPLETION_USER_FILE=/dev/null source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch notes.csv
mkdir day14

offered() {
  local line=$1
  local COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS COMP_CWORD
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _ostrelconv_make_survey ostrelconv-make-survey "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ' -
}

sorted_line() { tr ' ' '\n' | sort | paste -sd ' ' -; }

failures=0
expect() {
  local line=$1 expected=$2 got
  got="$(offered "$line")"
  if [[ $got == "$expected" ]]; then
    echo "ok      '$line' offers: $got"
  else
    echo "FAILED  '$line' offers '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

expect 'ostrelconv-make-survey '                        'day14'
expect 'ostrelconv-make-survey --lines 3 --start '      ''
expect 'ostrelconv-make-survey --lines '                ''
expect 'ostrelconv-make-survey --start 07:00:00 '       'day14'
expect 'ostrelconv-make-survey day14 '                  ''
expect 'ostrelconv-make-survey -'                       "$("$here/help_options.sh" "$program" | sorted_line)"

((failures == 0))
