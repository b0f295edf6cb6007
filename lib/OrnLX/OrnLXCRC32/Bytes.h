// The CRC-32 register run over a block of memory: eight bytes a step through
// tables derived from the constant one, or, where the processor has a
// carry-less multiply, 64 bytes a step by folding (Folding.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orn {

// The register after the bytes (no inversion before or after). Any size,
// including 0; any alignment.
std::uint32_t UpdateCRC32Bytes(std::uint32_t crc, const void* data, std::size_t size) noexcept;

// The table method, reachable on its own so that it can be checked.
namespace CRC32Methods {

std::uint32_t BySlices(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace CRC32Methods

}  // namespace Orn
