# Shared by run.sh, test.sh and scripts/windows.sh (sourced, not run): installs the Debian packages
# a build needs when they are missing, then configures build/ and builds all of it or some targets.

readonly OSTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly OSTREL_BUILD="$OSTREL_ROOT/build"

readonly OSTREL_PACKAGES=(
  build-essential cmake ninja-build
  libgtest-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev xvfb x11-apps libpng-dev libstb-dev
  clang libclang-rt-14-dev
  help2man python3 bash-completion lintian desktop-file-utils appstream file
)

source "$OSTREL_ROOT/scripts/packages.sh"

install_build_packages() {
  install_missing_packages "${OSTREL_PACKAGES[@]}"
}

# ./run.sh and ./test.sh configure build/ alike, so that neither changes the other's configuration
# and makes it build again what the other built.
readonly OSTREL_CONFIGURE_OPTIONS=(-DOSTREL_BUILD_BENCHMARKS=ON)

# configure_and_build [TARGET...]: builds the targets given, or everything.
configure_and_build() {
  cmake -S "$OSTREL_ROOT" -B "$OSTREL_BUILD" -G Ninja "${OSTREL_CONFIGURE_OPTIONS[@]}"
  local targets=()
  if (($# > 0)); then targets=(--target "$@"); fi
  cmake --build "$OSTREL_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
