#!/bin/sh
# Runs scripts/check-includes.sh on small trees, each with one include, under
# a small table that shows each of its rules and under the tree's own DEPS,
# and checks that it refuses exactly the includes the table does not allow.
#   check-includes-test.sh CHECK_SCRIPT DEPS
set -eu
check=$1
tree_table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

cat >"$work/small-table" <<'EOF'
lib/runtime:
lib/core:          lib/runtime
lib/UnitList:      lib
lib/OrnLX:         lib/runtime lib/core
lib/OrnLX/Lower:   lib/runtime   # a unit that includes no other layer
lib/OrnLX/Upper:   lib/runtime lib/OrnLX/Lower
lib/OrnLX/Upper:   lib/OrnLX/Base/Flags.h
app:               lib
EOF

# Headers every tree holds: the layers, two units with their umbrella headers
# and a namesake of one, and a header of the program.
headers="lib/runtime/Types.h lib/runtime/Stream.h lib/core/Files/Reader.h lib/UnitList.h
lib/OrnLX/Lower.h lib/OrnLX/Lower/Log.h lib/OrnLX/LowerX.h lib/OrnLX/Base/Flags.h lib/OrnLX/Base/Other.h
lib/OrnLX/Upper.h lib/OrnLX/Upper/Flash.h lib/OrnLX/OrnLibStrings.h lib/OrnLX/OrnLXUtils.h
lib/OrnLX/OrnLXUtils/Host.h lib/OrnLX/OrnLXClasses/Flash.h lib/core/OrnClasses/StringList.h app/Launcher.h"

for header in $headers; do
  mkdir -p "$(dirname "$work/headers/$header")"
  echo '#pragma once' >"$work/headers/$header"
done

# expect TABLE ok|refused FILE INCLUDE: a tree with the headers above and
# FILE (relative to the tree), which includes INCLUDE, checked under TABLE.
expect() {
  table=$1 want=$2 file=$3 include=$4
  tree="$work/tree"
  rm -rf "$tree"
  cp -R "$work/headers" "$tree"
  cp "$table" "$tree/DEPS"
  mkdir -p "$(dirname "$tree/$file")"
  printf '// fixture\n#include <vector>\n  #include %s\n' "$include" >"$tree/$file"
  if sh "$check" "$tree" >"$work/out" 2>&1; then got=ok; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file including $include under $(basename "$table"): expected $want, got $got"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}

small="$work/small-table"
# A file's own folder, beside it or from the include root.
expect "$small" ok      lib/runtime/Stream.cpp          '"Types.h"'
expect "$small" ok      lib/runtime/Stream.cpp          '"runtime/Types.h"'
# Downwards, from a subfolder that has no rule of its own.
expect "$small" ok      lib/core/Files/Reader.cpp       '"runtime/Stream.h"'
# Upwards, however written.
expect "$small" refused lib/runtime/Stream.cpp          '"core/Files/Reader.h"'
expect "$small" refused lib/runtime/Stream.cpp          '<core/Files/Reader.h>'
expect "$small" refused lib/runtime/Stream.cpp          '"../UnitList.h"'
expect "$small" refused lib/runtime/Stream.cpp          '"../core/./Files/Reader.h"'
# Outside the tree: not checked.
expect "$small" ok      lib/runtime/Stream.cpp          '<windows.h>'
expect "$small" ok      lib/runtime/Stream.cpp          '"../../../outside.h"'
# A unit, its umbrella header, and not its namesake.
expect "$small" ok      lib/OrnLX/Upper/Flash.cpp       '"OrnLX/Lower/Log.h"'
expect "$small" ok      lib/OrnLX/Upper.h               '"OrnLX/Lower.h"'
expect "$small" refused lib/OrnLX/Upper/Flash.cpp       '"OrnLX/LowerX.h"'
# One file of a folder, and not the file beside it.
expect "$small" ok      lib/OrnLX/Upper/Flash.cpp       '"OrnLX/Base/Flags.h"'
expect "$small" refused lib/OrnLX/Upper/Flash.cpp       '"OrnLX/Base/Other.h"'
# A unit's own rule replaces its folder's, in its subfolders too.
expect "$small" refused lib/OrnLX/Lower/Log.cpp         '"../Upper/Flash.h"'
expect "$small" ok      lib/OrnLX/Lower/Text/Trim.cpp   '"OrnLX/Lower/Log.h"'
expect "$small" refused lib/OrnLX/Lower/Text/Trim.cpp   '"core/Files/Reader.h"'
expect "$small" ok      lib/OrnLX/Base/Bits.cpp         '"core/Files/Reader.h"'
# A header of the program by its bare name, as the program's include root finds it.
expect "$small" refused lib/OrnLX/Upper/Flash.cpp       '"Launcher.h"'
expect "$small" ok      app/Main.cpp                    '"OrnLX/Upper.h"'
# A source no rule covers.
expect "$small" refused bench/Bench.cpp                 '<vector>'

# The tree's own table closes what the old per-layer check let through.
expect "$tree_table" refused lib/runtime/Stream.cpp                 '"OrnLX/OrnLibStrings.h"'
expect "$tree_table" refused lib/runtime/Stream.cpp                 '"../UnitList.h"'
expect "$tree_table" refused lib/OrnLX/OrnLXUtils/Host.cpp          '"UnitList.h"'
expect "$tree_table" refused lib/OrnLX/OrnLXClasses/Flash.cpp       '"OrnLX/OrnLXUtils/Host.h"'
expect "$tree_table" refused lib/OrnLX/OrnLXClasses/Flash.cpp       '"OrnLX/OrnLXUtils.h"'
expect "$tree_table" refused lib/core/OrnSysUtils/Helpers.cpp       '"core/OrnClasses/StringList.h"'
expect "$tree_table" refused lib/OrnLX/Base/Bits.cpp                '"OrnLX/OrnLibStrings.h"'
expect "$tree_table" ok      lib/OrnLX/OrnLXUtils/Host.cpp          '"OrnLX/OrnLXClasses/Flash.h"'
expect "$tree_table" ok      lib/OrnLX/OrnLXUtils/Text/Strings.cpp  '"OrnLX/OrnLibStrings.h"'
expect "$tree_table" ok      lib/UnitList.cpp                       '"OrnLX/OrnLXUtils.h"'
expect "$tree_table" refused tests/driver/MessageBoxDriver.cpp      '"OrnLX/OrnLXUtils.h"'

if [ $failures -ne 0 ]; then exit 1; fi
echo "include check: all cases as expected"
