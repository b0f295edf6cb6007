#!/bin/sh
# Benchmark: launcher start to product start, Wineskin_Vantrel.exe against the
# least possible launcher (one CreateProcessW), in the demo prefix with a
# persistent wineserver, runs alternating. Prints the ratio of the medians.
#   sh scripts/bench-launch.sh [RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-31}
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-prefix.sh" >/dev/null
bin="$root/build/x86_64/bin"
export WINEPREFIX="$root/build/demo/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver="$(dirname "$wine")/wineserver"
xvfb-run -a sh -c "
  \"$wineserver\" -p
  \"$wine\" wineboot </dev/null >/dev/null 2>&1
  \"$wine\" \"$bin/LaunchBenchmark.exe\" \"$bin/Wineskin_Vantrel.exe\" \"$bin/MinimalLauncher.exe\" \
    'C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe' $runs
  status=\$?
  \"$wineserver\" -k
  exit \$status
"
