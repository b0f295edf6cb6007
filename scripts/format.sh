#!/bin/sh
# Formats the C++ sources of the tree in place, as .clang-format says.
# Usage: format.sh [ROOT]   (default: this tree)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
# shellcheck disable=SC2046  # the paths have no blanks
clang-format -i --style=file $(find lib app tests bench -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
