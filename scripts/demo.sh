#!/bin/sh
# Builds the launcher, prepares a demo Wine prefix (build/demo/prefix) with a
# demo product installed and registered, runs the launcher there under a
# virtual display, and shows that the product started: the product records
# its command line and working folder next to itself.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-prefix.sh"
bin="$root/build/x86_64/bin"
export WINEPREFIX="$root/build/demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export ORN_PRODUCT_TAG="inherited from the launcher"
wine=/usr/lib/wine/wine64
record="$WINEPREFIX/drive_c/Program Files/Ornivox/Vantrel/Vantrel.record.txt"
echo "Running $bin/Wineskin_Vantrel.exe in $WINEPREFIX ..."
xvfb-run -a sh -c "\"$wine\" \"$bin/MessageBoxDriver.exe\" \"$bin/Wineskin_Vantrel.exe\"; \"$(dirname "$wine")/wineserver\" -w"
i=0
while [ ! -f "$record" ] && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.1; done
if [ ! -f "$record" ]; then
  echo "The product did not start." >&2
  exit 1
fi
echo "The product started. Its record ($record):"
{
  IFS= read -r command_line
  IFS= read -r working_folder
  IFS= read -r tag
} <"$record"
echo "  command line:   $command_line"
echo "  working folder: $working_folder"
echo "  ORN_PRODUCT_TAG: $tag"
