#!/bin/sh
# Benchmark: CRC-32 throughput of StreamCRC32 and the register update against
# zlib's crc32 over the same buffer. Prints the throughputs and their ratios.
#   sh scripts/bench-crc32.sh [MEGABYTES] [ROUNDS]   (default 64 and 7)
set -eu
exec sh "$(dirname "$0")/bench-wine.sh" CRC32Bench.exe "$@"
