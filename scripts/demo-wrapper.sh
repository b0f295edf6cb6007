#!/bin/sh
# Prepares the demo Wine prefix (build/demo/prefix) with a demo product
# installed and registered: the test product as
# C:\Program Files\Ornivox\Vantrel\Vantrel.exe, and InstallPath naming that
# folder. Expects the x86_64 build; safe to run again.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/x86_64/bin"
export WINEPREFIX="$root/build/demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the demo prefix $WINEPREFIX ..."
  xvfb-run -a "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$(dirname "$wine")/wineserver" -w
fi
product_dir="$WINEPREFIX/drive_c/Program Files/Ornivox/Vantrel"
mkdir -p "$product_dir"
cp "$bin/TestProduct.exe" "$product_dir/Vantrel.exe"
rm -f "$product_dir/Vantrel.record.txt"
"$wine" reg add 'HKLM\Software\Ornivox\Vantrel' /v InstallPath /t REG_SZ \
  /d 'C:\Program Files\Ornivox\Vantrel' /f </dev/null >/dev/null 2>&1
"$(dirname "$wine")/wineserver" -w
echo "Demo product installed: C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe (InstallPath registered)"
