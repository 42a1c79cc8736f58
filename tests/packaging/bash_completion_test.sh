#!/usr/bin/env bash
# Completes ostrelconv-cli command lines with bash-completion and our completion script, in a
# folder holding one file of each kind, and checks what is offered. The options offered are
# checked against the ones --help and inspect --help list, so a new option cannot be left out.
#   bash_completion_test.sh COMPLETION_SCRIPT OSTRELCONV_CLI
set -uo pipefail
export LC_ALL=C

completion=$1
cli=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

BASH_COMPLETION_USER_FILE=/dev/null source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch pos.csv DPT.CSV list.log run.bin run.RAW line.png notes.txt
mkdir day12

# What completing a command line (the cursor at its end) offers, sorted, on one line.
offered() {
  local line=$1
  local COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS COMP_CWORD
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _ostrelconv_cli ostrelconv-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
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

# Directories come with the files, so a file in another folder can be reached.
expect 'ostrelconv-cli '                         'DPT.CSV day12 folder inspect list.log pos.csv'
expect 'ostrelconv-cli p'                        'pos.csv'
expect 'ostrelconv-cli i'                        'inspect'
expect 'ostrelconv-cli f'                        'folder'
expect 'ostrelconv-cli --into '                  'day12'
expect 'ostrelconv-cli --into day12 pos.csv '    'DPT.CSV day12 list.log pos.csv'
expect 'ostrelconv-cli folder '                  'day12'
expect 'ostrelconv-cli folder --into '           'day12'
expect 'ostrelconv-cli folder --line '           ''
expect 'ostrelconv-cli folder --draft 20 '       'day12'
expect 'ostrelconv-cli pos.csv '                 'DPT.CSV day12 list.log pos.csv'
expect 'ostrelconv-cli --draft 20 pos.csv '      'DPT.CSV day12 list.log pos.csv'
expect 'ostrelconv-cli --draft '                 ''
expect 'ostrelconv-cli pos.csv DPT.CSV '         ''
expect 'ostrelconv-cli inspect '                 'day12 run.RAW run.bin'
expect 'ostrelconv-cli inspect run.bin '         'day12 run.RAW run.bin'
expect 'ostrelconv-cli inspect --echogram '      'day12 line.png'
expect 'ostrelconv-cli inspect --channel '       'H L'
expect 'ostrelconv-cli --'                       "$("$here/help_options.sh" "$cli" | grep -- '^--' | sorted_line)"
expect 'ostrelconv-cli -'                        "$("$here/help_options.sh" "$cli" | sorted_line)"
expect 'ostrelconv-cli inspect -'                "$("$here/help_options.sh" "$cli" inspect | sorted_line)"
expect 'ostrelconv-cli folder -'                 "$("$here/help_options.sh" "$cli" folder | sorted_line)"

((failures == 0))
