#!/bin/sh
# Builds the launcher and runs it in a demo Wine prefix (build/demo/prefix),
# under a virtual display, and shows what it did.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
bin="$root/build/x86_64/bin"
demo="$root/build/demo"
mkdir -p "$demo"
export WINEPREFIX="$demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the demo prefix $WINEPREFIX ..."
  xvfb-run -a "$wine" wineboot --init </dev/null >/dev/null 2>&1
fi
echo "Running $bin/Wineskin_Vantrel.exe in $WINEPREFIX (no product installed) ..."
xvfb-run -a sh -c "\"$wine\" \"$bin/MessageBoxDriver.exe\" \"$bin/Wineskin_Vantrel.exe\"; \"$(dirname "$wine")/wineserver\" -k"
