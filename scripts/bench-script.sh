#!/bin/sh
# Benchmark: host script round trip, Wine_RunScript of "echo abc" against one
# bare CreateProcessW of the same shell waited for by a change notification,
# in the demo wrapper's prefix with a persistent wineserver. Prints both medians and
# their ratio (goal: at most 1.5).
#   sh scripts/bench-script.sh [RUNS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-101}
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-wrapper.sh" >/dev/null
. "$root/scripts/demo-env.sh"
xvfb-run -a sh -c "
  \"$wineserver\" -p
  \"$wine\" wineboot </dev/null >/dev/null 2>&1
  \"$wine\" \"$bin/ScriptRoundTripBench.exe\" $runs
  status=\$?
  \"$wineserver\" -k
  exit \$status
"
