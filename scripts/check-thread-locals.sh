#!/bin/sh
# Refuses thread_local values that need destruction. This toolchain
# (GCC 12, mingw-w64) keeps thread_local values in emulated storage that a
# thread frees at its end before it runs their destructors; those then work
# on freed memory and can leave the threads library's key lock taken, so
# that the process hangs in its exit. A thread_local may hold a pointer, a
# number or a truth value; an object per thread is Rtl::TThreadOwned
# (runtime/threads/ThreadOwned.h).
# Usage: check-thread-locals.sh [ROOT]   (ROOT holds lib/, app/ and tests/; default: this tree)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
scalar='(bool|char|wchar_t|short|int|long|unsigned|signed|float|double|DWORD|UINT|ULONG|BOOL|std::u?int(8|16|32|64)_t|std::size_t)'
found=$(grep -rnE --include='*.h' --include='*.cpp' '\bthread_local\b' "$root/lib" "$root/app" "$root/tests" 2>/dev/null |
  grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' |
  grep -vE "thread_local[[:space:]]+((static|constinit|const|volatile)[[:space:]]+)*([^=;{(<]*\*|[A-Za-z_:]+[[:space:]]*\(\*|$scalar([[:space:]]+$scalar)*[[:space:]]+[A-Za-z_])" || true)
if [ -n "$found" ]; then
  echo "thread_local values that need destruction (keep a pointer, or use Rtl::TThreadOwned):"
  echo "$found" | sed "s|^$root/||; s|^|  |"
  exit 1
fi
