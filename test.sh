#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

install_build_packages
configure_and_build
ctest --test-dir "$OSTREL_BUILD" --output-on-failure --parallel "$(nproc)"

# The Debian package, built in build-package/ and checked as it installs.
"$OSTREL_ROOT/scripts/package.sh"
"$OSTREL_ROOT/scripts/check_package.sh" "$OSTREL_ROOT"/build-package/ostrelconv_*.deb

# The Windows build: its core and command-line tests under wine (build-windows/), then the Windows
# zip (dist/), which may need no DLL beyond Windows' own.
"$OSTREL_ROOT/scripts/windows.sh"
"$OSTREL_ROOT/scripts/windows_release.sh"

# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of
# every fuzzer; both fail on any report.
"$OSTREL_ROOT/scripts/sanitize.sh"
"$OSTREL_ROOT/scripts/fuzz.sh"
