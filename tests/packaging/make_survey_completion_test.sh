#!/usr/bin/env bash
# Completes ostrelconv-make-survey command lines with bash-completion and our completion script
# and checks what is offered; the options offered are those its --help lists.
#   make_survey_completion_test.sh COMPLETION_SCRIPT OSTRELCONV_MAKE_SURVEY
set -uo pipefail
program=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/completion_harness.sh" "$1" _ostrelconv_make_survey ostrelconv-make-survey
touch notes.csv
mkdir day14

expect 'ostrelconv-make-survey '                        'day14'
expect 'ostrelconv-make-survey --lines 3 --start '      ''
expect 'ostrelconv-make-survey --lines '                ''
expect 'ostrelconv-make-survey --start 07:00:00 '       'day14'
expect 'ostrelconv-make-survey day14 '                  ''
expect 'ostrelconv-make-survey -'                       "$("$here/help_options.sh" "$program" | sorted_line)"

((failures == 0))
