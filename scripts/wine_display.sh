# Sourced by the scripts that run Windows programs under wine (scripts/windows.sh,
# scripts/check_windows_installer.sh): a virtual X display, a wine prefix that draws as Windows
# does, and a wine server that leaves nothing behind.

# An X server in memory on a display number of its own, so that runs beside each other and a
# desktop session stay apart; DISPLAY points at it until stop_virtual_display.
start_virtual_display() {
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
  OSTREL_XVFB_PID=$!
  local waited=0
  while [[ ! -s "$number_file" ]]; do
    if ((waited++ > 100)) || ! kill -0 "$OSTREL_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      rm -f "$number_file"
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
}

stop_virtual_display() {
  if [[ -n "${OSTREL_XVFB_PID:-}" ]]; then
    kill "$OSTREL_XVFB_PID" 2>/dev/null || true
    wait "$OSTREL_XVFB_PID" 2>/dev/null || true
    OSTREL_XVFB_PID=
  fi
}

# Called once the prefix exists (after wineboot). Windows open inside one virtual desktop window,
# as on Windows, so no window manager is needed to place, activate and decorate them. The fonts
# Windows programs ask for (Tahoma for dialogs, MS Sans Serif, Marlett for the caption buttons)
# come from Debian's wine fonts: without them wine takes other fonts and a form laid out in dialog
# units comes out at another size.
prepare_prefix_for_windows() {
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x800 /f >/dev/null 2>&1
  cp -u /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Stops the wine server of $WINEPREFIX and removes the folder it keeps its socket in, which wine
# makes under /tmp (wine-XXXXXX/server-<device>-<inode of the prefix>) and leaves behind.
stop_wine_server() {
  [[ -d "$WINEPREFIX" ]] || return 0
  local server
  server="server-$(stat -c %D "$WINEPREFIX")-$(printf '%x' "$(stat -c %i "$WINEPREFIX")")"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  local folder
  for folder in "${TMPDIR:-/tmp}"/wine-*/"$server"; do
    [[ -d "$folder" ]] || continue
    rm -rf "$folder"
    rmdir "$(dirname "$folder")" 2>/dev/null || true
  done
}
