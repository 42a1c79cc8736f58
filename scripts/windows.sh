#!/usr/bin/env bash
# The Windows build and its tests: cross-compiles the core library, ostrelconv-cli,
# ostrelconv-make-survey and the native dialog ostrelconv.exe with Debian's mingw-w64 compiler
# (cmake/mingw-w64-x86_64.cmake) into build-windows/ostrelconv/, with GoogleTest cross-built from
# Debian's source package into build-windows/googletest/, and runs the core, command-line,
# inspect, fault and dialog tests under wine, in a wine prefix of its own (build-windows/wine/).
# The dialog's windows are drawn on a virtual X display (Xvfb). The Qt dialog (Debian has no Qt
# for Windows), the fuzz targets and the packaging are left out.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

readonly OSTREL_WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix wine fonts-wine xvfb googletest libstb-dev)
readonly build="$OSTREL_ROOT/build-windows"
readonly toolchain="$OSTREL_ROOT/cmake/mingw-w64-x86_64.cmake"
readonly googletest="$build/googletest"

install_missing_packages "${OSTREL_WINDOWS_PACKAGES[@]}"
source "$OSTREL_ROOT/scripts/wine_display.sh"

# wine: quiet, in its own prefix, without offering its .NET and browser parts or opening windows,
# and with Linux names taken as UTF-8 when it hands them to the programs in UTF-16. Its server
# stays up for the whole run, so that each of the many test processes starts at once, and is
# stopped at the end.
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# A server left by an interrupted run of this script is stopped first.
wineserver -k 2>/dev/null || true
start_virtual_display
trap 'stop_wine_server; stop_virtual_display' EXIT
wineserver -p
# Wine's own background processes start here, and not inside the first test, whose output
# CTest would otherwise wait for until they end.
wineboot --init >/dev/null 2>&1
prepare_prefix_for_windows

if [[ ! -f "$googletest/lib/cmake/GTest/GTestConfig.cmake" ]]; then
  cmake -S /usr/src/googletest -B "$googletest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$googletest"
  cmake --build "$googletest/build" --parallel "$(nproc)"
  cmake --install "$googletest/build" >/dev/null
fi

cmake -S "$OSTREL_ROOT" -B "$build/ostrelconv" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DGTest_DIR="$googletest/lib/cmake/GTest" -DOSTREL_BUILD_APP=OFF
cmake --build "$build/ostrelconv" --parallel "$(nproc)"
# The first program with windows starts wine's desktop process, which inherits its handles and
# outlives it: started here, it does not hold the output of a test that CTest waits for.
wine "$build/ostrelconv/windows/ostrelconv.exe" --version >/dev/null 2>&1
ctest --test-dir "$build/ostrelconv" --output-on-failure --parallel "$(nproc)"
