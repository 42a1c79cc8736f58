# shellcheck shell=bash
# The compiler and linker flags of every sanitized build (sourced, not run): scripts/sanitize.sh,
# scripts/fuzz.sh and bench/soak.sh build with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, and any report ends the program.
SANITIZER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
readonly SANITIZER_FLAGS
