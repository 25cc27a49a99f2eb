#!/usr/bin/env bash
# Holds every name that a source file defines for itself (in its anonymous
# namespace, or static at file scope) to one file of its library or test
# program: the build compiles a target's files in batches, one batch as one
# file, so two such names of one target meet when a batch boundary moves,
# and break the build or take each other's place. Prints every name defined
# so in two files of one target and fails. Needs nothing but bash, grep and
# awk, so it runs before the set-up too.
#   scripts/check-file-names.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The targets' folders: a library's ("folder/**" with its subfolders), a test
# program's (tests/folder with its subfolders), and a folder of its own that
# batches its sources.
folders=()
while read -r folder; do
  folders+=("$folder")
done < <(grep -ohE 'ot_(folder_library|test_executable)\([A-Za-z0-9_]+ +[^ )]+' -- CMakeLists.txt */CMakeLists.txt */*/CMakeLists.txt 2>/dev/null |
         sed -E 's/^ot_folder_library\([^ ]+ +//; s/^ot_test_executable\([^ ]+ +/tests\//; s#$#/**#; s#/\*\*/\*\*$#/**#')
while read -r cmake; do
  folders+=("$(dirname "$cmake")")
done < <(grep -l 'ot_batched(' -- */CMakeLists.txt */*/CMakeLists.txt 2>/dev/null || true)

# Prints "name file" for each name the file defines for itself.
own_names() {
  awk '
    function add(name) { if (name != "" && !(name in seen)) { seen[name]; print name, FILENAME } }
    FNR == 1 { depth = 0; nanon = 0; incomment = 0; delete seen }
    {
      line = $0
      if (incomment) { if (!sub(/.*\*\//, "", line)) next; incomment = 0 }
      gsub(/\/\*.*\*\//, "", line)
      if (sub(/\/\*.*/, "", line)) incomment = 1
      sub(/\/\/.*/, "", line)
      gsub(/"([^"\\]|\\.)*"|'"'"'([^'"'"'\\]|\\.)*'"'"'/, "\"\"", line)
      top = (nanon > 0 && depth == anon[nanon]) || (depth == 0 && line ~ /^static /)
      if (top && line ~ /^[A-Za-z_]/ && line !~ /^(using namespace|namespace|public|private|protected)\>/) {
        if (match(line, /^(class|struct|union) +[A-Za-z_][A-Za-z0-9_]*/)) {
          split(substr(line, RSTART, RLENGTH), word, / +/); add(word[2])
        } else if (line ~ /^enum/) {
          if (match(line, /^enum +(class +)?[A-Za-z_][A-Za-z0-9_]*/)) {
            n = split(substr(line, RSTART, RLENGTH), word, / +/); if (word[n] != "class") add(word[n])
          }
          if (match(line, /\{.*\}/)) {
            n = split(substr(line, RSTART + 1, RLENGTH - 2), item, /,/)
            for (i = 1; i <= n; i++) { sub(/=.*/, "", item[i]); gsub(/ /, "", item[i]); add(item[i]) }
          }
        } else if (line ~ /^using /) {
          # An alias is a name of its own; a using-declaration names one made elsewhere.
          if (match(line, /^using +[A-Za-z_][A-Za-z0-9_]* *=/)) { split(substr(line, RSTART, RLENGTH), word, /[ =]+/); add(word[2]) }
        } else if (match(line, /^[^(=\[{;]*[A-Za-z_][A-Za-z0-9_]* *[(=\[{;]/)) {
          head = substr(line, RSTART, RLENGTH - 1)
          if (match(head, /[A-Za-z_][A-Za-z0-9_]* *$/)) {
            name = substr(head, RSTART); gsub(/ /, "", name)
            # Macros of the class library (message maps, runtime classes).
            if (name !~ /^[A-Z0-9_]+$/ && name !~ /^(operator|return|if|for|while|switch)$/) add(name)
          }
        }
      }
      if (line ~ /^[ \t]*namespace[ \t]*\{/) anon[++nanon] = depth + 1
      depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line)
      while (nanon > 0 && depth < anon[nanon]) nanon--
    }' "$@"
}

faults=()
for folder in "${folders[@]}"; do
  if [[ $folder == */\*\* ]]; then
    folder=${folder%/\*\*}
    [ -d "$folder" ] || continue
    mapfile -t files < <(find "$folder" -name '*.cpp' | sort)
  else
    [ -d "$folder" ] || continue
    mapfile -t files < <(find "$folder" -maxdepth 1 -name '*.cpp' | sort)
  fi
  [ ${#files[@]} -gt 1 ] || continue
  while read -r name count; do
    faults+=("$folder: $name is defined by $(own_names "${files[@]}" | awk -v n="$name" '$1 == n { printf "%s ", $2 }')")
  done < <(own_names "${files[@]}" | awk '{ print $1 }' | sort | uniq -c | awk '$1 > 1 { print $2, $1 }')
done

if [ ${#faults[@]} -gt 0 ]; then
  printf '%s\n' "${faults[@]}"
  echo "check-file-names: ${#faults[@]} names that files of one target each define for themselves; give each its own name or share one copy"
  exit 1
fi
