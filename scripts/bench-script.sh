#!/bin/sh
# Benchmark: host script round trip, Wine_RunScript of "echo abc" against one
# bare CreateProcessW of the same shell waited for by a change notification,
# in the demo wrapper's prefix with a persistent wineserver. Prints both
# medians and their ratio (goal: at most 1.5).
#   sh scripts/bench-script.sh [RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
exec sh "$root/scripts/bench-in-wrapper.sh" ScriptRoundTripBench.exe "${1:-101}"
