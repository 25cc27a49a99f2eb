#!/usr/bin/env bash
# Holds every name that a source file defines for itself (in its anonymous
# namespace, or static at namespace scope) to one file of its library or test
# program: the build compiles a target's files in batches, one batch as one
# file, so two such names of one target meet when a batch boundary moves,
# and break the build or take each other's place. Prints every name defined
# so in two files of one target and fails. Needs nothing but bash, awk (any
# awk: Debian's own is mawk), find and sort, so it runs before the set-up too.
#   scripts/check-file-names.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The CMake files' commands, one a line: "cmake-folder command arguments...",
# comments and quotes dropped, a command of many lines joined.
cmake_commands() {
  awk '
    FNR == 1 { folder = FILENAME; sub(/\/?CMakeLists\.txt$/, "", folder); if (folder == "") folder = "."; text = ""; open = 0 }
    {
      line = $0
      sub(/^[ \t]*#.*/, "", line); sub(/[ \t]#.*/, "", line); gsub(/"/, "", line)
      text = text " " line
      open += gsub(/\(/, "(", line) - gsub(/\)/, ")", line)
      if (open > 0) next
      gsub(/[ \t]+/, " ", text); sub(/^ /, "", text)
      if (match(text, /^[A-Za-z_][A-Za-z0-9_]* *\(/)) {
        command = substr(text, 1, RLENGTH); sub(/ *\($/, "", command)
        arguments = substr(text, RLENGTH + 1); sub(/\) *$/, "", arguments)
        print folder, command, arguments
      }
      text = ""; open = 0
    }' "$@"
}

# The .cpp files a source pattern of a CMake file names: one file, or a glob
# (its subfolders too when the third argument is "_RECURSE").
pattern_files() {
  local folder=$1 pattern=$2 recursive=${3:-}
  case $pattern in
    \$\{CMAKE_SOURCE_DIR\}/*) pattern=./${pattern#*/} ;;
    \$\{CMAKE_CURRENT_SOURCE_DIR\}/*) pattern=$folder/${pattern#*/} ;;
    /*) ;;
    *) pattern=$folder/$pattern ;;
  esac
  [[ $pattern == *.cpp ]] || return 0
  if [ "$recursive" = _RECURSE ]; then
    [ ! -d "${pattern%/*}" ] || find "${pattern%/*}" -name "${pattern##*/}" -type f
  else
    compgen -G "$pattern" || true
  fi
}

# Each file read, as a line "target file".
of_target() {
  awk -v target="$1" '{ sub(/^\.\//, ""); print target, $0 }'
}

# The batched targets and their .cpp files, a line "target file" each: the
# folders' libraries ("folder/**" with its subfolders), the test programs
# (tests/folder with its subfolders), every target that ot_batched names,
# and the sources target_sources adds to them from anywhere.
target_files() {
  local line folder command name rest arg recursive kind glob folder_of pattern file
  local -A globs batched
  local -a commands args patterns
  local -a cmake_files=()
  for file in CMakeLists.txt */CMakeLists.txt */*/CMakeLists.txt; do
    [ ! -f "$file" ] || cmake_files+=("$file")
  done
  mapfile -t commands < <(cmake_commands "${cmake_files[@]}")
  for line in "${commands[@]}"; do
    read -r folder command name rest <<<"$line"
    case $command in
      file)
        read -r kind name rest <<<"${line#* * }"
        [[ $kind == GLOB || $kind == GLOB_RECURSE ]] || continue
        read -ra args <<<"$rest"
        for arg in "${args[@]}"; do
          [ "$arg" = CONFIGURE_DEPENDS ] || globs[$name]+="$folder|$arg|${kind#GLOB} "
        done ;;
      ot_folder_library) batched[$name]=1
        read -r arg _ <<<"$rest"
        if [[ $arg == */\*\* ]]; then pattern_files . "${arg%/\*\*}/*.cpp" _RECURSE; else pattern_files . "$arg/*.cpp"; fi |
          of_target "$name" ;;
      ot_test_executable) batched[$name]=1
        read -r arg _ <<<"$rest"
        pattern_files . "tests/$arg/*.cpp" _RECURSE | of_target "$name" ;;
      # A target named by a variable is one of the functions above.
      ot_batched) [[ $name == *\$* ]] || batched[$name]=1 ;;
    esac
  done
  for line in "${commands[@]}"; do
    read -r folder command name rest <<<"$line"
    [[ $command == add_library || $command == add_executable || $command == target_sources ]] || continue
    [ -n "${batched[$name]:-}" ] || continue
    read -ra args <<<"$rest"
    for arg in "${args[@]}"; do
      if [[ $arg =~ ^\$\{([A-Za-z0-9_]+)\}$ ]]; then
        read -ra patterns <<<"${globs[${BASH_REMATCH[1]}]:-}"
        for glob in "${patterns[@]}"; do
          IFS='|' read -r folder_of pattern recursive <<<"$glob"
          pattern_files "$folder_of" "$pattern" "$recursive"
        done
      else
        pattern_files "$folder" "$arg"
      fi
    done | of_target "$name"
  done
}

# Prints "file name" for each name a file defines for itself: in an
# anonymous namespace (at any indent, on one line or many, in a named
# namespace within it too, which then qualifies the name) or static at
# namespace scope; classes, enums and their items, constants, functions,
# variables, aliases. A line that only calls a macro (a message map, a
# runtime class, a test) defines nothing, nor does a name with no type before
# it. Comments, strings and the preprocessor's lines are passed over.
own_names() {
  awk '
    function clean(s,   out, p, c, size) {
      out = ""
      while (s != "") {
        if (incomment) {
          p = index(s, "*/"); if (!p) return out
          s = substr(s, p + 2); incomment = 0; out = out " "; continue
        }
        if (!match(s, opener)) return out s
        out = out substr(s, 1, RSTART - 1); c = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
        if (c == "//") return out
        if (c == "/*") { incomment = 1; continue }
        # A quote between two digits only separates them.
        if (c == q && out ~ /(^|[^A-Za-z0-9_])[0-9][0-9A-Za-z_.]*$/ && s ~ /^[0-9A-Fa-f]/) continue
        size = length(s)
        for (p = 1; p <= size && substr(s, p, 1) != c; p++) if (substr(s, p, 1) == "\\") p++
        s = substr(s, p + 1)
        out = out c c
      }
      return out
    }
    function tokenize(s,   t) {
      n = 0
      while (1) {
        sub(/^[ \t]+/, "", s)
        if (s == "") break
        if (match(s, /^(::)?~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*/) ||
            match(s, /^[0-9][A-Za-z0-9_.]*/) || match(s, pair)) t = substr(s, 1, RLENGTH)
        else { RLENGTH = 1; t = substr(s, 1, 1) }
        gsub(/[ \t]/, "", t); T[++n] = t; s = substr(s, RLENGTH + 1)
      }
      for (t = 1; t <= 4; t++) T[n + t] = ""
    }
    function ident(t) { return t ~ /^(::)?~?[A-Za-z_]/ }
    # Past the balanced group that opens at token i (n + 2 when it does not close).
    function past(i,   d) {
      for (d = 0; i <= n; i++) {
        if (T[i] ~ /^[(\[{]$/) d++
        else if (T[i] ~ /^[)\]}]$/ && --d <= 0) return i + 1
      }
      return n + 2
    }
    function skip_attributes(i) {
      while (1) {
        if (T[i] == "[" && T[i + 1] == "[") i = past(i)
        else if (T[i] ~ /^(alignas|__declspec|__attribute__)$/ && T[i + 1] == "(") i = past(i + 1)
        else return i
      }
    }
    function add(name) {
      if (name == "" || name ~ /::|~/ || name ~ keywords) return
      name = prefix name
      if (!(name in seen)) { seen[name]; print FILENAME, name }
    }
    # The next declarator of a list (after a comma, or after a body): its name.
    function declarator(i) {
      while (T[i] ~ /^(\*|&|&&|const|volatile)$/) i = skip_attributes(i + 1)
      if (ident(T[i]) && emitting) add(T[i])
    }
    # The declarators from token i on: the first after its type (a name at
    # token start or before has none: a call), then each after a comma at
    # the outermost level. Sets body to "function" when the
    # first declares a function, "initializers" when its head goes on into a
    # constructor'"'"'s list of member initializers.
    function declarators(i, start,   j, angle, last, stop) {
      angle = 0; last = 0
      for (j = i; j <= n; j++) {
        if (T[j] ~ /^(alignas|__declspec|__attribute__)$/) { j = past(j + 1) - 1; continue }
        if (T[j] ~ /(^|::)operator$/) {
          last = -1
          if (T[j + 1] == "(" && T[j + 2] == ")") j += 2
          while (j < n && T[j + 1] != "(") j++
          continue
        }
        if (T[j] == "<" && ident(T[j - 1])) { angle++; continue }
        if (T[j] == ">" && angle) { angle--; continue }
        if (angle) continue
        if (T[j] ~ /^[(=\[,{]$/) break
        if (ident(T[j]) && last >= 0) last = j
      }
      stop = j
      if (T[stop] == "(" && T[stop + 1] ~ /^(\*|&)$/) declarator(stop + 1)
      else if (last > start && emitting) add(T[last])
      if (T[stop] == "(" && T[stop + 1] !~ /^(\*|&)$/ && (j = past(stop)) <= n + 1) {
        for (; j <= n && T[j] != ":"; j++) if (T[j] == "=" || T[j] == ",") break
        if (j > n) body = "function"
        else if (T[j] == ":") body = initializers(j)
      }
      if (body == "tail") after_commas(stop, 0)
    }
    # What follows each comma at the outermost level from token i on: an
    # enum item, or a declarator.
    function after_commas(i, items,   d, angle) {
      for (d = angle = 0; i <= n; i++) {
        if (T[i] ~ /^[(\[{]$/) d++
        else if (T[i] ~ /^[)\]}]$/) d--
        else if (T[i] == "<" && ident(T[i - 1])) angle++
        else if (T[i] == ">" && angle) angle--
        else if (T[i] == "," && d == 0 && !angle) { if (!items) declarator(i + 1); else if (ident(T[i + 1])) add(T[i + 1]) }
      }
    }
    # At "{" in a constructor'"'"'s member initializers (from token j on): the
    # body when they are complete, else a braced initializer among them.
    function initializers(j) {
      for (initdepth = 0; j <= n; j++) initdepth += (T[j] == "(") - (T[j] == ")")
      return initdepth == 0 && T[n] == ")" ? "function" : "initializers"
    }
    # A declaration (ending in ";") or the head of one with a body (at "{").
    # Sets enumitems when the body is an unscoped enum'"'"'s list of its own
    # names, and body to what the body is: "tail" when a declarator or ";"
    # follows it.
    function declaration(s, head,   i, kw, tag, scoped, d, start) {
      tokenize(s); enumitems = 0; body = "function"; emitting = own[depth]
      i = skip_attributes(1)
      if (T[i] == "template") {
        if (T[i + 1] != "<") return
        for (d = 0; ++i <= n;) if (T[i] == "<") d++; else if (T[i] == ">" && --d == 0) break
        i = skip_attributes(i + 1)
      }
      if (T[i] ~ /^(namespace|static_assert|friend|extern)$/) return
      if (T[i] == "using") { if (T[i + 2] == "=" && emitting) add(T[i + 1]); return }
      for (; T[i] ~ /^(static|inline|const|constexpr|volatile|thread_local|typedef|register)$/; i = skip_attributes(i + 1)) if (T[i] == "static") emitting = 1
      start = i; body = "tail"
      if (T[i] ~ /^(class|struct|union|enum)$/) {
        kw = T[i]; scoped = 0; i++
        if (kw == "enum" && T[i] ~ /^(class|struct)$/) { scoped = 1; i++ }
        i = skip_attributes(i)
        tag = ""
        if (ident(T[i]) && T[i] !~ /^(final|public|private|protected)$/) tag = T[i++]
        if (T[i] == "<") tag = ""
        if (head) { if (emitting) add(tag); enumitems = emitting && kw == "enum" && !scoped; return }
        if (i > n || T[i] == ":") return
        start = i - 1
      }
      if (n == 0) { body = "function"; return }
      declarators(i, start)
    }
    function enum_items(s) {
      tokenize(s)
      if (ident(T[1])) add(T[1])
      after_commas(1, 1)
    }
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    function open_brace(   h, name) {
      if (kind[depth] != "ns") { kind[++depth] = "body"; return }
      h = trim(buf)
      if (tail) { kind[++depth] = "body"; ends[depth] = "tail"; return }
      buf = ""
      if (h ~ /^(inline[ \t]+)?namespace$/) { depth++; kind[depth] = "ns"; own[depth] = 1; pre[depth] = pre[depth - 1]; return }
      if (h ~ /^(inline[ \t]+)?namespace[ \t]+[A-Za-z_][A-Za-z0-9_: \t]*$/) {
        name = h; sub(/^(inline[ \t]+)?namespace[ \t]+/, "", name); gsub(/[ \t]/, "", name)
        depth++; kind[depth] = "ns"; own[depth] = own[depth - 1]; pre[depth] = pre[depth - 1] name "::"; return
      }
      if (h ~ /^extern[ \t]+""$/) { depth++; kind[depth] = "ns"; own[depth] = own[depth - 1]; pre[depth] = pre[depth - 1]; return }
      # Within a constructor'"'"'s head, after a member'"'"'s braced initializer.
      if (substr(h, 1, 1) == mark) {
        h = substr(h, 2); name = h; initdepth += gsub(/\(/, "(", name) - gsub(/\)/, ")", name); h = trim(h)
        depth++; kind[depth] = "body"; ends[depth] = initdepth == 0 && (h == "" || h ~ /\)$/) ? "function" : "initializers"
        return
      }
      prefix = pre[depth]; declaration(h, 1)
      depth++; kind[depth] = enumitems ? "enum" : "body"; ends[depth] = body; items = ""
      tailemitting = emitting; tailprefix = prefix
    }
    function close_brace(   k, e) {
      if (depth == 0) return
      k = kind[depth]; e = ends[depth]
      if (k == "enum") { prefix = tailprefix; enum_items(items) }
      depth--
      if (kind[depth] != "ns") return
      if (k == "ns" || e == "function") { buf = ""; tail = 0 } else if (e == "initializers") buf = mark; else tail = 1
    }
    function semicolon() {
      if (kind[depth] != "ns") return
      if (tail) {
        prefix = tailprefix; emitting = tailemitting; tokenize(buf)
        declarator(1)
        after_commas(1, 0)
      } else { prefix = pre[depth]; declaration(trim(buf), 0) }
      buf = ""; tail = 0
    }
    function text(s) {
      if (kind[depth] == "ns") buf = buf " " s
      else if (kind[depth] == "enum") items = items " " s
    }
    BEGIN {
      q = "\047"; mark = "\001"; opener = "//|/[*]|[\"" q "]"; pair = "^(\"\"|" q q "|::|->|&&)"
      keywords = "^(operator|return|if|for|while|switch|sizeof|decltype|alignof|noexcept|throw|typeid|new|delete|const|volatile|void|int|char|bool|short|long|unsigned|signed|float|double|auto|class|struct|union|enum|public|private|protected|final|override)$"
    }
    FNR == 1 { depth = 0; kind[0] = "ns"; own[0] = 0; pre[0] = ""; buf = ""; tail = 0; incomment = 0; directive = 0; split("", seen) }
    directive { directive = /\\$/; next }
    !incomment && /^[ \t]*#/ { directive = /\\$/; next }
    {
      line = clean($0)
      while (match(line, /[{};]/)) {
        text(substr(line, 1, RSTART - 1)); c = substr(line, RSTART, 1); line = substr(line, RSTART + 1)
        if (c == "{") open_brace(); else if (c == "}") close_brace(); else semicolon()
      }
      text(line)
      # A line that only calls a macro (BEGIN_MESSAGE_MAP(...), TEST(...)):
      # it ends no declaration with a ";", and defines no name of the file.
      if (kind[depth] == "ns" && !tail && trim(buf) ~ /^[A-Za-z_][A-Za-z0-9_]*[ \t]*\(.*\)$/) {
        s = buf; if (gsub(/\(/, "(", s) == gsub(/\)/, ")", s)) buf = ""
      }
    }' "$@"
}

declare -A files_of
listing=$(target_files | sort -u)
while read -r target file; do
  [ -z "$target" ] || files_of[$target]+="$file"$'\n'
done <<<"$listing"

all_files=$(printf '%s' "${files_of[@]}" | sort -u)
names=""
[ -z "$all_files" ] || names=$(mapfile -t list <<<"$all_files" && own_names "${list[@]}")

faults=()
for target in $(printf '%s\n' "${!files_of[@]}" | sort); do
  while read -r fault; do
    [ -z "$fault" ] || faults+=("$target: $fault")
  done < <(awk 'NR == FNR { if ($0 != "") mine[$0]; next }
                ($1 in mine) { count[$2]++; where[$2] = where[$2] " " $1 }
                END { for (name in count) if (count[name] > 1) print name " is defined by" where[name] }' \
             <(printf '%s' "${files_of[$target]}") <(printf '%s\n' "$names") | sort)
done

if [ ${#faults[@]} -gt 0 ]; then
  printf '%s\n' "${faults[@]}"
  echo "check-file-names: ${#faults[@]} names that files of one target each define for themselves; give each its own name or share one copy"
  exit 1
fi
