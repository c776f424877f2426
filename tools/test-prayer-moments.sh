#!/bin/sh
# Runs vesk-prayer-moments once for a known day and checks its JSON, then checks that bad input ends
# with code 2 and a usage line.
#   test-prayer-moments.sh <vesk-prayer-moments>
set -u
program="$1"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0

"$program" --date 2025-03-15 --lat 51.5074 --lon -0.1278 --zone Europe/London \
  --method muslimWorldLeague --madhab standard >"$out" 2>"$err"
code=$?
[ "$code" -eq 0 ] || { echo "a good day exited with $code"; cat "$err"; status=1; }
for expected in '"date": "2025-03-15"' '"waqt": "fajr"' '"start": "2025-03-15T04:21:00+00:00"' \
                '"startSeconds": 1742012460' '"waqt": "isha"' '"end": "2025-03-16T04:19:00+00:00"' '"ramadan": true'; do
  grep -qF "$expected" "$out" || { echo "missing $expected"; status=1; }
done
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert len(d["days"][0]["windows"]) == 8' "$out" \
    || { echo "not the JSON of one day with eight windows"; status=1; }
fi

for bad in "--date 2025-02-30 --lat 0 --lon 0" "--date 2025-03-15 --lat 91 --lon 0" \
           "--date 2025-03-15 --lat 0 --lon 0 --method moon" "--date 2025-03-15 --lat 0 --lon 0 --zone Mars/Olympus" \
           "--from 2025-03-15 --to 2025-03-01 --lat 0 --lon 0" "--lat 0 --lon 0"; do
  # shellcheck disable=SC2086
  "$program" $bad >"$out" 2>"$err"
  code=$?
  [ "$code" -eq 2 ] || { echo "'$bad' exited with $code, not 2"; status=1; }
  grep -q '^usage: vesk-prayer-moments' "$err" || { echo "'$bad' printed no usage line"; status=1; }
  [ -s "$out" ] && { echo "'$bad' printed to standard output"; status=1; }
done
exit $status
