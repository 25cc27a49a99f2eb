#!/usr/bin/env bash
# The names scripts/check-file-names.sh gives for two files of one target,
# under every awk the machine has (Debian's own is mawk): each row's files
# in a tree of their own, a library "lib" and its test program, which takes
# tests/support/Named.cpp by name and tests/shared/*.cpp by a glob. ctest
# runs it as file_names_check.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# names the check gives | file | its text | another file | its text
rows=(
  "MAX_ITEMS|lib/A.cpp|namespace {\nconst int MAX_ITEMS = 3;\n}|lib/B.cpp|namespace {\nconstexpr int MAX_ITEMS = 4;\n}"
  "LIMIT|lib/A.cpp|static const int LIMIT = 1;|lib/B.cpp|static const int LIMIT = 2;"
  "kLast|lib/A.cpp|namespace {\nenum {\n    kFirst = 1,\n    kLast\n};\n}|lib/B.cpp|namespace {\nenum {\n    kOther,\n    kLast = 9\n};\n}"
  "Twice|lib/A.cpp|namespace {\n    int Twice(int x)\n    {\n        return 2 * x;\n    }\n}|lib/B.cpp|namespace {\n    int Twice(int x) { return x + x; }\n}"
  "g_count|lib/A.cpp|namespace { int g_count; }|lib/B.cpp|namespace { int g_count = 1; }"
  "g_second|lib/A.cpp|namespace {\nint g_first = 1, g_second = 2;\n}|lib/B.cpp|static int g_second;"
  "Helper|tests/lib/ATest.cpp|namespace {\nint Helper() { return 1; }\n}|tests/support/Named.cpp|namespace {\nint Helper() { return 2; }\n}"
  "Helper|tests/lib/ATest.cpp|namespace {\nint Helper() { return 1; }\n}|tests/shared/Globbed.cpp|static int Helper() { return 2; }"
  "|lib/A.cpp|namespace {\nnamespace {\nint a;\n}\n}|lib/B.cpp|namespace {\nnamespace {\nint b;\n}\n}"
  "Pad|lib/A.cpp|BEGIN_MESSAGE_MAP(CA, CWnd)\n    ON_COMMAND(1, OnOne)\nEND_MESSAGE_MAP()\nIMPLEMENT_DYNCREATE(CA, CWnd)\nstatic int Pad() { return 1; }|lib/B.cpp|IMPLEMENT_DYNAMIC(CB, CWnd)\nBEGIN_MESSAGE_MAP(CB, CWnd)\nEND_MESSAGE_MAP()\nstatic int Pad() { return 2; }"
)
# The awks to run it under: the one on the path and every other one found.
declare -A seen_awk
awks=()
for awk in awk mawk gawk original-awk; do
  path=$(command -v "$awk") || continue
  real=$(readlink -f "$path")
  [ -n "${seen_awk[$real]:-}" ] || { seen_awk[$real]=1; awks+=("$path"); }
done
bad=0
for awk in "${awks[@]}"; do
  mkdir -p "$scratch/bin"
  ln -sf "$awk" "$scratch/bin/awk"
  for row in "${rows[@]}"; do
    IFS="|" read -r want first first_text second second_text <<<"$row"
    tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/lib" "$tree/tests/lib" "$tree/tests/support" "$tree/tests/shared"
    printf '%s\n' 'ot_folder_library(ot_lib lib)' 'ot_test_executable(lib_tests lib ot_lib)' \
      'target_sources(lib_tests PRIVATE tests/support/Named.cpp)' \
      'file(GLOB _shared CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/shared/*.cpp")' \
      'target_sources(lib_tests PRIVATE ${_shared})' >"$tree/CMakeLists.txt"
    printf '%b\n' "$first_text" >"$tree/$first"
    printf '%b\n' "$second_text" >"$tree/$second"
    said=$(PATH=$scratch/bin:$PATH bash "$root/scripts/check-file-names.sh" "$tree" 2>&1)
    status=$?
    got=$(grep -oE '^[a-z_]+: [A-Za-z0-9_:]+ is defined by' <<<"$said" | awk '{ print $2 }' | sort -u | paste -sd ' ')
    if [ "$got" != "$want" ] || [ "$status" != "$([ -n "$want" ] && echo 1 || echo 0)" ]; then
      echo "$awk, $first and $second: status $status, named [$got], not [$want]:"
      echo "$said"
      bad=1
    fi
  done
done
exit "$bad"
