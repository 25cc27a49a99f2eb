#!/usr/bin/env bash
# The verdict scripts/wine-env.sh gives a test program's run, for every end
# Wine may give it: the program's status, and the GoogleTest result file it
# left. A run killed as it ended passes only on a complete file that counts
# no failure; every other end keeps the program's own status. A process the
# program started ends with it. Then the bounds of the prefix's creation.
# ctest runs it as wine_run_verdict.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
OT_BUILD_DIR=$scratch OT_WINEPREFIX=$scratch/prefix
. "$root/scripts/wine-env.sh"
passed='<testsuites tests="3" failures="0" disabled="0" errors="0" time="1.5" name="AllTests">'
failed='<testsuites tests="3" failures="1" disabled="0" errors="0" time="1.5" name="AllTests">'
# status | result file written | verdict | a process started that outlives it
rows=(
  "137|$passed</testsuites>|0|started"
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
  [ "$1" != --version ] || return 0
  [ -z "$started" ] || (sleep 300 & echo $! >"$scratch/started")
  local file=${GTEST_OUTPUT#xml:Z:}
  file=${file//\\//}
  [ "$content" = none ] || printf '<?xml version="1.0" encoding="UTF-8"?>\n%s\n' "$content" >"$file"
  return "$code"
}
# Whether a process ended (within five seconds of a kill).
gone() {
  local state
  for _ in $(seq 50); do
    state=$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] || return 0
    sleep 0.1
  done
  return 1
}
bad=0
for row in "${rows[@]}"; do
  IFS="|" read -r code content want started <<<"$row"
  ot_run_tests program_tests.exe 2>/dev/null
  got=$?
  [ "$got" = "$want" ] || { echo "status $code with [$content]: verdict $got, not $want"; bad=1; }
  [ -z "$started" ] || gone "$(cat "$scratch/started")" ||
    { echo "status $code with [$content]: the process the program started runs on"; bad=1; }
done

# Each step of the prefix's creation beside what loads it, and the end it
# gets from ot_watched: one that waits with no processor use beside an idle
# server (named as the server, gaining ticks every second) is ended within
# its window, one that works on a core shared with two busy loops is not, one
# that works past the step's limit is.
core=$(/usr/bin/python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
printf 'import sys, time\nend = time.time() + float(sys.argv[1])\nwhile time.time() < end: pass\n' >"$scratch/work.py"
ln -s /usr/bin/python3 "$scratch/wineserver"
"$scratch/wineserver" -c $'import time\nwhile True: time.sleep(0.05); sum(range(300000))' &
for _ in 1 2; do env -u WINEPREFIX taskset -c "$core" sh -c 'while :; do :; done' & done
# window | step's limit | step | status | ended within (seconds)
steps=(
  "3|600|sleep 60|124|20"
  "3|600|taskset -c $core /usr/bin/python3 $scratch/work.py 8|0|60"
  "3|1|/usr/bin/python3 $scratch/work.py 60|124|30"
  "3|600|exit 3|3|20"
)
for step in "${steps[@]}"; do
  IFS="|" read -r ot_stall_seconds ot_step_seconds command want within <<<"$step"
  begun=$SECONDS
  ot_watched bash -c "$command" 2>/dev/null
  got=$?
  [ "$got" = "$want" ] && ((SECONDS - begun <= within)) ||
    { echo "$command: status $got after $((SECONDS - begun)) s, not $want within $within s"; bad=1; }
done
kill $(jobs -p) 2>/dev/null

# A stalled step makes the prefix again, three times at most, then the
# creation fails and says so: stalled attempts | status | line said.
ot_create_prefix() {
  echo >>"$scratch/attempts"
  (($(wc -l <"$scratch/attempts") > stalls)) || { ot_watched sleep 60 || [ $? != 124 ] || return 1; }
  mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.ot-ready-7"
}
ot_stall_seconds=2 ot_step_seconds=600
for made in "1|0|made again" "3|1|was not completed"; do
  IFS="|" read -r stalls want line <<<"$made"
  rm -rf "$scratch/attempts" "$WINEPREFIX"
  said=$(ot_wine_prefix 2>&1)
  got=$?
  [ "$got" = "$want" ] && [[ $said == *"$line"* ]] ||
    { echo "$stalls stalled attempts: status $got, said: $said"; bad=1; }
done
rm -rf "$scratch"
exit $bad
