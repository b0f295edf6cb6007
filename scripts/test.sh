#!/bin/sh
# Installs what is missing, builds both architectures and runs the whole test
# suite under Wine (x86_64; the i686 build is compiled and linked only).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" i686 -DORN_BUILD_TESTS=OFF
sh "$root/scripts/build.sh" x86_64
cd "$root/build/x86_64"
ctest -j "$(nproc)" --output-on-failure --timeout 600
