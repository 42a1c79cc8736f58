#!/usr/bin/env bash
# Prints the options that a program's help lists, one a line: every -x or --name at the start of
# a help line indented and starting with a dash, as in "  -h, --help   show this text and exit".
#   help_options.sh PROGRAM [ARGUMENT...]    (the help of PROGRAM ARGUMENT... --help)
set -euo pipefail

"$@" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' | grep -oE -- '--?[A-Za-z][-A-Za-z]*'
