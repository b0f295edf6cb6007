#!/bin/sh
# Benchmark: TOrnStringList.LoadFromFile of a large UTF-8 file with CR LF lines,
# on the reader path and the plain path, against one whole-buffer decode plus a
# line split. Prints each ratio.
#   sh scripts/bench-stringlist.sh [MEGABYTES]   (default 50)
set -eu
exec sh "$(dirname "$0")/bench-wine.sh" StringListLoadBench.exe "$@"
