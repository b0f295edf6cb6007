#!/bin/sh
# The launcher's main job inside a Wineskin wrapper, on this Linux host:
# builds the launcher, prepares the demo wrapper build/demo/Vantrel.app (see
# demo-wrapper.sh) with its Info.plist fresh from the wrapper's maker and no
# self-test done yet in its prefix, then runs the launcher twice under a
# virtual display and shows what happened.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/demo-env.sh"
plist="$app/Contents/Info.plist"
record="$WINEPREFIX/drive_c/Program Files/Ornivox/Vantrel/Vantrel.record.txt"
data="$HOME/Library/Application Support/Ornivox/Wineskin_Vantrel"

# One launcher start through the message-box driver, which says whether a
# box appeared and how the launcher ended; then the product's record.
run_launcher() {
  rm -f "$record"
  "$wine" "$bin/MessageBoxDriver.exe" "$bin/Wineskin_Vantrel.exe" | tr -d "\r" | sed 's/^/  driver: /'
  i=0
  while [ ! -f "$record" ] && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.1; done
  if [ ! -f "$record" ]; then
    echo "The product did not start." >&2
    exit 1
  fi
}

show_marker() {
  line=$("$wine" reg query 'HKCU\Software\Wine' /v OrnivoxTestedLXUtils 2>/dev/null | tr -d '\r' | grep OrnivoxTestedLXUtils) ||
    line="(absent)"
  echo "Self-test marker HKCU\\Software\\Wine\\OrnivoxTestedLXUtils: $(echo $line)"
}

if [ "${1:-}" = --on-display ]; then
  "$wineserver" -p
  "$wine" wineboot </dev/null >/dev/null 2>&1
  show_marker
  echo
  echo "Info.plist before ($plist):"
  grep -n '<string>' "$plist" | sed 's/^/  /'
  echo
  echo "First run: WINEPREFIX=$WINEPREFIX, sw_vers on PATH answers: $(sw_vers | tr '\n\t' '  ')"
  run_launcher
  echo "Info.plist after:"
  grep -n '<string>' "$plist" | sed 's/^/  /'
  echo "The product started. Its record ($record):"
  {
    IFS= read -r command_line
    IFS= read -r working_folder
  } <"$record"
  echo "  command line:   $command_line"
  echo "  working folder: $working_folder"
  show_marker
  echo "Event-log folder: $data/EventLogs"
  if [ -d "$data/EventLogs" ]; then
    count=$(find "$data/EventLogs" -type f | wc -l)
    echo "  $count log file(s)"
  else
    echo "  not made: nothing was logged"
  fi
  echo
  before=$(stat -c '%y' "$plist")
  cp "$plist" "$demo/Info.plist.first"
  echo "Second run (the self-test is not run again; the plist names the product already):"
  run_launcher
  if cmp -s "$plist" "$demo/Info.plist.first" && [ "$(stat -c '%y' "$plist")" = "$before" ]; then
    echo "Info.plist left alone: same bytes, still last written $before"
  else
    echo "Info.plist was written again." >&2
    exit 1
  fi
  "$wineserver" -k
  exit 0
fi

sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-wrapper.sh"
# Every demo starts as a freshly made wrapper does.
sh "$root/scripts/demo-plist.sh" "$plist"
"$wine" reg delete 'HKCU\Software\Wine' /v OrnivoxTestedLXUtils /f </dev/null >/dev/null 2>&1 || true
"$wineserver" -w
xvfb-run -a sh "$0" --on-display
