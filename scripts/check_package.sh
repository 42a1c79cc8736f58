#!/usr/bin/env bash
# Checks a Debian package of ostrelconv as it installs: its control fields, versions and files,
# then, unpacked into a temporary root, that the installed ostrelconv-cli converts the sample
# survey to the bytes the command-line tests expect (tests/cli/sample_export/), that the desktop
# entry and the AppStream metadata validate, that each manual page names every option of its
# program's help, and that lintian finds no error. Fails at the first check that does not hold.
#   scripts/check_package.sh build-package/ostrelconv_<version>_<architecture>.deb
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# != 1)); then
  echo "usage: scripts/check_package.sh PACKAGE.deb" >&2
  exit 2
fi
deb="$(realpath "$1")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# lintian and appstreamcli may keep caches in the home folder, and lintian leaves files behind in
# the temporary folder: give them folders of their own, removed on exit.
export HOME="$work/home" TMPDIR="$work/tmp"
mkdir "$HOME" "$TMPDIR"
installed="$work/root"

fail() {
  echo "FAILED  $*" >&2
  exit 1
}
ok() { echo "ok      $*"; }

field() { dpkg-deb --field "$deb" "$1"; }

check_control_fields() {
  [[ $(field Package) == ostrelconv ]] || fail "package name '$(field Package)'"
  [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture '$(field Architecture)'"
  local depends names library
  depends="$(field Depends)"
  names="$(tr ',' '\n' <<<"$depends" | sed -E 's/^ +//; s/ .*//')"
  for library in libc6 libstdc++6 libqt6widgets6; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library, which the programs link: $depends"
  done
  ok "control: $(field Package) $(field Version) $(field Architecture), depends on $depends"
}

# The Debian version, the changelog's latest entry, every program's --version and the AppStream
# release must all name the same version.
check_versions() {
  local version upstream
  version="$(field Version)"
  upstream="${version%-*}"
  local changelog
  changelog="$(gzip -dc "$installed/usr/share/doc/ostrelconv/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)"
  [[ $changelog == "$version" ]] || fail "changelog.Debian.gz starts with version $changelog, the package is $version"
  local program
  for program in ostrelconv ostrelconv-cli ostrelconv-make-survey; do
    local answer
    answer="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$installed/usr/bin/$program" --version)"
    [[ $answer == "$program $upstream" ]] || fail "$program --version says '$answer', expected '$program $upstream'"
  done
  grep -q "<release version=\"$upstream\"" "$installed"/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream metadata has no release $upstream"
  ok "version $version in the changelog, the programs' --version and the AppStream releases"
}

check_files() {
  local expected=(
    usr/bin/ostrelconv usr/bin/ostrelconv-cli usr/bin/ostrelconv-make-survey
    usr/share/man/man1/ostrelconv.1.gz usr/share/man/man1/ostrelconv-cli.1.gz
    usr/share/man/man1/ostrelconv-make-survey.1.gz
    usr/share/applications/ostrelconv.desktop
    usr/share/metainfo/org.example.ostrelconv.metainfo.xml
    usr/share/bash-completion/completions/ostrelconv-cli
    usr/share/bash-completion/completions/ostrelconv-make-survey
    usr/share/doc/ostrelconv/changelog.Debian.gz usr/share/doc/ostrelconv/copyright
    usr/share/doc/ostrelconv/README.md.gz
  )
  local size
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/ostrelconv.png")
  done
  local path
  for path in "${expected[@]}"; do
    [[ -f $installed/$path ]] || fail "the package lacks /$path"
  done
  for size in 16 22 24 32 48 64 128 256; do
    file "$installed/usr/share/icons/hicolor/${size}x${size}/apps/ostrelconv.png" |
      grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not a $size x $size PNG"
  done
  ok "the package holds the ${#expected[@]} files installed"
}

# The sample with the draft the command-line tests give it, so that their expected export applies.
check_conversion() {
  local survey="$work/survey"
  mkdir "$survey"
  cp "$root/samples/sample_pos.csv" "$root/samples/sample_dpt.csv" "$survey/"
  local answer
  answer="$("$installed/usr/bin/ostrelconv-cli" --draft=20 "$survey/sample_pos.csv" "$survey/sample_dpt.csv" line7)" ||
    fail "the installed ostrelconv-cli did not convert the sample survey: $answer"
  [[ $answer == Done ]] || fail "the installed ostrelconv-cli says '$answer' on the sample survey, expected 'Done'"
  local output
  for output in line7.raw line7.bin; do
    cmp "$survey/$output" "$root/tests/cli/sample_export/$output" ||
      fail "the installed ostrelconv-cli wrote another $output than tests/cli/sample_export/$output"
  done
  ok "the installed ostrelconv-cli converts the sample survey (--draft=20) to tests/cli/sample_export/line7.{raw,bin}"
}

check_desktop_files() {
  desktop-file-validate "$installed/usr/share/applications/ostrelconv.desktop" ||
    fail "desktop-file-validate found the problems above"
  ok "desktop-file-validate: ostrelconv.desktop"

  # Any finding at all, even a hint, is a fault.
  local report status=0
  report="$(appstreamcli validate --no-net --pedantic "$installed"/usr/share/metainfo/*.metainfo.xml)" || status=$?
  if ((status != 0)) || grep -qE '^[EWIP]: ' <<<"$report"; then
    fail "appstreamcli validate (exit code $status): $report"
  fi
  ok "appstreamcli validate: no finding"
}

check_manual_pages() {
  local check="$root/tests/packaging/manual_page_lists_options.sh"
  local pages="$installed/usr/share/man/man1"
  local bin="$installed/usr/bin"
  "$check" "$pages/ostrelconv.1.gz" "$bin/ostrelconv" >/dev/null || fail "manual page of ostrelconv"
  "$check" "$pages/ostrelconv-cli.1.gz" "$bin/ostrelconv-cli" >/dev/null || fail "manual page of ostrelconv-cli"
  "$check" "$pages/ostrelconv-cli.1.gz" "$bin/ostrelconv-cli" inspect >/dev/null ||
    fail "manual page of ostrelconv-cli inspect"
  "$check" "$pages/ostrelconv-make-survey.1.gz" "$bin/ostrelconv-make-survey" >/dev/null ||
    fail "manual page of ostrelconv-make-survey"
  ok "each manual page names every option of its program's --help (and inspect --help)"
}

check_lintian() {
  local report
  report="$(lintian --info "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
  [[ -z $report ]] || echo "$report"
  if grep -q '^E: ' <<<"$report"; then
    fail "lintian found errors"
  fi
  ok "lintian: no error"
}

dpkg-deb --extract "$deb" "$installed"
check_control_fields
check_versions
check_files
check_conversion
check_desktop_files
check_manual_pages
check_lintian
