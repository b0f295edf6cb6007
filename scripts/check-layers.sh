#!/bin/sh
# Checks that no file of the library includes a layer above its own:
#   lib/runtime  may not include core/ or OrnLX/
#   lib/core     may not include OrnLX/
#   lib/         may not include the program (app/, or a header of app/ by name)
# Usage: check-layers.sh [ROOT]   (ROOT holds lib/ and app/; default: this tree)
# Prints each offending line and exits 1 when there is one.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
status=0

# Lines "file:line:#include ..." of the files below $1 whose included path
# matches the extended regular expression $2 (in any of its path segments).
offenders() {
  [ -d "$1" ] || return 0
  grep -rnE --include='*.h' --include='*.cpp' --include='*.inc' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^\">]*/)?($2)[/\">]" "$1" || true
}

report() {
  if [ -n "$2" ]; then
    echo "$1:"
    echo "$2" | sed "s|^$root/||; s|^|  |"
    status=1
  fi
}

report "lib/runtime includes a higher layer" "$(offenders "$root/lib/runtime" 'core|OrnLX|app')"
report "lib/core includes a higher layer" "$(offenders "$root/lib/core" 'OrnLX|app')"
report "lib includes the program" "$(offenders "$root/lib" 'app')"

# The program's own headers, included by name from the library.
if [ -d "$root/app" ]; then
  names=$(find "$root/app" -name '*.h' -exec basename {} \; | sed 's/[.]/[.]/g' | paste -sd'|' -)
  if [ -n "$names" ]; then
    report "lib includes a header of the program" "$(offenders "$root/lib" "$names")"
  fi
fi

exit $status
