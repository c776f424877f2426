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
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb writes its display number to the descriptor once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-x-desktop: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY

mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it names its check window on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "with-x-desktop: the window manager did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done

QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit "$status"
