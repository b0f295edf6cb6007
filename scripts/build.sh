#!/bin/sh
# Configures and builds one architecture:
#   scripts/build.sh x86_64|i686|x86_64-checked [cmake args...]
# The programs land in build/<name>/bin/. x86_64-checked is the x86_64 build
# with ORN_CHECKED on (undefined-behaviour traps, library assertions, stack
# protection), in a folder and a Wine session of its own.
set -eu
name=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
case "$name" in
  *-checked) arch=${name%-checked}; set -- -DORN_CHECKED=ON "$@" ;;
  *) arch=$name ;;
esac
cmake -S "$root" -B "$root/build/$name" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch-w64-mingw32.cmake" "$@" >/dev/null
cmake --build "$root/build/$name" -j "$(nproc)"
