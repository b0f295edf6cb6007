// CRC-32 by folding with the carry-less multiply, 64 bytes a step, for the
// processors that have it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orn::CRC32Methods {

bool CarrylessMultiplyAvailable() noexcept;
// Only where CarrylessMultiplyAvailable() is true.
std::uint32_t ByFolding(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace Orn::CRC32Methods
