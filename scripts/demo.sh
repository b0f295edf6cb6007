#!/bin/sh
# The launcher's main job inside a Wineskin wrapper, on this Linux host:
# builds the launcher, prepares the demo wrapper build/demo/Vantrel.app (see
# demo-wrapper.sh) with its Info.plist fresh from the wrapper's maker and no
# self-test done yet in its prefix, then runs the launcher twice under a
# virtual display and shows what happened. Exits non-zero, saying why, when
# the launcher showed a box or failed, the product did not start, the first
# run did not patch Info.plist or the second one wrote it again.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/demo-env.sh"
plist="$app/Contents/Info.plist"
record="$WINEPREFIX/drive_c/Program Files/Ornivox/Vantrel/Vantrel.record.txt"
data="$HOME/Library/Application Support/Ornivox/Wineskin_Vantrel"
placeholder='<string>/ProgramData/__/Vantrel.exe</string>'
entry='<string>/Program Files/Ornivox/Vantrel/Vantrel.exe</string>'

fail() {
  echo "$1" >&2
  exit 1
}

# One launcher start through the message-box driver, which says whether a
# box appeared and how the launcher ended; then the product's record.
run_launcher() {
  rm -f "$record"
  "$wine" "$bin/MessageBoxDriver.exe" "$bin/Wineskin_Vantrel.exe" >"$demo/driver.txt" || true
  tr -d "\r" <"$demo/driver.txt" | sed 's/^/  driver: /'
  if ! tr -d "\r" <"$demo/driver.txt" | grep -qx 'no message box' ||
    ! tr -d "\r" <"$demo/driver.txt" | grep -qx 'exit code: 0'; then
    fail "The launcher did not end quietly with exit code 0 (see the driver's lines above)."
  fi
  i=0
  while [ ! -f "$record" ] && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.1; done
  [ -f "$record" ] || fail "The product did not start."
}

show_marker() {
  line=$("$wine" reg query 'HKCU\Software\Wine' /v OrnivoxTestedLXUtils 2>/dev/null | tr -d '\r' | grep OrnivoxTestedLXUtils) ||
    line="(absent)"
  # The query's columns, one blank apart.
  line=$(printf '%s\n' "$line" | awk '{ $1 = $1; print }')
  echo "Self-test marker HKCU\\Software\\Wine\\OrnivoxTestedLXUtils: $line"
}

if [ "${1:-}" = --on-display ]; then
  trap '"$wineserver" -k 2>/dev/null || true' EXIT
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
  if ! grep -qF "$entry" "$plist" || grep -qF "$placeholder" "$plist"; then
    fail "Info.plist was not patched: it should name the product instead of the placeholder."
  fi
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
    fail "Info.plist was written again."
  fi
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
