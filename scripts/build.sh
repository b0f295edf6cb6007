#!/bin/sh
# Configures and builds one architecture: scripts/build.sh x86_64|i686 [cmake args...]
# The programs land in build/<arch>/bin/.
set -eu
arch=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build/$arch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch-w64-mingw32.cmake" "$@" >/dev/null
cmake --build "$root/build/$arch" -j "$(nproc)"
