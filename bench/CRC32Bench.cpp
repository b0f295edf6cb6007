// CRC-32 throughput over one buffer (64 MB by default), in the same run:
// zlib's crc32, the library's StreamCRC32 over a memory stream (the public
// path, reads into its 65,536-byte buffer included), the register update over
// the buffer itself, and the table method alone (the fallback where the
// processor has no carry-less multiply). Prints each throughput (median of the
// rounds) and each ratio to zlib; the goal is a ratio of at least 1 for
// StreamCRC32.
//
//   CRC32Bench.exe [megabytes] [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <zlib.h>

#include "BenchClock.h"
#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXCRC32/Folding.h"

namespace {

using Bench::Seconds;

struct Measure {
  const char* name;
  std::function<std::uint32_t()> crc;
  double medianSeconds = 0;
};

// Median time of the rounds; every round must give the expected CRC.
bool Time(Measure& measure, int rounds, std::uint32_t expected) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double start = Seconds();
    const std::uint32_t crc = measure.crc();
    times.push_back(Seconds() - start);
    if (crc != expected) {
      std::printf("%s gave %08X, zlib %08X\n", measure.name, static_cast<unsigned>(crc),
                  static_cast<unsigned>(expected));
      return false;
    }
  }
  std::sort(times.begin(), times.end());
  measure.medianSeconds = times[times.size() / 2];
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const long megabytes = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 64;
  const int rounds = argc > 2 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 7;
  if (megabytes <= 0 || megabytes > 1024 || rounds <= 0) {
    std::printf("usage: CRC32Bench.exe [megabytes 1..1024] [rounds]\n");
    return 2;
  }
  const std::size_t size = static_cast<std::size_t>(megabytes) << 20;

  std::vector<std::uint8_t> data(size);
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (auto& b : data) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    b = static_cast<std::uint8_t>(state);
  }
  Rtl::TMemoryStream stream;
  stream.WriteBuffer(data.data(), static_cast<int>(size));

  const auto zlibCRC = [&] { return static_cast<std::uint32_t>(crc32_z(0, data.data(), data.size())); };
  const std::uint32_t expected = zlibCRC();
  std::vector<Measure> measures = {
      {"zlib crc32", zlibCRC},
      {"StreamCRC32", [&] { return Orn::StreamCRC32(stream); }},
      {"UpdateCRC32Bytes", [&] { return ~Orn::UpdateCRC32Bytes(0xFFFFFFFF, data.data(), data.size()); }},
      {"table method alone", [&] { return ~Orn::CRC32Methods::BySlices(0xFFFFFFFF, data.data(), data.size()); }},
  };
  std::printf("CRC-32 over %ld MB, median of %d rounds (carry-less multiply %s)\n", megabytes, rounds,
              Orn::CRC32Methods::CarrylessMultiplyAvailable() ? "used" : "not available");
  for (auto& measure : measures) {
    if (!Time(measure, rounds, expected)) return 1;
  }
  const double zlibSeconds = measures[0].medianSeconds;
  for (const auto& measure : measures) {
    std::printf("  %-20s %9.1f MB/s   ratio to zlib %.2f\n", measure.name,
                static_cast<double>(megabytes) / measure.medianSeconds, zlibSeconds / measure.medianSeconds);
  }
  const double ratio = zlibSeconds / measures[1].medianSeconds;
  std::printf("StreamCRC32 / zlib throughput: %.2f (goal: at least 1.00) %s\n", ratio,
              ratio >= 1.0 ? "met" : "NOT met");
  return 0;
}
