#!/usr/bin/env bash
# Makes the Windows release in dist/: ostrelconv-<version>-windows-x86_64.msi, an installer, and
# ostrelconv-<version>-windows-x86_64.zip for people without administrator rights. Both hold the
# dialog ostrelconv.exe, ostrelconv-cli.exe and ostrelconv-make-survey.exe, cross-compiled as a
# Release build without the tests into build-windows/release/, linked statically and stripped,
# and README.txt on how to use them. It fails when a program would need a DLL that Windows does
# not ship, and then checks the installer under wine (scripts/check_windows_installer.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

readonly OSTREL_RELEASE_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix libstb-dev wixl)
readonly build="$OSTREL_ROOT/build-windows/release"
readonly programs=(windows/ostrelconv.exe cli/ostrelconv-cli.exe tools/ostrelconv-make-survey.exe)
# The DLLs of Windows itself that each program may import, in lower case.
declare -A system_dlls=(
  [windows/ostrelconv.exe]="kernel32.dll advapi32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ole32.dll msvcrt.dll"
  [cli/ostrelconv-cli.exe]="kernel32.dll advapi32.dll msvcrt.dll"
  [tools/ostrelconv-make-survey.exe]="kernel32.dll advapi32.dll msvcrt.dll"
)
readonly system_dlls

install_missing_packages "${OSTREL_RELEASE_PACKAGES[@]}"

# A release is configured afresh, with no setting left from an earlier build: its cache goes, but
# not its objects, so only what changed since is compiled again (cmake --fresh would also delete
# CMakeFiles/, which holds the core library's objects).
rm -f "$build/CMakeCache.txt"
cmake -S "$OSTREL_ROOT" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$OSTREL_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DOSTREL_BUILD_TESTS=OFF -DOSTREL_BUILD_APP=OFF
cmake --build "$build" --parallel "$(nproc)"

for program in "${programs[@]}"; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$build/$program" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]'); do
    if [[ " ${system_dlls[$program]} " != *" $dll "* ]]; then
      echo "$program needs $dll, which Windows does not ship" >&2
      exit 1
    fi
  done
done

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="ostrelconv-$version-windows-x86_64"
staging="$build/$name"
rm -rf "$staging"
mkdir -p "$staging" "$OSTREL_ROOT/dist"
for program in "${programs[@]}"; do
  cp "$build/$program" "$staging/"
done
# Windows text: CR LF line ends.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$OSTREL_ROOT/packaging/windows/README.txt" >"$staging/README.txt"

rm -f "$OSTREL_ROOT/dist/$name.zip"
(cd "$build" && cmake -E tar cf "$OSTREL_ROOT/dist/$name.zip" --format=zip "$name")
echo "Wrote dist/$name.zip"

# The installer takes the same files. Windows Installer versions have three parts.
msi_version="$version"
while [[ "$(tr -cd . <<<"$msi_version" | wc -c)" -lt 2 ]]; do msi_version+=".0"; done
rm -f "$OSTREL_ROOT/dist/$name.msi"
# The uninstall entry's size: what the installed files take, in KiB rounded up.
size_kb=$(( ($(cat "$staging"/* | wc -c) + 1023) / 1024 ))
# wixl takes the files' paths relative to the folder it runs in.
make_installer() {
  (cd "$OSTREL_ROOT" && wixl --arch x64 -D Version="$1" -D Staging="${staging#"$OSTREL_ROOT"/}" \
    -D Icon=windows/ostrelconv.ico -D SizeKB="$size_kb" -o "$2" packaging/windows/ostrelconv.wxs)
}
make_installer "$msi_version" "dist/$name.msi"
echo "Wrote dist/$name.msi"

# The check installs an older version first, which the release must replace.
make_installer 0.0.1 "${build#"$OSTREL_ROOT"/}/older.msi"
"$OSTREL_ROOT/scripts/check_windows_installer.sh" "$OSTREL_ROOT/dist/$name.msi" "$msi_version" "$build/older.msi" \
  "$size_kb"
