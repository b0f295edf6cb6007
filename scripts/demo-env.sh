# The demo wrapper's environment, sourced (with $root set) by the demo and the
# benchmarks: Wine's prefix inside the bundle, as a Wineskin wrapper has it; a
# sw_vers stand-in first on PATH, so that this Linux host answers the
# launcher's macOS question as a Mac does; a home of the demo's own, where
# the launcher keeps its data folder (Library/Application Support).
# shellcheck shell=sh disable=SC2034  # the variables are for the scripts that source it
demo="${root:?}/build/demo"
app="$demo/Vantrel.app"
bin="$root/build/x86_64/bin"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$app/Contents/SharedSupport/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$demo/home" PATH="$demo/bin:$PATH"
