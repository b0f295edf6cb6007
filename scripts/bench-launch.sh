#!/bin/sh
# Benchmark: launcher start to product start inside the demo wrapper,
# Wineskin_Vantrel.exe against the least possible launcher (one
# CreateProcessW), same prefix, persistent wineserver, runs alternating.
# Warm runs (the self-test's marker set: the process's shell test, then one
# sw_vers script for the launcher's question whether the host is a Mac) and
# first runs (the marker removed: the self-test included). Prints the ratios
# of the medians.
#   sh scripts/bench-launch.sh [RUNS] [FIRST_RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exec sh "$root/scripts/bench-in-wrapper.sh" LaunchBenchmark.exe @bin@/Wineskin_Vantrel.exe @bin@/MinimalLauncher.exe \
  'C:\Program Files\Ornivox\Vantrel\Vantrel.exe' "${1:-31}" "${2:-7}"
