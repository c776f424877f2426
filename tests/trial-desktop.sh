#!/bin/sh
# The whole road on a real desktop: scripts/trial-desktop runs the application against its own X server
# and window manager with a real terminal and a real clock, a session blocks the clock; its output must
# show the clock started, covered by the shield in front and ended, and the terminal still running.
#
#   trial-desktop.sh <build dir>
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$repo/scripts/trial-desktop" "$1" >"$log" 2>&1
status=$?
failed=0
expect() {
  if ! grep -qF -- "$1" "$log"; then
    echo "trial-desktop.sh: missing: $1" >&2
    failed=1
  fi
}
[ "$status" -eq 0 ] || { echo "trial-desktop.sh: the run ended with $status" >&2; failed=1; }
expect "trial: Terminal (trial-terminal) runs, as expected"
expect "trial: Clock (trial-clock) has started"
expect "trial: Clock (trial-clock) has ended"
expect "trial: trial-clock does not run, as expected"
# After the block the window in front is the application's shield over the whole screen.
expect "trial: windows, front to back: Vesk Redav at 0,0 1280×900"
if grep -q "check failed\|could not" "$log"; then
  echo "trial-desktop.sh: a step failed" >&2
  failed=1
fi
for shot in 1-terminal 2-clock-blocked; do
  [ -s "$1/trial-desktop/$shot.png" ] || { echo "trial-desktop.sh: no screenshot $shot.png" >&2; failed=1; }
done
if [ "$failed" -ne 0 ]; then
  cat "$log" >&2
  exit 1
fi
grep "^trial:" "$log"
