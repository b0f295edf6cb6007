#!/bin/sh
# Runs shellcheck on every shell script of the tree (scripts/, tests/, .ci/).
# Usage: check-scripts.sh [ROOT]   (default: this tree)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if ! command -v shellcheck >/dev/null; then
  echo "check-scripts: shellcheck is missing; run scripts/install-deps.sh"
  exit 2
fi
# shellcheck disable=SC2046  # the paths have no blanks
shellcheck $(find scripts tests .ci -type f \( -name '*.sh' -o -name '*.sh.in' -o -path .ci/run \) | LC_ALL=C sort)
echo "shellcheck: no findings"
