#!/bin/sh
# Prepares the demo wrapper build/demo/Vantrel.app, shaped as a Wineskin
# wrapper: Contents/Info.plist, Contents/MacOS/WineskinLauncher,
# Contents/SharedSupport/wine/version, Wineskin.app/Contents/Info.plist, and
# the Wine prefix at Contents/SharedSupport/prefix with a demo product (the
# test product as C:\Program Files\Ornivox\Vantrel\Vantrel.exe) installed and
# InstallPath registered. Also the sw_vers stand-in and the demo's home (see
# demo-env.sh). Expects the x86_64 build; safe to run again, and quick once
# the prefix exists. The Info.plist is written only when missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/demo-env.sh"
mkdir -p "$app/Contents/MacOS" "$app/Contents/SharedSupport/wine" "$app/Wineskin.app/Contents" "$demo/bin" "$HOME"
# The prefix lay at build/demo/prefix before the demo became a wrapper.
if [ -d "$demo/prefix" ] && [ ! -e "$WINEPREFIX" ]; then mv "$demo/prefix" "$WINEPREFIX"; fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the demo prefix $WINEPREFIX ..."
  mkdir -p "$WINEPREFIX"
  xvfb-run -a "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$wineserver" -w
fi

# The launcher script expands its own arguments when it runs.
# shellcheck disable=SC2016
printf '#!/bin/sh\nexec "$(dirname "$0")/../Wineskin.app/Contents/MacOS/Wineskin" "$@"\n' >"$app/Contents/MacOS/WineskinLauncher"
chmod +x "$app/Contents/MacOS/WineskinLauncher"
echo "wine-8.0" >"$app/Contents/SharedSupport/wine/version"
cat >"$app/Wineskin.app/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleShortVersionString</key>
	<string>2.9.1</string>
</dict>
</plist>
PLIST
[ -f "$app/Contents/Info.plist" ] || sh "$root/scripts/demo-plist.sh" "$app/Contents/Info.plist"

cat >"$demo/bin/sw_vers" <<'SWVERS'
#!/bin/sh
# Stands in for macOS's sw_vers on this Linux host; with ORN_DEMO_NO_SW_VERS
# set, the host has none (the launcher benchmark's runs outside a wrapper).
if [ -n "${ORN_DEMO_NO_SW_VERS:-}" ]; then
  echo "sw_vers: not found" >&2
  exit 127
fi
printf 'ProductName:\tmacOS\nProductVersion:\t13.4\nBuildVersion:\t22F66\n'
SWVERS
chmod +x "$demo/bin/sw_vers"

product_dir="$WINEPREFIX/drive_c/Program Files/Ornivox/Vantrel"
mkdir -p "$product_dir"
cp "$bin/TestProduct.exe" "$product_dir/Vantrel.exe"
rm -f "$product_dir/Vantrel.record.txt"
"$wine" reg add 'HKLM\Software\Ornivox\Vantrel' /v InstallPath /t REG_SZ \
  /d 'C:\Program Files\Ornivox\Vantrel' /f </dev/null >/dev/null 2>&1
"$wineserver" -w
echo "Demo wrapper ready: $app (product C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe, InstallPath registered)"
