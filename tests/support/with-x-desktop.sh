#!/bin/sh
# Runs a program on a desktop of its own: a private X server (Xvfb) with a real window manager that
# follows the EWMH hints (openbox), both ended with the program, whose exit status this returns. The
# program finds the display in DISPLAY and draws its own windows there (QT_QPA_PLATFORM=xcb).
#
#   with-x-desktop.sh <program> [arguments …]
set -eu
work=$(mktemp -d)
xvfb=""
wm=""
stop_desktop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  wm=""
  xvfb=""
}
trap 'stop_desktop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Waits up to 20 s for a condition while a process lives.
wait_for() {
  pid=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 400 ] || ! kill -0 "$pid" 2>/dev/null; then
      return 1
    fi
    sleep 0.05
  done
}

window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# Starts the server and the window manager. Many desktops may start at once (tests run in parallel):
# one that does not come up is started again on another display.
start_desktop() {
  : >"$work/display"
  # Xvfb writes its display number to the descriptor once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  wait_for "$xvfb" test -s "$work/display" || return 1
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # Its themes come from the system's data folders, whatever the program's own are.
  mkdir -p "$work/config"
  env -u XDG_DATA_HOME XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_HOME="$work/config" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  # The window manager is ready once it names its check window on the root window.
  wait_for "$wm" window_manager_ready || return 1
}

unset XAUTHORITY WAYLAND_DISPLAY
attempt=1
until start_desktop; do
  stop_desktop
  if [ "$attempt" -ge 5 ]; then
    echo "with-x-desktop: no desktop came up" >&2
    cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null || true
    exit 1
  fi
  attempt=$((attempt + 1))
done

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit "$status"
