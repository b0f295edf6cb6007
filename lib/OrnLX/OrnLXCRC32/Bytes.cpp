/*
 * Advances a CRC-32 register over memory, choosing on the first call between folding and table
 * lookup and keeping that choice for the process. BySlices takes whole eight-byte blocks through
 * tables built at compile time, then finishes byte by byte. ByFolding hands short input and its
 * remainder back to BySlices, so both routes rely on these tables.
 */
#include "OrnLX/OrnLXCRC32/Bytes.h"

#include <array>
#include <bit>
#include <cstring>

#include "OrnLX/OrnLXCRC32/Folding.h"
#include "OrnLX/OrnLXCRC32/Table.h"

namespace Orn {

namespace {

static_assert(std::endian::native == std::endian::little, "the step reads eight bytes as two little-endian words");

// Slice k holds the CRC of byte i followed by k zero bytes, so that eight
// bytes are looked up independently and combined by exclusive or.
constexpr std::array<TCRC32Table, 8> DeriveSlices(const TCRC32Table& table) {
  std::array<TCRC32Table, 8> slices{};
  slices[0] = table;
  for (std::size_t k = 1; k < slices.size(); ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t previous = slices[k - 1][i];
      // This is one register step with a zero data byte, which appends one more zero to what slice
      // k - 1 already covers.
      slices[k][i] = (previous >> 8) ^ table[previous & 0xFF];
    }
  }
  return slices;
}

constexpr std::array<TCRC32Table, 8> kSlices = DeriveSlices(CRC32Table);

}  // namespace

namespace CRC32Methods {

std::uint32_t BySlices(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept {
  while (size >= 8) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, data, 4);
    std::memcpy(&high, data + 4, 4);
    // The register overlaps only the first four bytes. Byte 0 still has seven bytes after it and
    // so uses slice 7, while byte 7 has none and uses slice 0.
    low ^= crc;
    crc = kSlices[7][low & 0xFF] ^ kSlices[6][(low >> 8) & 0xFF] ^ kSlices[5][(low >> 16) & 0xFF] ^
          kSlices[4][low >> 24] ^ kSlices[3][high & 0xFF] ^ kSlices[2][(high >> 8) & 0xFF] ^
          kSlices[1][(high >> 16) & 0xFF] ^ kSlices[0][high >> 24];
    data += 8;
    size -= 8;
  }
  for (; size > 0; --size, ++data) crc = CRC32Table[(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace CRC32Methods

std::uint32_t UpdateCRC32Bytes(std::uint32_t crc, const void* data, std::size_t size) noexcept {
  static const bool folding = CRC32Methods::CarrylessMultiplyAvailable();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return folding ? CRC32Methods::ByFolding(crc, bytes, size) : CRC32Methods::BySlices(crc, bytes, size);
}

}  // namespace Orn
