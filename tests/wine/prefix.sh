#!/bin/sh
# The Wine session of one test run:
#   prefix.sh setup    SESSION LOADER PREFIX_NAME...
#   prefix.sh teardown SESSION LOADER
# setup starts an Xvfb display, makes the first named prefix with wineboot and
# the others as copies of it, and gives each prefix a persistent wineserver,
# its services and its desktop, started with their output on /dev/null (a
# process that inherits ctest's pipe keeps ctest waiting). SESSION/ready
# marks it up; SESSION/prefixes/NAME.server holds each server's id.
# SESSION/home is the host home of everything the session runs: Wine writes
# its menus there and links the prefix's user folders to it, and the
# programs under test keep their data folder below it, so no run touches
# the real home of the user who runs the tests.
#
# The session belongs to the process that ran setup (ctest). While that
# process lives, another setup in the same build folder refuses and another
# teardown leaves the session alone; once it is gone the session is stale and
# the next setup or teardown replaces or removes it.
set -eu
action=$1 session=$2 loader=$3
shift 3
wineserver="$(dirname "$loader")/wineserver"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$session/home"

started=$(date +%s)
say() { echo "wine.$action: [$(($(date +%s) - started)) s] $*"; }
fail() { echo "wine.$action: $*" >&2; exit 1; }

# "PID STARTTIME": a process id alone may come back for another process.
identity() {
  t=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20) || true
  if [ -n "$t" ]; then echo "$1 $t"; fi
}

owner_alive() {
  [ -s "$session/owner" ] || return 1
  read -r pid start <"$session/owner"
  [ "$(identity "$pid")" = "$pid $start" ]
}

# Answers (on stdout) the id of a process of prefix $1 whose command line
# matches the extended regular expression $2.
process_of() {
  for pid in $(pgrep -f "$2"); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1"; then echo "$pid"; return 0; fi
  done
  return 1
}

# Stops the prefix's server and waits until it has gone.
stop_prefix() {
  p=$1
  WINEPREFIX="$p" "$wineserver" -k >/dev/null 2>&1 || true
  if ! WINEPREFIX="$p" timeout 30 "$wineserver" -w >/dev/null 2>&1; then
    say "the wineserver of $p did not end within 30 s; killing it"
    if pid=$(process_of "$p" '^[^ ]*/wineserver'); then kill -9 "$pid" 2>/dev/null || true; fi
  fi
  remove_server_folder "$p"
}

# Wine's server keeps its socket in a folder of /tmp that the prefix's
# "wineserver" file names, and leaves that folder behind when it ends: it
# goes with the prefix, once the server has gone.
remove_server_folder() {
  name=$(cat "$1/wineserver" 2>/dev/null) || return 0
  case "$name" in wine-??????) ;; *) return 0 ;; esac
  if [ -d "/tmp/$name" ] && [ ! -L "/tmp/$name" ]; then rm -rf -- "/tmp/$name"; fi
  if [ -e "/tmp/$name" ]; then say "the server folder /tmp/$name of $1 could not be removed"; fi
}

# Runs "$1 ARG" for each further argument at the same time (most of the time
# goes to waiting for Wine's processes) and waits for them all.
each_at_once() {
  f=$1 pids=
  shift
  for arg in "$@"; do
    "$f" "$arg" &
    pids="$pids $!"
  done
  for pid in $pids; do wait "$pid" || true; done
}

stop_session() {
  rm -f "$session/ready"
  if [ -d "$session/prefixes" ]; then
    set --
    for p in "$session"/prefixes/*/; do
      if [ -d "$p" ]; then set -- "$@" "${p%/}"; fi
    done
    each_at_once stop_prefix "$@"
  fi
  if [ -s "$session/xvfb.pid" ]; then
    read -r pid <"$session/xvfb.pid"
    if grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$session/xvfb.pid" "$session/display"
}

# Xvfb picks a free display itself and names it once it accepts connections.
start_xvfb() {
  : >"$session/display.fd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session/display.fd" </dev/null \
    >"$session/xvfb.log" 2>&1 &
  echo $! >"$session/xvfb.pid"
  i=0
  until grep -q '^[0-9]' "$session/display.fd"; do
    if ! kill -0 "$(cat "$session/xvfb.pid")" 2>/dev/null; then fail "Xvfb did not start: $(tail -n 3 "$session/xvfb.log")"; fi
    i=$((i + 1))
    if [ $i -gt 300 ]; then fail "Xvfb named no display within 30 s"; fi
    sleep 0.1
  done
  echo ":$(head -n 1 "$session/display.fd")" >"$session/display"
  rm -f "$session/display.fd"
}

# A copy that shares the read-only system folders with the original: the
# registry and everything the tests write are the copy's own.
copy_prefix() {
  from=$1 to=$2
  mkdir "$to" "$to/drive_c" "$to/drive_c/windows"
  for f in "$from"/* "$from"/.update-timestamp; do
    case "${f##*/}" in drive_c | wineserver) ;; *) cp -a "$f" "$to/" ;; esac
  done
  for f in "$from"/drive_c/*; do
    if [ "${f##*/}" != windows ]; then cp -a "$f" "$to/drive_c/"; fi
  done
  for f in "$from"/drive_c/windows/*; do
    case "${f##*/}" in system32 | syswow64) cp -al "$f" "$to/drive_c/windows/" ;; *) cp -a "$f" "$to/drive_c/windows/" ;; esac
  done
}

# Whether a notepad window of the Unix process $1 is on the display.
has_notepad_window() {
  for w in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*("notepad\.exe".*/\1/p'); do
    if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"; then return 0; fi
  done
  return 1
}

# The prefix's persistent server. The host profiles without a loopback hold
# theirs in a network namespace of its own (Wine makes a program's sockets
# inside its server): a prefix named "noloopback" or "...@noloopback" with
# its lo down, "lossyloopback" or "...@lossyloopback" with a lo that drops
# every packet.
start_server() {
  case "${1##*/}" in
    *noloopback) WINEPREFIX="$1" unshare -n "$wineserver" -p ;;
    *lossyloopback)
      # shellcheck disable=SC2016  # the inner shell expands $0
      WINEPREFIX="$1" unshare -n sh -c 'ip link set lo up && tc qdisc add dev lo root pfifo limit 0 && exec "$0" -p' \
        "$wineserver"
      ;;
    *) WINEPREFIX="$1" "$wineserver" -p ;;
  esac
}

# A persistent server, the prefix's services and its desktop, all with their
# output on /dev/null. Wine ends the desktop process (explorer) a second
# after its last user leaves, and a program that then opens a window starts
# it again as its own child, holding that program's output (ctest's pipe) for
# as long as the desktop lives. So a program that keeps a window open
# (notepad) holds the desktop for the whole session; the prefix is ready once
# that window is there. The server's id is kept for wine-run.sh's check.
start_prefix() {
  p=$1
  # Each step says why it failed: this runs in a background subshell, where
  # set -e would end it without a word.
  start_server "$p" </dev/null >"$p.log" 2>&1 || fail "the wineserver of $p did not start (status $?): $(tail -n 3 "$p.log")"
  WINEPREFIX="$p" "$loader" wineboot </dev/null >>"$p.log" 2>&1 ||
    fail "wineboot in $p ended with status $?: $(tail -n 5 "$p.log")"
  WINEPREFIX="$p" "$loader" notepad </dev/null >>"$p.log" 2>&1 &
  launch=$!
  i=0
  until keeper=$(process_of "$p" 'notepad\.exe') && has_notepad_window "$keeper"; do
    if ! kill -0 "$launch" 2>/dev/null; then
      status=0
      wait "$launch" || status=$?
      fail "notepad in $p ended with status $status before its window showed: $(tail -n 5 "$p.log")"
    fi
    i=$((i + 1))
    if [ $i -gt 120 ]; then
      fail "no notepad window of $p within 60 s (notepad process: ${keeper:-none});" \
        "windows: $(xwininfo -root -children 2>/dev/null | grep -c '("')); log: $(tail -n 5 "$p.log")"
    fi
    sleep 0.5
  done
  process_of "$p" '^[^ ]*/wineserver' >"$p.server" || fail "no wineserver runs for $p"
}

case "$action" in
  setup)
    [ $# -gt 0 ] || fail "no prefix named"
    # Without its preloader Wine reserves no address space before the system
    # maps libraries at random, and about one start in six thousand then
    # ends silently ("failed to map the shared user data"): the parent's
    # CreateProcessW fails with 1359.
    preloader="$(dirname "$loader")/wine64-preloader"
    [ -x "$preloader" ] || fail "$preloader is missing (Debian package wine64-preloader);" \
      "without it a Wine start fails now and then"
    mkdir -p "$session"
    exec 9>"$session/claim.lock"
    flock -w 60 9 || fail "could not lock $session/claim.lock"
    me=$(identity "$PPID")
    if owner_alive && [ "$(cat "$session/owner")" != "$me" ]; then
      fail "the Wine session in $session belongs to a test run that is still going" \
        "(process $(cut -d' ' -f1 "$session/owner")); wait for it to end, or test in another build folder"
    fi
    stop_session
    echo "$me" >"$session/owner"
    exec 9>&-

    rm -rf "${session:?}/prefixes" "${session:?}/home"
    mkdir -p "$session/prefixes" "$session/home"
    start_xvfb
    DISPLAY="$(cat "$session/display")"
    export DISPLAY
    say "display $DISPLAY"
    first="$session/prefixes/$1"
    mkdir "$first"
    # A server that ends with the last program writes the registry out, so
    # the copies start from the whole of it.
    WINEPREFIX="$first" "$loader" wineboot --init </dev/null >/dev/null 2>&1
    # Test programs start the library's units as the launcher does. They
    # start as in a prefix where it ran before: its shell self-test passed,
    # so no test process runs host scripts at its start, and every one starts
    # in the same state. The self-test's own tests set the marker in a
    # registry or prefix of their own.
    WINEPREFIX="$first" "$loader" reg add 'HKCU\Software\Wine' /v OrnivoxTestedLXUtils /t REG_DWORD /d 1 /f \
      </dev/null >/dev/null 2>&1 || fail "the self-test's marker could not be set in $first"
    WINEPREFIX="$first" timeout 60 "$wineserver" -w || fail "the wineserver of $first did not end"
    [ -f "$first/system.reg" ] || fail "wineboot made no prefix in $first"
    say "prefix $1 made"
    for name in "$@"; do
      if [ "$name" != "$1" ]; then copy_prefix "$first" "$session/prefixes/$name"; fi
    done
    say "prefixes copied"
    names="$*"
    set --
    for name in $names; do set -- "$@" "$session/prefixes/$name"; done
    each_at_once start_prefix "$@"
    # shellcheck disable=SC2086  # prefix names are single words
    set -- $names
    for name in "$@"; do
      [ -s "$session/prefixes/$name.server" ] || fail "prefix $name did not start"
    done
    echo "$*" >"$session/ready"
    say "session ready: $session (display $DISPLAY; prefixes $*)"
    ;;
  teardown)
    mkdir -p "$session"
    exec 9>"$session/claim.lock"
    flock -w 60 9 || fail "could not lock $session/claim.lock"
    if owner_alive && [ "$(cat "$session/owner")" != "$(identity "$PPID")" ]; then
      say "the session in $session belongs to a test run that is still going; left alone"
      exit 0
    fi
    stop_session
    rm -f "$session/owner"
    for p in "$session"/prefixes/*/; do
      name=$(cat "${p}wineserver" 2>/dev/null) || continue
      case "$name" in wine-??????) [ ! -e "/tmp/$name" ] || fail "Wine's server folder /tmp/$name of $p is left" ;; esac
    done
    say "session stopped"
    ;;
  *)
    echo "usage: prefix.sh setup SESSION LOADER PREFIX_NAME... | teardown SESSION LOADER" >&2
    exit 2
    ;;
esac
