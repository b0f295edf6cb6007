#!/bin/sh
# Checks that every source of the library and the program has a test file:
# for each .cpp under lib/ and app/, and each .h without a .cpp beside it,
# a file <Base>Test.cpp somewhere under tests/. Where several sources share
# a base name (Unit.cpp of each unit), the test names its unit: it lies in a
# folder named after the unit, or is called <Unit><Base>Test.cpp. The unit is
# runtime for lib/runtime/..., <U> for lib/<layer>/<U>/..., the layer for a
# file directly in it, lib for lib/<file> and app for app/...; so a file
# moved into a subfolder of its unit keeps its test.
# Exceptions are listed, with their reasons, in tests/test-files-allowed.txt
# as "<Unit>/<File> <reason>"; an entry that no longer excuses anything is an
# error too.
# Usage: check-test-files.sh [ROOT [ALLOWED]]
# Prints each source without a test and exits 1 when there is one.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
allowed=${2:-$root/tests/test-files-allowed.txt}
[ -f "$allowed" ] || allowed=/dev/null

cd "$root"
sources=$(find lib app -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
tests=$(find tests -type f -name '*Test.cpp' 2>/dev/null | sort)

problems=$({
  echo "$sources" | sed 's/^/S /'
  echo "$tests" | sed 's/^/T /'
  sed 's/^/A /' "$allowed"
} | awk '
  function unit(path,    n, c) {
    n = split(path, c, "/")
    if (c[1] == "app") return "app"
    if (n == 2) return "lib"
    if (c[2] == "runtime") return "runtime"
    if (n == 3) return c[2]
    return c[3]
  }
  function base(path,    n, c) {
    n = split(path, c, "/")
    sub(/\.(cpp|h)$/, "", c[n])
    return c[n]
  }
  function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
  $1 == "S" { src[$2] = 1; next }
  $1 == "T" {
    n = split($2, c, "/")
    name = c[n]; sub(/Test\.cpp$/, "", name)
    test[name] = 1
    # Every folder the test lies in, for the shared names.
    for (i = 1; i < n; i++) testIn[name "@" c[i]] = 1
    next
  }
  $1 == "A" {
    if ($2 == "" || substr($2, 1, 1) == "#") next
    if (NF < 3) { print "test-files-allowed.txt: no reason given for " $2 }
    allow[$2] = 1
    next
  }
  END {
    # Headers with a source beside them are tested through it.
    for (s in src) if (s ~ /\.h$/) {
      cpp = s; sub(/\.h$/, ".cpp", cpp)
      if (cpp in src) delete src[s]
    }
    for (s in src) count[base(s)]++
    for (s in src) {
      b = base(s); u = unit(s); key = u "/" b (s ~ /\.h$/ ? ".h" : ".cpp")
      if (count[b] > 1) ok = ((u b) in test) || ((b "@" u) in testIn)
      else ok = (b in test) || ((u b) in test)
      if (key in allow) {
        used[key] = 1
        if (ok) { print "listed as allowed but has a test: " key }
        continue
      }
      if (!ok) {
        want = (count[b] > 1) ? "tests/.../" u "/" b "Test.cpp or " u b "Test.cpp" : b "Test.cpp"
        print "no test file for " s " (" want ")"
      }
    }
    for (a in allow) if (!(a in used)) { print "listed as allowed but no such source: " a }
  }' | sort)
if [ -n "$problems" ]; then
  echo "$problems"
  exit 1
fi
