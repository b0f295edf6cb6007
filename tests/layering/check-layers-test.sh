#!/bin/sh
# Runs scripts/check-layers.sh on small trees, each with one include, and
# checks that it refuses exactly the upward ones.
#   check-layers-test.sh CHECK_SCRIPT
set -eu
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect ok|refused FILE INCLUDE: a tree with lib/runtime, lib/core, lib/OrnLX
# and app/Launcher.h, where FILE (relative to the tree) includes INCLUDE.
expect() {
  want=$1 file=$2 include=$3
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/lib/runtime" "$tree/lib/core/Unit" "$tree/lib/OrnLX/Unit" "$tree/app"
  echo '#pragma once' >"$tree/app/Launcher.h"
  mkdir -p "$(dirname "$tree/$file")"
  printf '// fixture\n#include <vector>\n  #include %s\n' "$include" >"$tree/$file"
  if sh "$check" "$tree" >"$work/out" 2>&1; then got=ok; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file including $include: expected $want, got $got"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}

expect ok      lib/runtime/Stream.h          '"Types.h"'
expect ok      lib/runtime/Stream.cpp        '"runtime/Types.h"'
expect ok      lib/core/Unit/Part.cpp        '"runtime/Stream.h"'
expect ok      lib/core/Unit/Part.cpp        '"core/Unit/Other.h"'
expect ok      lib/OrnLX/Unit/Part.cpp       '"core/Unit/Part.h"'
expect ok      lib/OrnLX/Unit/Part.cpp       '"OrnLX/Unit/Other.h"'
expect ok      lib/UnitList.cpp              '"OrnLX/Unit.h"'
expect ok      app/Main.cpp                  '"OrnLX/Unit.h"'
expect refused lib/runtime/Stream.h          '"core/Unit/Part.h"'
expect refused lib/runtime/Stream.cpp        '"../core/Unit/Part.h"'
expect refused lib/runtime/Stream.cpp        '<OrnLX/Unit.h>'
expect refused lib/core/Unit/Part.h          '"OrnLX/Unit/Part.h"'
expect refused lib/core/Unit/Part.cpp        '"OrnLX/Unit.h"'
expect refused lib/OrnLX/Unit/Part.cpp       '"app/Launcher.h"'
expect refused lib/OrnLX/Unit/Part.cpp       '"Launcher.h"'
expect refused lib/UnitList.cpp              '"Launcher.h"'

if [ $failures -ne 0 ]; then exit 1; fi
echo "layering check: all cases as expected"
