#!/usr/bin/env bash
# The verdict scripts/wine-env.sh gives a test program's run, for every end
# Wine may give it: the program's status, and the GoogleTest result file it
# left. A run killed as it ended passes only on a complete file that counts
# no failure; every other end keeps the program's own status. A process the
# program started ends with it. A run in which a program of the build ended
# on an unhandled exception fails. Then the bounds of the prefix's creation.
# ctest runs it as wine_run_verdict.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
OT_BUILD_DIR=$scratch OT_WINEPREFIX=$scratch/prefix
. "$root/scripts/wine-env.sh"
passed='<testsuites tests="3" failures="0" disabled="0" errors="0" time="1.5" name="AllTests">'
failed='<testsuites tests="3" failures="1" disabled="0" errors="0" time="1.5" name="AllTests">'
ours=$(ot_windows_path "$scratch/programs/OstraTallier.exe")
# status | result file written | verdict | a process started that outlives it
# | the program of a process that ended on an unhandled exception, as the
# crash witness names it ("-": the process ended before its debugger started)
rows=(
  "137|$passed</testsuites>|0|started"
  "137|$failed</testsuites>|137"
  "137|$passed|137"
  "137||137"
  "137|none|137"
  "0|none|0"
  "1|$failed</testsuites>|1"
  "3|$passed</testsuites>|3"
  "0|$passed</testsuites>|1||$ours"
  "137|$passed</testsuites>|1||$ours"
  "0|$passed</testsuites>|0||C:\\windows\\regedit.exe"
  "0|$passed</testsuites>|1||-"
  "3|$passed</testsuites>|3||$ours"
)
# Stands in for Wine: writes the row's file where GoogleTest would, says
# what Wine and the crash witness say of the row's crashed process, and ends
# with the row's status.
wine() {
  [ "$1" != --version ] || return 0
  [ -z "$started" ] || { sleep 5 & lingering=$!; }
  local file=${GTEST_OUTPUT#xml:Z:}
  file=${file//\\//}
  [ "$content" = none ] || printf '<?xml version="1.0" encoding="UTF-8"?>\n%s\n' "$content" >"$file"
  if [ -n "$crashed" ]; then
    echo "wine: Unhandled illegal instruction at address 00000000 (thread 01b0), starting debugger..." >&2
    [ "$crashed" = - ] || echo "crash witness: process 01a4, $crashed, ended on an unhandled exception" >&2
  fi
  return "$code"
}
bad=0
for row in "${rows[@]}"; do
  IFS="|" read -r code content want started crashed <<<"$row"
  ot_run_tests program_tests.exe 2>/dev/null
  got=$?
  [ "$got" = "$want" ] || { echo "status $code with [$content]: verdict $got, not $want"; bad=1; }
  [ -z "$started" ] || { wait "$lingering"; [ $? = 137 ]; } || { echo "a process started by the program ran on"; bad=1; }
done

# The prefix made with a step that stalls in its first attempts (on a core
# shared with two busy loops, beside an idle server that gains ticks every
# second): one that waits with no processor use is ended within its window
# and the prefix made again, one that works slowly is not ended, one that
# works past the step's limit is; stalled in every attempt, the creation fails.
core=$(/usr/bin/python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
ln -s /usr/bin/python3 "$scratch/wineserver"
"$scratch/wineserver" -c $'import time\nwhile True: time.sleep(0.05); sum(range(300000))' &
for _ in 1 2; do env -u WINEPREFIX taskset -c "$core" sh -c 'while :; do :; done' & done
ot_create_prefix() {
  ((++tries > stalls)) || { ot_watched taskset -c "$core" bash -c "$step" || [ $? != 124 ] || return 1; }
  mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.ot-ready-8"
}
# attempts with the step | window | step's limit | step | status | steps ended
made=(
  "1|3|600|sleep 60|0|1"
  "1|3|600|while ((SECONDS < 8)); do :; done|0|0"
  "1|3|1|while :; do :; done|0|1"
  "3|3|600|sleep 60|1|3"
)
for row in "${made[@]}"; do
  IFS="|" read -r stalls ot_stall_seconds ot_step_seconds step want ended <<<"$row"
  rm -rf "$WINEPREFIX" && tries=0 begun=$SECONDS
  said=$(ot_wine_prefix 2>&1)
  got=$?
  [ "$got" = "$want" ] && [ "$(grep -c 'it is ended' <<<"$said")" = "$ended" ] && ((SECONDS - begun < 40)) ||
    { echo "$step in $stalls attempts: status $got after $((SECONDS - begun)) s; said: $said"; bad=1; }
done
kill $(jobs -p) 2>/dev/null
rm -rf "$scratch"
exit $bad
