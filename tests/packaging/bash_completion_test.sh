#!/usr/bin/env bash
# Completes ostrelconv-cli command lines with bash-completion and our completion script, in a
# folder holding one file of each kind, and checks what is offered. The options offered are
# checked against the ones --help and inspect --help list, so a new option cannot be left out.
#   bash_completion_test.sh COMPLETION_SCRIPT OSTRELCONV_CLI
set -uo pipefail
cli=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/completion_harness.sh" "$1" _ostrelconv_cli ostrelconv-cli
touch pos.csv DPT.CSV list.log run.bin run.RAW line.png notes.txt
mkdir day12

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
