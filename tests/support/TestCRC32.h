// The CRC-32 computed the slow, obvious way, to check the fast ones against,
// and reproducible random data to run them over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace OrnTest {

// The checksum one bit at a time, straight from the polynomial.
inline std::uint32_t BitwiseCRC32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
  }
  return crc;
}

inline std::uint32_t BitwiseCRC32(const std::vector<std::uint8_t>& data) {
  return ~BitwiseCRC32(0xFFFFFFFF, data.data(), data.size());
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

}  // namespace OrnTest
