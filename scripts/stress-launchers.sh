#!/bin/sh
# Launchers started together in the demo wrapper, round after round, as a
# user who double-clicks the wrapper several times starts them. A stress
# program, not a timed test:
#   sh scripts/stress-launchers.sh [ROUNDS] [LAUNCHERS]   (defaults 20 and 6)
# Each round puts the placeholder back into Contents/Info.plist (every other
# round also removes the self-test's marker: a first run), starts the
# launchers at once, each through the message-box driver, and checks that
# none showed a box, each ended with 0, the plist was patched and nothing
# else was left in Contents/. Ends with "N passed, N failed": a pass per
# launcher run without fault, a failure per launcher run or round check
# that failed; exits non-zero on any failure.
set -eu
rounds=${1:-20}
launchers=${2:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64 >/dev/null
sh "$root/scripts/demo-wrapper.sh" >/dev/null
. "$root/scripts/demo-env.sh"
work=$(mktemp -d /tmp/orn-stress-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The inner script expands its own arguments.
# shellcheck disable=SC2016
xvfb-run -a sh -c '
  root=$1 wine=$2 wineserver=$3 bin=$4 app=$5 work=$6 rounds=$7 launchers=$8
  "$wineserver" -p
  "$wine" wineboot </dev/null >/dev/null 2>&1
  plist="$app/Contents/Info.plist"
  # printf, not echo: echo in sh reads the backslashes as escapes.
  record_of() { printf "Z:%s\n" "$(printf "%s" "$work/seen-$1.txt" | tr / "\\\\")"; }
  passed=0 failed=0 round=1
  while [ "$round" -le "$rounds" ]; do
    sh "$root/scripts/demo-plist.sh" "$plist"
    if [ $((round % 2)) -eq 0 ]; then
      "$wine" reg delete "HKCU\\Software\\Wine" /v OrnivoxTestedLXUtils /f </dev/null >/dev/null 2>&1 || true
    fi
    rm -f "$work"/seen-*
    i=1
    while [ "$i" -le "$launchers" ]; do
      "$wine" "$bin/MessageBoxDriver.exe" --record "$(record_of "$i")" --timeout 120000 \
        "$bin/Wineskin_Vantrel.exe" </dev/null >/dev/null 2>&1 &
      i=$((i + 1))
    done
    wait
    i=1
    while [ "$i" -le "$launchers" ]; do
      # The record: shown, exited, exit code, caption, text.
      if [ "$(head -n 3 "$work/seen-$i.txt" 2>/dev/null | tr "\n" " ")" = "0 1 0 " ]; then
        passed=$((passed + 1))
      else
        failed=$((failed + 1))
        echo "round $round, launcher $i: $(tr "\n" " " <"$work/seen-$i.txt" 2>/dev/null || echo "no record")"
      fi
      i=$((i + 1))
    done
    if grep -q "/ProgramData/__/Vantrel.exe" "$plist" || ! grep -q "/Program Files/Ornivox/Vantrel/Vantrel.exe" "$plist"; then
      failed=$((failed + 1))
      echo "round $round: the plist is not patched"
    fi
    left=$(ls -A "$app/Contents" | grep -vx -e Info.plist -e MacOS -e SharedSupport || true)
    if [ -n "$left" ]; then
      failed=$((failed + 1))
      echo "round $round: left in Contents/: $left"
    fi
    round=$((round + 1))
  done
  "$wineserver" -k
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
' sh "$root" "$wine" "$wineserver" "$bin" "$app" "$work" "$rounds" "$launchers"
