#!/usr/bin/env bash
# The verdict scripts/wine-env.sh gives a test program's run, for every end
# Wine may give it: the program's status, and the GoogleTest result file it
# left. A run killed as it ended passes only on a complete file that counts
# no failure; every other end keeps the program's own status.
# ctest runs it as wine_run_verdict.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
passed='<testsuites tests="3" failures="0" disabled="0" errors="0" time="1.5" name="AllTests">'
failed='<testsuites tests="3" failures="1" disabled="0" errors="0" time="1.5" name="AllTests">'
# status | result file written | verdict
rows=(
  "137|$passed</testsuites>|0"
  "137|$failed</testsuites>|137"
  "137|$passed|137"
  "137||137"
  "137|none|137"
  "0|none|0"
  "1|$failed</testsuites>|1"
  "3|$passed</testsuites>|3"
)
# Stands in for Wine: writes the row's file where GoogleTest would, and ends
# with the row's status.
wine() {
  local file=${GTEST_OUTPUT#xml:Z:}
  file=${file//\\//}
  [ "$content" = none ] || printf '<?xml version="1.0" encoding="UTF-8"?>\n%s\n' "$content" >"$file"
  return "$code"
}
bad=0
for row in "${rows[@]}"; do
  IFS="|" read -r code content want <<<"$row"
  ot_run_tests program_tests.exe 2>/dev/null
  got=$?
  [ "$got" = "$want" ] || { echo "status $code with [$content]: verdict $got, not $want"; bad=1; }
done
exit $bad
