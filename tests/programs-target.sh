#!/bin/sh
# The programs target (what `make run` and the trial runs build) holds the bundle's four programs and
# its signature, and nothing of the tests or the benchmarks.
#   programs-target.sh <ninja> <build dir>
set -u
inputs=$("$1" -C "$2" -t inputs vesk_programs) || { echo "no target vesk_programs"; exit 1; }
status=0
for program in "MacOS/Vesk Redav" "MacOS/VeskRuzavRuzav" "MacOS/VeskRuzavHelper" "MacOS/VeskRuzavPrayerWidget" \
               "vesk-codesign"; do
  printf '%s\n' "$inputs" | grep -q "$program'\?\$" || { echo "missing: $program"; status=1; }
done
unwanted=$(printf '%s\n' "$inputs" | grep -E "(^|/)(tests|bench)/|(^|/)(test|bench)_[A-Za-z_-]+'?$|gtest|gmock|benchmark")
if [ -n "$unwanted" ]; then
  echo "built for the programs but not part of them:"
  printf '%s\n' "$unwanted" | head -20
  status=1
fi
exit $status
