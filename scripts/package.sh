#!/usr/bin/env bash
# Builds the Debian package of ostrelconv, build-package/ostrelconv_<version>_<architecture>.deb:
# the programs alone (no tests), as a Release build with the compiler and linker flags Debian
# builds its packages with (dpkg-buildflags, all hardening on), packed by CPack's DEB generator.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DOSTREL_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

rm -f "$build"/ostrelconv_*.deb
(cd "$build" && cpack -G DEB)
