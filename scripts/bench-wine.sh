#!/bin/sh
# Builds x86_64 and runs one benchmark program of build/x86_64/bin under Wine
# in the test session's prefix: scripts/bench-wine.sh PROGRAM.exe [args...]
set -eu
program=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
cd "$root/build/x86_64"
ctest -R wine.setup >/dev/null
status=0
./wine-run.sh "bin/$program" "$@" || status=$?
ctest -R wine.teardown >/dev/null
exit $status
