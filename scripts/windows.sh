#!/usr/bin/env bash
# The Windows build: cross-compiles the core library, ostrelconv-cli and ostrelconv-make-survey
# with Debian's mingw-w64 compiler into build-windows/, with GoogleTest cross-built from Debian's
# source package, and runs their tests under wine in a wine prefix of its own inside that folder.
# The dialog (no Qt for Windows in Debian), the fuzz targets and the packaging are left out.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

readonly OSTREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine googletest libstb-dev cmake ninja-build)
readonly build="$OSTREL_ROOT/build-windows"
readonly toolchain="$OSTREL_ROOT/cmake/mingw-w64-x86_64.cmake"
readonly googletest="$build/googletest"

install_missing_packages "${OSTREL_WINDOWS_PACKAGES[@]}"

# wine quietly, in a prefix of its own, without offering to install its .NET and browser parts.
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$build"
wineboot --init 2>/dev/null

if [[ ! -f "$googletest/lib/cmake/GTest/GTestConfig.cmake" ]]; then
  cmake -S /usr/src/googletest -B "$googletest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$googletest"
  cmake --build "$googletest/build" --parallel "$(nproc)"
  cmake --install "$googletest/build" >/dev/null
fi

cmake -S "$OSTREL_ROOT" -B "$build/ostrelconv" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DGTest_DIR="$googletest/lib/cmake/GTest" -DOSTREL_BUILD_APP=OFF
cmake --build "$build/ostrelconv" --parallel "$(nproc)"
ctest --test-dir "$build/ostrelconv" --output-on-failure
