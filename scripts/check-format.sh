#!/bin/sh
# Checks that the C++ sources of the tree are formatted as .clang-format says.
# Usage: check-format.sh [ROOT]   (default: this tree)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing; run scripts/install-deps.sh"
  exit 2
fi
# shellcheck disable=SC2046  # the paths have no blanks
if ! clang-format --dry-run -Werror --style=file $(find lib app tests bench -type f \( -name '*.h' -o -name '*.cpp' \) |
  LC_ALL=C sort); then
  echo "The sources above are not formatted as .clang-format says: run 'sh scripts/format.sh' and commit the result."
  exit 1
fi
echo "clang-format: all sources formatted"
