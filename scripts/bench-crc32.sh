#!/bin/sh
# Benchmark: CRC-32 throughput of StreamCRC32 and the register update against
# zlib's crc32 over the same buffer. Prints the throughputs and their ratios.
#   sh scripts/bench-crc32.sh [MEGABYTES] [ROUNDS]   (default 64 and 7)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/install-deps.sh"
sh "$root/scripts/build.sh" x86_64
cd "$root/build/x86_64"
ctest -R wine.setup >/dev/null
status=0
./wine-run.sh bin/CRC32Bench.exe "$@" || status=$?
ctest -R wine.teardown >/dev/null
exit $status
