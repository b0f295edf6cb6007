#!/bin/sh
# Benchmark: TOrnStringList.LoadFromFile of a large UTF-8 file with CR LF lines,
# on the reader path and the plain path, against one whole-buffer decode plus a
# line split. Prints each ratio.
#   sh scripts/bench-stringlist.sh [MEGABYTES]   (default 50)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
cd "$root/build/x86_64"
ctest -R wine.setup >/dev/null
status=0
./wine-run.sh bin/StringListLoadBench.exe "$@" || status=$?
ctest -R wine.teardown >/dev/null
exit $status
