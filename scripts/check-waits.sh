#!/bin/sh
# Refuses the standard library's waiting types. This toolchain's libstdc++
# (GCC 12, mingw-w64) has no platform wait on Windows and falls back to a
# waiter pool that checks the value before taking its lock, so a notify that
# comes in between is lost and the waiter sleeps for ever: std::barrier,
# std::latch and the semaphores (and std::atomic<T>::wait, which they use)
# all hang at random.
# Use a Win32 event instead.
# Usage: check-waits.sh [ROOT]   (ROOT holds lib/, app/ and tests/; default: this tree)
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
found=$(grep -rnE --include='*.h' --include='*.cpp' \
  '#[[:space:]]*include[[:space:]]*<(barrier|latch|semaphore)>|std::(barrier|latch|counting_semaphore|binary_semaphore)\b' \
  "$root/lib" "$root/app" "$root/tests" 2>/dev/null || true)
if [ -n "$found" ]; then
  echo "waits that can hang with this toolchain's libstdc++ (use a Win32 event):"
  echo "$found" | sed "s|^$root/||; s|^|  |"
  exit 1
fi
