# Sourced by the completion tests: loads bash-completion and the completion script under test,
# moves into an empty scratch folder removed at exit, and defines how a command line is completed
# and checked.
#   source completion_harness.sh COMPLETION_SCRIPT COMPLETION_FUNCTION PROGRAM_NAME
export LC_ALL=C

BASH_COMPLETION_USER_FILE=/dev/null source /usr/share/bash-completion/bash_completion || exit 1
source "$1" || exit 1
completion_function=$2
completed_program=$3

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# What completing a command line (the cursor at its end) offers, sorted, on one line.
offered() {
  local line=$1
  local COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS COMP_CWORD
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$completion_function" "$completed_program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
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
