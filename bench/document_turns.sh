#!/usr/bin/env bash
# Saving and loading a document with its pictures inside (mode 0), this
# tree's build beside another tree's build (an earlier commit's), the two
# taking turns on the same machine: A, B, A, B, ... for the rounds, each
# size in its turn, each build run through its own tree's scripts/wine-run.sh
# and Wine prefix. Prints per build the save and load seconds (best / median)
# and the highest peak private memory above the start, with the ratios ours /
# theirs, and the machine's load (1 minute) seen before the runs.
#   bench/document_turns.sh THEIR_TREE [rounds] [COUNTxMB ...]   (default: 5 rounds, 60x3 133x3)
# Both trees must have built document_bench (scripts/build.sh build document_bench).
set -euo pipefail
ours=$(cd "$(dirname "$0")/.." && pwd)
theirs=$(cd "${1:?the other tree}" && pwd)
rounds=${2:-5}
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(60x3 133x3)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run: "save-seconds save-MB load-seconds load-MB" of mode 0, from the program's own lines.
run() {
  OT_BUILD_DIR="$1/build" "$1/scripts/wine-run.sh" "$1/build/document_bench.exe" "${2%x*}" "${2#*x}" 2>/dev/null |
    awk 'function peak() {for (i = 1; i < NF; ++i) if ($i == "memory") return $(i + 1)}
         /^mode 0/ {m = 1} /^mode 2/ {m = 0}
         m && /^  save (ok|FAILED):/ {s = $3; sm = peak(); if ($2 != "ok:") bad = 1}
         m && /^  load (ok|FAILED):/ {l = $3; lm = peak(); if ($2 != "ok:") bad = 1}
         END {if (bad || s == "" || l == "") print "FAILED"; else print s, sm, l, lm}' | tr -d '+'
}
best() { sort -g | head -1; }
worst() { sort -g | tail -1; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { awk -v c="$2" '{print $c}' "$1"; }

for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    for side in ours theirs; do
      tree=$ours; [ "$side" = theirs ] && tree=$theirs
      # Each run starts with the files of the one before written out.
      sync
      cut -d' ' -f1 /proc/loadavg >>"$out/load"
      figures=$(run "$tree" "$size")
      [ "$figures" != FAILED ] || { echo "round $round, $size, $side: the run failed" >&2; exit 1; }
      echo "$figures" >>"$out/$side.$size"
      echo "round $round, $size, $side: save $(cut -d' ' -f1,2 <<<"$figures") MB, load $(cut -d' ' -f3,4 <<<"$figures") MB" >&2
    done
  done
done

echo "ours: $(git -C "$ours" log -1 --format='%h'), theirs: $(git -C "$theirs" log -1 --format='%h'); $rounds rounds taking turns; load $(best <"$out/load") to $(worst <"$out/load")"
printf '%-10s %-6s %-19s %-19s %-14s %s\n' size build 'save best / median' 'load best / median' 'peak save/load' ''
for size in "${sizes[@]}"; do
  for side in ours theirs; do
    f=$out/$side.$size
    printf '%-10s %-6s %6.2f / %6.2f s    %6.2f / %6.2f s    +%.1f / +%.1f MB\n' "${size/x/ x } MB" "$side" \
      "$(field "$f" 1 | best)" "$(field "$f" 1 | median)" "$(field "$f" 3 | best)" "$(field "$f" 3 | median)" \
      "$(field "$f" 2 | worst)" "$(field "$f" 4 | worst)"
  done
  o=$out/ours.$size t=$out/theirs.$size
  awk -v sb="$(field "$o" 1 | best)" -v sm="$(field "$o" 1 | median)" -v lb="$(field "$o" 3 | best)" \
    -v lm="$(field "$o" 3 | median)" -v tsb="$(field "$t" 1 | best)" -v tsm="$(field "$t" 1 | median)" \
    -v tlb="$(field "$t" 3 | best)" -v tlm="$(field "$t" 3 | median)" \
    -v ms="$(field "$o" 2 | worst)" -v ml="$(field "$o" 4 | worst)" -v tms="$(field "$t" 2 | worst)" \
    -v tml="$(field "$t" 4 | worst)" -v size="${size/x/ x } MB" \
    'BEGIN {printf "%-10s ratio     %.2f / %.2f           %.2f / %.2f           %+.1f / %+.1f MB\n",
            size, sb / tsb, sm / tsm, lb / tlb, lm / tlm, ms - tms, ml - tml}'
done
