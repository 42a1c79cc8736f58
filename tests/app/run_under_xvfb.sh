#!/usr/bin/env bash
# run_under_xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
#
# Runs COMMAND on an X server of its own: a virtual screen of WIDTHxHEIGHT pixels, no window
# manager, no session bus, Qt's xcb platform, and home, configuration, data, cache and runtime
# folders in a temporary folder, so that nothing reaches the home folder. The server and the
# folder are gone afterwards. Exits 77 (a skip for CTest) when Xvfb is not installed.
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 WIDTHxHEIGHT COMMAND [ARGUMENT...]" >&2
  exit 2
fi
screen="$1"
shift

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (Debian package xvfb), so no real window can be checked"
  exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
clean_up() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap clean_up EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=""
read -r display <"$work/display" || true
if [[ -z "$display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/state" "$work/runtime"
chmod 700 "$work/runtime"
# A session bus address where none listens: without one, D-Bus would start a bus for the display.
status=0
env DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" \
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" "$@" || status=$?
exit "$status"
