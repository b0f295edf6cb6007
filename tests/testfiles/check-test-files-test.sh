#!/bin/sh
# Runs scripts/check-test-files.sh on small trees and checks that it passes
# each source with its test and refuses each kind of source without one.
#   check-test-files-test.sh CHECK_SCRIPT
set -eu
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect ok|refused "FILE..." ["ALLOWED LINE"]: a tree holding the files
# (a trailing "Test.cpp" puts one under tests/), checked with that allow-list.
expect() {
  want=$1 files=$2 allowed=${3:-}
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/lib" "$tree/app" "$tree/tests"
  for file in $files; do
    mkdir -p "$(dirname "$tree/$file")"
    echo '// fixture' >"$tree/$file"
  done
  printf '%s\n' "$allowed" >"$work/allowed"
  if sh "$check" "$tree" "$work/allowed" >"$work/out" 2>&1; then got=ok; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $files (allowed: $allowed): expected $want, got $got"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}

expect ok      "lib/runtime/streams/Stream.cpp lib/runtime/streams/Stream.h tests/unit/runtime/streams/StreamTest.cpp"
expect refused "lib/runtime/streams/Stream.cpp tests/unit/runtime/StreamerTest.cpp"
# A header alone needs its own test; beside its source it does not.
expect refused "lib/runtime/win32/Unique.h tests/unit/runtime/streams/StreamTest.cpp"
expect ok      "lib/runtime/win32/Unique.h tests/unit/runtime/win32/UniqueTest.cpp"
# By name, wherever the source or the test lies.
expect ok      "lib/runtime/text/Trim.cpp tests/unit/runtime/text/TrimTest.cpp"
expect ok      "app/Flow.cpp tests/e2e/FlowTest.cpp"
# A shared name needs the unit: its folder or its prefix.
expect ok      "lib/core/A/Unit.cpp lib/OrnLX/B/Unit.cpp tests/unit/core/A/UnitTest.cpp tests/unit/OrnLX/BUnitTest.cpp"
expect refused "lib/core/A/Unit.cpp lib/OrnLX/B/Unit.cpp tests/unit/core/A/UnitTest.cpp"
expect ok      "lib/runtime/system/Random.cpp lib/OrnLX/B/sub/Random.cpp tests/unit/runtime/system/RandomTest.cpp tests/unit/OrnLX/B/RandomTest.cpp"
# The allow-list: an entry needs a reason and a source that lacks a test.
expect ok      "lib/runtime/Types.h" "runtime/Types.h names of types only"
expect refused "lib/runtime/Types.h" "runtime/Types.h"
expect refused "lib/runtime/Types.h tests/unit/TypesTest.cpp" "runtime/Types.h names of types only"
expect refused "lib/runtime/Types.h" "runtime/Types.h names of types only
runtime/Gone.h no longer there"

if [ $failures -ne 0 ]; then exit 1; fi
echo "test-file check: all cases as expected"
