#!/bin/sh
# Benchmark: launcher start to product start inside the demo wrapper,
# Wineskin_Vantrel.exe against the least possible launcher (one
# CreateProcessW), same prefix, persistent wineserver, runs alternating.
# Warm runs (the self-test's marker set: the launcher asks the host whether
# it is a Mac, one sw_vers script, besides the shell test and the home
# script that any first script brings) and first runs (the marker removed:
# the self-test included). Prints the ratios of the medians.
#   sh scripts/bench-launch.sh [RUNS] [FIRST_RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-31}
first_runs=${2:-7}
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-wrapper.sh" >/dev/null
. "$root/scripts/demo-env.sh"
xvfb-run -a sh -c "
  \"$wineserver\" -p
  \"$wine\" wineboot </dev/null >/dev/null 2>&1
  \"$wine\" \"$bin/LaunchBenchmark.exe\" \"$bin/Wineskin_Vantrel.exe\" \"$bin/MinimalLauncher.exe\" \
    'C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe' $runs $first_runs
  status=\$?
  \"$wineserver\" -k
  exit \$status
"
