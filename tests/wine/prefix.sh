#!/bin/sh
# Brings the test session's Wine up or down:
#   prefix.sh setup    STATE_DIR PREFIX LOADER
#   prefix.sh teardown STATE_DIR PREFIX LOADER
# setup makes a fresh prefix, starts an Xvfb display and a persistent
# wineserver, and starts the prefix's services once with their output on
# /dev/null (a service that inherits ctest's pipe keeps ctest waiting).
set -eu
action=$1 state=$2 prefix=$3 loader=$4
wineserver="$(dirname "$loader")/wineserver"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop() {
  if [ -d "$prefix" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  if [ -f "$state/xvfb.pid" ]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
  rm -f "$state/display"
}

start_xvfb() {
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  i=0
  until [ -e "/tmp/.X11-unix/X$n" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then echo "Xvfb did not start" >&2; exit 1; fi
    sleep 0.1
  done
  echo ":$n" >"$state/display"
}

case "$action" in
  setup)
    mkdir -p "$state"
    stop
    rm -rf "$prefix"
    start_xvfb
    DISPLAY="$(cat "$state/display")"
    export DISPLAY
    mkdir -p "$prefix"
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$loader" wineboot --init </dev/null >/dev/null 2>&1
    echo "Wine prefix ready: $prefix (display $DISPLAY)"
    ;;
  teardown)
    stop
    echo "Wine stopped"
    ;;
  *)
    echo "usage: prefix.sh setup|teardown STATE_DIR PREFIX LOADER" >&2
    exit 2
    ;;
esac
