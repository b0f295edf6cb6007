#!/bin/sh
# Installs what is missing, builds both architectures and runs the whole test
# suite under Wine (x86_64; the i686 build is compiled and linked only), then
# builds the checked configuration and runs its unit tests under Wine too.
# The host profiles' reruns (<suite>@<profile>) are the x86_64 build's alone:
# the checked build's traps do not depend on the host.
# Warnings in our code fail every build here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" i686 -DORN_BUILD_TESTS=OFF -DORN_WERROR=ON
sh "$root/scripts/build.sh" x86_64 -DORN_WERROR=ON
(cd "$root/build/x86_64" && ctest -j "$(nproc)" --output-on-failure --timeout 600)
sh "$root/scripts/build.sh" x86_64-checked -DORN_WERROR=ON
(cd "$root/build/x86_64-checked" && ctest -j "$(nproc)" -R '^(OrnTests|Checked)[.]' -E '@' --output-on-failure --timeout 600)
