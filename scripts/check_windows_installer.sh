#!/usr/bin/env bash
# Checks the Windows installer as a user would meet it, under wine, in a wine prefix made afresh
# for it (build-windows/wine-installer/): a silent install (msiexec /i ... /qn) over an installed
# older version replaces it, and puts the programs
# and README.txt into Program Files\ostrelconv, the dialog's shortcut into the Start menu and an
# uninstall entry with the version, publisher, size, install location and icon; the installed
# ostrelconv-cli converts the sample to the bytes of tests/cli/sample_export/; a silent uninstall
# (msiexec /x) removes every file again.
#   scripts/check_windows_installer.sh dist/ostrelconv-0.1-windows-x86_64.msi 0.1.0 OLDER.msi SIZE_KB
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$OSTREL_ROOT/scripts/wine_display.sh"

readonly OSTREL_INSTALLER_CHECK_PACKAGES=(wine)
readonly msi="$(realpath "$1")"
readonly version="$2"
readonly older_msi="$(realpath "$3")"
readonly size_kb="$4"

install_missing_packages "${OSTREL_INSTALLER_CHECK_PACKAGES[@]}"

fail() {
  echo "check_windows_installer: $*" >&2
  exit 1
}

export WINEPREFIX="$OSTREL_ROOT/build-windows/wine-installer"
export WINEDEBUG=-all
# No .NET or browser parts offered, and no Linux menu entries made from the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export LC_ALL=C.UTF-8
# A silent install opens no window.
unset DISPLAY WAYLAND_DISPLAY
work="$(mktemp -d)"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
trap 'stop_wine_server; rm -rf "$work" "$WINEPREFIX"' EXIT
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1

readonly installed="$WINEPREFIX/drive_c/Program Files/ostrelconv"
# The installer is for all users (ALLUSERS=1), whose Start menu Windows keeps in ProgramData; wine
# puts the shortcut into the installing user's own Start menu instead. Either counts.
readonly shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ostrelconv.lnk"
  "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ostrelconv.lnk")
readonly files=(ostrelconv.exe ostrelconv-cli.exe ostrelconv-make-survey.exe README.txt)

# The versions in the uninstall entries of ostrelconv, one per line.
installed_versions() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { if (ours) print version; ours = 0; version = "" }
         /DisplayName.*ostrelconv/ { ours = 1 }
         /DisplayVersion/ { version = $NF }
         END { if (ours) print version }'
}

# The values of ostrelconv's uninstall entry as NAME|VALUE lines (reg prints four blanks between
# a value's name, type and data).
entry_values() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk -F '    ' '/^HKEY/ { if (ours) printf "%s", values; ours = 0; values = "" }
         NF >= 4 { values = values $2 "|" $4 "\n" }
         /DisplayName.*ostrelconv/ { ours = 1 }
         END { if (ours) printf "%s", values }'
}

# What Settings > Apps shows of the installed program, one case a line: the value's name and data.
readonly expected_entry=(
  "Publisher|ostrelconv developers"
  "EstimatedSize|$(printf '0x%x' "$size_kb")"
  'InstallLocation|C:\Program Files\ostrelconv\'
  'DisplayIcon|C:\Program Files\ostrelconv\ostrelconv.exe,0'
)

wine msiexec /i "$(winepath -w "$older_msi")" /qn || fail "msiexec /i of the older version failed"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i failed"
for file in "${files[@]}"; do
  [[ -f "$installed/$file" ]] || fail "$file is not installed in Program Files\\ostrelconv"
done
[[ -f "${shortcuts[0]}" || -f "${shortcuts[1]}" ]] || fail "no shortcut ostrelconv in the Start menu"
[[ "$(installed_versions)" == "$version" ]] ||
  fail "uninstall entries for ostrelconv $(installed_versions | tr '\n' ' '), expected $version alone"
entry="$(entry_values)"
for expected in "${expected_entry[@]}"; do
  grep -qxF -- "$expected" <<<"$entry" ||
    fail "the uninstall entry lacks ${expected%%|*} '${expected#*|}'; it holds: $(tr '\n' ' ' <<<"$entry")"
done

cp "$OSTREL_ROOT"/samples/sample_{pos,dpt}.csv "$work/"
(cd "$work" && wine "$installed/ostrelconv-cli.exe" --draft=20 sample_pos.csv sample_dpt.csv line7 >/dev/null) ||
  fail "the installed ostrelconv-cli.exe did not convert the sample"
for extension in raw bin; do
  cmp -s "$work/line7.$extension" "$OSTREL_ROOT/tests/cli/sample_export/line7.$extension" ||
    fail "the installed ostrelconv-cli.exe wrote line7.$extension unlike tests/cli/sample_export/"
done

wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x failed"
if [[ -e "$installed" ]] && [[ -n "$(find "$installed" -type f)" ]]; then
  fail "files left after uninstalling: $(find "$installed" -type f | tr '\n' ' ')"
fi
[[ ! -e "${shortcuts[0]}" && ! -e "${shortcuts[1]}" ]] || fail "the Start menu shortcut is left after uninstalling"
echo "The installer installs, converts the sample and uninstalls under wine"
