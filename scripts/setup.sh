# Shared by run.sh, test.sh and scripts/windows.sh (sourced, not run): installs the Debian packages
# a build needs when they are missing, then configures and builds the whole tree into build/.

readonly OSTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly OSTREL_BUILD="$OSTREL_ROOT/build"

readonly OSTREL_PACKAGES=(
  build-essential cmake ninja-build
  libgtest-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev xvfb x11-apps libpng-dev libstb-dev
  clang libclang-rt-14-dev
  help2man python3 bash-completion lintian desktop-file-utils appstream file
)

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The packages given, or else those of the Linux build.
install_missing_packages() {
  local wanted=("$@")
  if ((${#wanted[@]} == 0)); then
    wanted=("${OSTREL_PACKAGES[@]}")
  fi
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    is_installed "$package" || missing+=("$package")
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local as_root=()
  if ((EUID != 0)); then
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

configure_and_build() {
  cmake -S "$OSTREL_ROOT" -B "$OSTREL_BUILD" -G Ninja
  cmake --build "$OSTREL_BUILD" --parallel "$(nproc)"
}
