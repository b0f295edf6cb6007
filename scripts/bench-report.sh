#!/bin/sh
# Benchmark: the cost of an exception report (median, after the first has
# loaded the symbols) and of a raise once the report budget is spent.
#   sh scripts/bench-report.sh [RAISES]   (default 200)
set -eu
exec sh "$(dirname "$0")/bench-wine.sh" ReportBench.exe "$@"
