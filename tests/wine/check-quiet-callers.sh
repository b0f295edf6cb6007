#!/bin/sh
# wine-run.sh names the Windows processes that outlive a test while holding
# its output. The callers that share that output are not among them, even
# when their command line names a program, as a benchmark script's does.
#   check-quiet-callers.sh WINE_RUN MESSAGE_BOX_DRIVER
# The driver without arguments prints its usage and ends at once.
set -u
wine_run=$1 driver=$2
out=$(sh -c '"$1" "$2" 2>&1' run-Bench.exe "$wine_run" "$driver")
echo "$out"
case "$out" in
  *outlives*) echo "a caller of wine-run.sh was named as outliving the test" >&2; exit 1 ;;
  *"usage: MessageBoxDriver"*) ;;
  *) echo "the program did not run" >&2; exit 1 ;;
esac
