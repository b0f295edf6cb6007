#!/bin/sh
# Builds x86_64 and the demo wrapper, then runs one benchmark program in the
# wrapper's prefix with a persistent wineserver under a virtual display.
# Arguments after the program are passed on; "@bin@" in them stands for the
# folder of the built programs.
#   sh scripts/bench-in-wrapper.sh PROGRAM.exe [ARGS...]
set -eu
program=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
sh "$root/scripts/demo-wrapper.sh" >/dev/null
. "$root/scripts/demo-env.sh"
for arg in "$@"; do
  shift
  case "$arg" in @bin@/*) arg="$bin/${arg#@bin@/}" ;; esac
  set -- "$@" "$arg"
done
# The inner script expands its own arguments.
# shellcheck disable=SC2016
xvfb-run -a sh -c '
  wine=$1 wineserver=$2
  shift 2
  "$wineserver" -p
  "$wine" wineboot </dev/null >/dev/null 2>&1
  status=0
  "$wine" "$@" || status=$?
  "$wineserver" -k
  exit $status
' sh "$wine" "$wineserver" "$bin/$program" "$@"
