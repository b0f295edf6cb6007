#!/bin/sh
# Benchmark: launcher start to the product's first instruction, side by side
# in one run of alternating starts: Wineskin_Vantrel.exe, the least possible
# launcher (one CreateProcessW) and the round-trip floor (the least launcher
# that first makes the launcher's host round trips: the shell test, then
# sw_vers; on a first run the home script too), inside the demo wrapper and
# outside it (WINEPREFIX a link to the same prefix, no sw_vers on the host),
# warm (the self-test's marker set) and first runs (the marker removed).
# Prints the medians, the ratios and the host's load average before and
# after the runs.
#   sh scripts/bench-launch.sh [RUNS] [FIRST_RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
outside="$root/build/demo/outside-prefix"
mkdir -p "$root/build/demo"
# Outside the wrapper: the same prefix, reached by a path of another shape.
ln -sfn "Vantrel.app/Contents/SharedSupport/prefix" "$outside"
exec sh "$root/scripts/bench-in-wrapper.sh" LaunchBenchmark.exe @bin@/Wineskin_Vantrel.exe @bin@/MinimalLauncher.exe \
  'C:\Program Files\Ornivox\Vantrel\Vantrel.exe' "$outside" "${1:-21}" "${2:-7}"
