# Sourced by the scripts that run Windows programs: the project's Wine settings.
# The prefix lives in the build tree; the ANSI code page of every run is 1252
# (Wine takes it from the locale name, whatever locales the machine has).
ot_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${OT_BUILD_DIR:=$ot_root/build}"
export OT_BUILD_DIR
export WINEPREFIX="${OT_WINEPREFIX:-$OT_BUILD_DIR/wineprefix}"
# A desktop of its own beside the run's one, named $1: a display and a prefix
# (so a Wine server) of its own, whose focus and foreground window no program
# of the other desktop takes. The test command runs the library tests on one
# beside the program tests (OT_DESKTOP names it for a test).
ot_use_desktop() {
  export OT_DESKTOP=$1 WINEPREFIX="$OT_BUILD_DIR/wineprefix-$1"
  unset DISPLAY
}
if [ -n "${OT_DESKTOP:-}" ]; then ot_use_desktop "$OT_DESKTOP"; fi
export WINEARCH=win32
# OT_WINEDEBUG turns Wine channels on for a run (heap checks of a test).
export WINEDEBUG="${OT_WINEDEBUG:--all}"
# Nothing run here reaches the host's desktop. The shell's open of a file or
# an address (a generated report, a link) goes to winebrowser, which hands it
# to the host's xdg-open: on a desktop that starts the user's PDF viewer or
# browser on the tests' display, where it holds the test runner's output open
# and takes the windows the tests drive. Switched off, the open starts
# nothing; scripts/run.sh sets OT_HOST_SHELL=1 and keeps the user's viewer.
# winemenubuilder would write the prefix's file types into the user's menus
# and MIME database and run the host's tools to index them.
ot_overrides="mscoree,mshtml=;winemenubuilder.exe=d"
if [ "${OT_HOST_SHELL:-}" != 1 ]; then ot_overrides="$ot_overrides;winebrowser.exe=d"; fi
# OT_WINEDLLOVERRIDES adds overrides of a test run (a library switched off).
export WINEDLLOVERRIDES="$ot_overrides${OT_WINEDLLOVERRIDES:+;$OT_WINEDLLOVERRIDES}"
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# Where 32-bit programs run emulated, the set-up took Wine's native server
# (scripts/setup.sh says why): every wineserver command of these scripts goes
# to it, and it is started before any Windows program of the prefix, since
# Wine itself would start its emulated one.
ot_native_server="$OT_BUILD_DIR/deps/wineserver/wineserver64"
wineserver() {
  if [ -x "$ot_native_server" ]; then "$ot_native_server" "$@"; else command wineserver "$@"; fi
}
# The server's program itself (ot_watched starts programs, not functions).
ot_server_program() {
  if [ -x "$ot_native_server" ]; then echo "$ot_native_server"; else type -P wineserver; fi
}
# A host path as the prefix's programs name it: Z: is the host's root. Made
# here, not by winepath: each Wine start costs seconds under emulation and
# may be killed as it ends (ot_run_tests says why).
ot_windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}
# Starts the native server for the prefix, persistent for the seconds given,
# unless a server of the prefix runs already (it then says so and ends). An
# emulated one left running (started by Wine itself, or by older scripts) is
# named: the tests that read the program's memory fail while it serves.
ot_native_server_up() {
  [ -x "$ot_native_server" ] || return 0
  mkdir -p "$WINEPREFIX"
  wineserver -p"$1" </dev/null >/dev/null 2>&1 9>&- || true
  # A server works in a folder named for the prefix's device and inode.
  local dir cwd
  dir=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  for cwd in $(find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "*/$dir" 2>/dev/null); do
    [ "$(readlink "${cwd%/cwd}/exe")" = "$(readlink -f "$ot_native_server")" ] ||
      echo "wine-env: the Wine server of $WINEPREFIX runs emulated (process $(basename "${cwd%/cwd}")); end it with wineserver -k" >&2
  done
}

# Makes the prefix anew; fails when a step stalled or the prefix is not
# complete (a step's own status says nothing: Wine may kill a program's Unix
# side as it ends). Each step runs watched (ot_watched): a creation once waited on a
# pipe for minutes at no processor use.
ot_create_prefix() {
  rm -rf "$WINEPREFIX"
  # The native server serves every step: it outlasts the gap between one
  # step's last program and the next step's first, which on a loaded machine
  # takes seconds to start (Wine would start its emulated server meanwhile),
  # and is ended below once the last step is done.
  ot_native_server_up "$ot_step_seconds"
  ot_watched wineboot -i || [ $? != 124 ] || return 1
  ot_native_server_up "$ot_step_seconds"
  local reg
  reg=$(mktemp --suffix=.reg)
  # The Windows faces the program asks for resolve to the Liberation faces.
  # A program that crashes has its backtrace written to the test's output
  # and ends: a crash dialog would wait for a click no test gives, and the
  # test runner would wait for it until its time-out. The debugger Wine
  # starts for it is the build's crash witness, which first names the
  # process and notes it in the prefix's crash notes (ot_run_tests), for the
  # test that started it: Wine hands its debugger no environment to say
  # where they are.
  local witness notes
  witness=$(ot_windows_path "$OT_BUILD_DIR/crash_witness.exe")
  witness=${witness//\\/\\\\}
  notes=$(ot_windows_path "$(ot_crash_notes)")
  notes=${notes//\\/\\\\}
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Arial"="Liberation Sans"\r\n"Times New Roman"="Liberation Serif"\r\n"Courier New"="Liberation Mono"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n"Debugger"="\\"%s\\" \\"%s\\" %%ld %%ld"\r\n"Auto"="1"\r\n\r\n' "$witness" "$notes" > "$reg"
  ot_watched wine regedit /S "$(ot_windows_path "$reg")" || [ $? != 124 ] || { rm -f "$reg"; return 1; }
  rm -f "$reg"
  # Wine's own faces (Tahoma, MS Sans Serif, Marlett for the caption
  # buttons' glyphs), which this Wine does not find in its data folder.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Tahoma is the face of the menus and dialogs that the system draws; as
  # shipped, its glyphs stand at other places than it measures them, and
  # the line under a menu's letter stood under a later character. Its
  # copy keeps the bitmap strikes that draw it cleanly and is measured as
  # they draw it (python3-fonttools, from the set-up).
  local face fonts="$WINEPREFIX/drive_c/windows/Fonts"
  for face in tahoma tahomabd; do
    /usr/bin/python3 "$ot_root/scripts/font-drawn-as-measured.py" "/usr/share/wine/fonts/$face.ttf" \
      "$fonts/$face.ttf" 9>&- || { rm -f "$fonts/$face.ttf"; echo "wine-env: no copy of $face.ttf" >&2; }
  done
  # The server writes the registry to disk as it ends: it is ended now
  # rather than after its linger, and its end is waited for.
  wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
  ot_watched "$(ot_server_program)" -w || [ $? != 124 ] || return 1
  # Marked ready only once its settings and fonts are on disk: a creation cut
  # short leaves no mark, and the next run makes the prefix again.
  grep -q 'Liberation Sans' "$WINEPREFIX/user.reg" 2>/dev/null &&
    grep -q 'ShowCrashDialog' "$WINEPREFIX/user.reg" 2>/dev/null &&
    grep -q 'crash_witness' "$WINEPREFIX/system.reg" 2>/dev/null &&
    ls "$WINEPREFIX/drive_c/windows/Fonts/"*.ttf >/dev/null 2>&1 &&
    [ -f "$fonts/tahoma.ttf" ] && [ -f "$fonts/tahomabd.ttf" ] &&
    grep -q hdmx "$fonts/tahoma.ttf" && grep -q hdmx "$fonts/tahomabd.ttf" &&
    touch "$WINEPREFIX/.ot-ready-8"
}

# How long a step of the prefix's creation may go on using almost no
# processor time, and how long it may run at all on a machine with a
# processor for each thing it runs (ot_watched).
ot_stall_seconds=90
ot_step_seconds=600

# Runs a command of the prefix's creation detached from the caller's output
# and ends it when it stalls: when the prefix's processes, its Wine server
# left out, used less than a tick of processor time a second over
# $ot_stall_seconds seconds, or when it ran longer than $ot_step_seconds
# seconds stretched by the load as the tests' waits are. An idle server
# polls its clients and gains a tick or two each second, so it is not
# counted; Wine's idle services gain about one each 30 seconds, while a step
# starved by a loaded machine still gets its share, tens a second. Its
# status, or 124 when it was ended (a line says which step and why).
ot_watched() {
  setsid "$@" </dev/null >/dev/null 2>&1 9>&- &
  local pid=$! started=$SECONDS now used times=() uses=() first=0 why=""
  local -A seen=()
  used=0
  while ot_running "$pid"; do
    ot_prefix_work
    now=$SECONDS
    times+=("$now") uses+=("$used")
    # The oldest sample that still lies a whole window back.
    while ((first + 1 < ${#times[@]} && now - times[first + 1] >= ot_stall_seconds)); do first=$((first + 1)); done
    if ((now - times[first] >= ot_stall_seconds && used - uses[first] < now - times[first])); then
      why="used $((used - uses[first])) ticks of processor time in $((now - times[first])) seconds"
    elif ((now - started > ot_step_seconds)) && ((now - started > $(ot_stretched "$ot_step_seconds"))); then
      why="ran for $((now - started)) seconds at a load of $(cut -d ' ' -f 1 /proc/loadavg)"
    fi
    # A step that ended during the count (its last ticks counted before) did not stall.
    if [ -n "$why" ] && ot_running "$pid"; then
      echo "wine-env: the step \"$*\" of the Wine prefix's creation $why; it is ended" >&2
      kill -9 -- "-$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      return 124
    fi
    sleep 1
  done
  wait "$pid"
}

# Whether the process runs: it is there and not a zombie (one that ended and
# that its shell has not collected yet).
ot_running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Adds to $used (of the caller) the processor time (in clock ticks) the
# processes of the prefix, those whose environment names it, used since the
# last call, as $seen (of the caller) kept it per process: a process that
# ended keeps counting what it used. The Wine server is left out.
ot_prefix_work() {
  local environ stat ticks process named="WINEPREFIX=$WINEPREFIX"
  # The search itself does not name the prefix, nor count as its work.
  for environ in $(env -u WINEPREFIX grep -lzx -- "$named" /proc/[0-9]*/environ 2>/dev/null); do
    read -r stat 2>/dev/null <"${environ%environ}stat" || continue
    process=${stat%% *}
    [[ ${stat#* (} == wineserver* ]] && continue
    set -- ${stat##*) }
    ticks=$((${12:-0} + ${13:-0}))
    # A number taken again by a new process starts from nothing.
    ((ticks >= ${seen[$process]:-0})) || seen[$process]=0
    used=$((used + ticks - ${seen[$process]:-0}))
    seen[$process]=$ticks
  done
}

# Seconds stretched by the machine's load per processor (those this command
# may use, or OT_PROCESSORS), as the program tests' waits are: at most eight
# times as long.
ot_stretched() {
  awk -v base="$1" -v processors="${OT_PROCESSORS:-$(nproc)}" '{
    stretch = $1 / processors; if (stretch < 1) stretch = 1; if (stretch > 8) stretch = 8
    printf "%d", base * stretch }' /proc/loadavg
}

# Creates the prefix once (several test runners may start at the same time).
# Its windows are not handed to a window manager: the test display has none,
# and Wine would wait two seconds for one each time a window is hidden.
ot_wine_prefix() {
  # The program and its tests are 32-bit Windows programs, which Wine starts
  # with its 32-bit loader: a machine that executes no 32-bit x86 code (its
  # kernel or hypervisor runs none) cannot run them, and says so here.
  local started
  if ! started=$(wine --version 2>&1 </dev/null 9>&-); then
    echo "wine-env: Wine does not start on this machine: ${started##*: }; it runs no 32-bit x86 program, and the program and its tests are 32-bit" >&2
    return 1
  fi
  if [ -f "$WINEPREFIX/.ot-ready-8" ]; then ot_native_server_up 60; return 0; fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  # The lock's descriptor is closed for every program started under it: a
  # lingering wine server must not keep the lock held.
  (
    flock 9
    local attempt
    for attempt in 1 2 3; do
      [ -f "$WINEPREFIX/.ot-ready-8" ] && break
      ot_create_prefix && break
      echo "wine-env: the creation of the Wine prefix $WINEPREFIX stalled or was not completed; it is made again" >&2
      wineserver -k >/dev/null 2>&1 9>&- || true
    done
    if [ ! -f "$WINEPREFIX/.ot-ready-8" ]; then
      echo "wine-env: the Wine prefix $WINEPREFIX was not completed" >&2
      exit 1
    fi
  ) 9>"$WINEPREFIX.lock" || return 1
  ot_native_server_up 60
}

# Runs a test program and gives its verdict. Wine's server kills a process's
# Unix side that is still alive a short time (of the clock) after the process
# ended; emulated on loaded cores, the teardown takes longer than that, and a
# run whose tests had all passed ended "Killed". The run's result file then
# decides: GoogleTest writes it once the last test is done, so a program killed
# so whose file says that no test failed has passed. A failed test leaves a
# file that counts it, a run cut short none or an incomplete one; a crash in
# the teardown may leave a complete file, and then its own status (not 137)
# stands. A program that never ends is ended by the test runner. Once it
# ends, however it ends, the processes it started end too: one left running
# (the program under test of a test killed half-way) would hold the test
# runner's output open, and the entry would wait for the runner's limit.
# A program of the build that ended on an unhandled exception during the
# run fails it, whatever the tests said: a thread that crashed as its
# process ended leaves no other trace than Wine's line in the output.
ot_run_tests() {
  local result status output said copier
  result=$(mktemp -u --suffix=.xml)
  output="xml:$(ot_windows_path "$result")"
  # What the run's processes say goes on as it goes, and into a copy.
  said=$(mktemp)
  mkfifo "$said.pipe"
  tee "$said" <"$said.pipe" >&2 &
  copier=$!
  GTEST_OUTPUT=$output OT_CRASH_NOTES=$(ot_windows_path "$(ot_crash_notes)") wine "$@" 2>"$said.pipe"
  status=$?
  ot_end_started "GTEST_OUTPUT=$output"
  if [ "$status" = 137 ] && ot_all_passed "$result"; then
    echo "wine-run: the tests all passed; Wine's server killed the program's Unix side as it ended" >&2
    status=0
  fi
  # The copy is whole once the processes that wrote it have ended.
  for _ in $(seq 50); do kill -0 "$copier" 2>/dev/null || break; sleep 0.1; done
  ot_crashes_seen <"$said" || [ "$status" != 0 ] || status=1
  rm -f "$result" "$said" "$said.pipe"
  return "$status"
}

# The file in which the crash witness notes each process of the prefix that
# ended on an unhandled exception (the prefix makes it Wine's debugger), for
# the test that started the process.
ot_crash_notes() {
  echo "$WINEPREFIX/crash-notes"
}

# Names each process of a run's output (read from the input) that ended on
# an unhandled exception: Wine says that one did and starts its debugger,
# the crash witness, which names it in the same output. False when one of
# them is the build's own (the program, a test program, a tool of the
# tests), or when one ended before its debugger started (a thread that
# crashed as its process ended), which nothing names.
ot_crashes_seen() {
  local line crashed=0 named=0 ours=0 build image
  build=$(ot_windows_path "$OT_BUILD_DIR")
  while IFS= read -r line; do
    case $line in
      "wine: Unhandled "*) crashed=$((crashed + 1)) ;;
      "crash witness: process "*)
        named=$((named + 1))
        image=${line#crash witness: process * }
        image=${image%, ended on an unhandled exception*}
        echo "wine-run: ${line#crash witness: }" >&2
        [[ ${image,,} != "${build,,}\\"* ]] || ours=1 ;;
    esac
  done
  if ((crashed > named)); then
    echo "wine-run: $((crashed - named)) process(es) of the run ended on an unhandled exception before Wine's debugger could name them (a thread that crashed as its process ended); Wine's line is above" >&2
    return 1
  fi
  [ "$ours" = 0 ]
}

# Ends every process whose environment holds the line given: the processes a
# test program started inherit its environment, and its result file's name
# is its own. Wine's server sees them end as if killed.
ot_end_started() {
  local environ process
  for environ in $(grep -lzxF -- "$1" /proc/[0-9]*/environ 2>/dev/null); do
    process=${environ#/proc/}
    process=${process%/environ}
    [ "$process" = "$$" ] || [ "$process" = "$BASHPID" ] || kill -9 "$process" 2>/dev/null
  done
}

# Whether a GoogleTest result file is complete and counts no failure.
ot_all_passed() {
  local totals
  tail -c 64 "$1" 2>/dev/null | grep -q '</testsuites>' || return 1
  totals=$(grep -m 1 '<testsuites ' "$1")
  [[ $totals == *' failures="0" '* && $totals == *' errors="0" '* ]]
}

# Starts the prefix's Wine server and its service programs detached from the
# caller's output: a test runner waits for the end of its children's output,
# and programs that outlive a test would otherwise hold it open.
ot_wine_server() {
  wineserver -p"${1:-60}" </dev/null >/dev/null 2>&1 || true
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

# Starts the desktop's own process with no output and keeps it until the Wine
# server ends (tests/support/DesktopKeeper.cpp says why); done once it runs.
ot_desktop_keeper() {
  local ready="$OT_BUILD_DIR/desktop-keeper${OT_DESKTOP:+-$OT_DESKTOP}.ready" i
  rm -f "$ready"
  setsid wine "$OT_BUILD_DIR/desktop_keeper.exe" "$(ot_windows_path "$ready")" \
    </dev/null >/dev/null 2>&1 9>&- &
  for i in $(seq 1 3000); do
    [ -f "$ready" ] && return 0
    kill -0 $! 2>/dev/null || break
    sleep 0.2
  done
  echo "wine-env: the desktop keeper did not start; each test starts the desktop's process itself" >&2
}

# Uses a virtual X display when there is none: one Xvfb per build tree and
# desktop, started on first use and shared by every later run (a Wine server
# keeps the display it started with). Sets OT_XVFB_STARTED when this call
# started it.
ot_start_display() {
  OT_XVFB_STARTED=""
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local state="$OT_BUILD_DIR/xvfb${OT_DESKTOP:+-$OT_DESKTOP}"
  mkdir -p "$OT_BUILD_DIR"
  exec 8>"$state.lock"
  flock 8
  if [ -f "$state.pid" ] && kill -0 "$(cat "$state.pid")" 2>/dev/null && [ -s "$state.display" ]; then
    export DISPLAY=":$(cat "$state.display")"
  else
    local fdfile
    fdfile=$(mktemp)
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 </dev/null 8>&- &
    echo $! > "$state.pid"
    local i
    for i in $(seq 1 200); do
      if [ -s "$fdfile" ]; then break; fi
      sleep 0.05
    done
    head -n 1 "$fdfile" > "$state.display"
    rm -f "$fdfile"
    export DISPLAY=":$(cat "$state.display")"
    OT_XVFB_STARTED=1
  fi
  flock -u 8
  exec 8>&-
}

# Ends the Wine server and the virtual display of this build tree's desktop.
ot_stop_display() {
  wineserver -k >/dev/null 2>&1 || true
  local state="$OT_BUILD_DIR/xvfb${OT_DESKTOP:+-$OT_DESKTOP}"
  if [ -f "$state.pid" ]; then
    kill "$(cat "$state.pid")" 2>/dev/null || true
    rm -f "$state.pid" "$state.display"
  fi
}

# A small volume of its own for one run of a program: a tmpfs of 4 MB that the
# tests of a full disk fill, so that writes fail as on a real full disk.
# OT_SMALL_VOLUME names it as Wine sees it (Z: is the host's root), and
# OT_READONLY_VOLUME a read-only tmpfs mounted beside it. Mounting
# needs root or sudo without a password; without it OT_SMALL_VOLUME stays
# unset and the tests that need the volume fail and say so.
ot_small_volume() {
  local as_root=""
  OT_SMALL_VOLUME_DIR="" OT_READONLY_VOLUME_DIR=""
  if [ "$(id -u)" != 0 ]; then
    sudo -n true 2>/dev/null || return 0
    as_root="sudo -n"
  fi
  OT_SMALL_VOLUME_DIR=$(ot_mounted_volume ot-small-volume size=4m,mode=1777)
  [ -z "$OT_SMALL_VOLUME_DIR" ] || export OT_SMALL_VOLUME="$(ot_windows_path "$OT_SMALL_VOLUME_DIR")\\"
  # A read-only volume beside it, for the tests of a write refused there.
  OT_READONLY_VOLUME_DIR=$(ot_mounted_volume ot-readonly-volume size=64k,mode=1777,ro)
  [ -z "$OT_READONLY_VOLUME_DIR" ] || export OT_READONLY_VOLUME="$(ot_windows_path "$OT_READONLY_VOLUME_DIR")\\"
}

# A tmpfs named $1 with the options $2, mounted (by $as_root of the caller) on
# a new folder under /tmp; prints the folder, or nothing where it cannot be
# mounted.
ot_mounted_volume() {
  local dir
  dir=$(mktemp -d "/tmp/$1.XXXXXX") || return 0
  if $as_root mount -t tmpfs -o "$2" "$1" "$dir" 2>/dev/null; then
    printf '%s' "$dir"
  else
    rmdir "$dir" 2>/dev/null || true
  fi
}

# Unmounts and removes the volumes of ot_small_volume.
ot_release_small_volume() {
  local as_root="" dir
  [ "$(id -u)" = 0 ] || as_root="sudo -n"
  for dir in "${OT_SMALL_VOLUME_DIR:-}" "${OT_READONLY_VOLUME_DIR:-}"; do
    [ -n "$dir" ] || continue
    $as_root umount "$dir" 2>/dev/null || $as_root umount -l "$dir" 2>/dev/null || true
    rmdir "$dir" 2>/dev/null || true
  done
  OT_SMALL_VOLUME_DIR=""
  OT_READONLY_VOLUME_DIR=""
}
