#!/bin/sh
# Writes a wrapper's Info.plist as Wineskin ships it, the product's path still
# the placeholder: scripts/demo-plist.sh FILE
set -eu
cat >"$1" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleExecutable</key>
	<string>WineskinLauncher</string>
	<key>CFBundleName</key>
	<string>Vantrel</string>
	<key>Program Name and Path</key>
	<string>/ProgramData/__/Vantrel.exe</string>
</dict>
</plist>
PLIST
