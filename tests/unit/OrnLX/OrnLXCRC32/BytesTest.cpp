// The register over memory by table slices, and the entry point that picks
// the method.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXCRC32/Bytes.h"
#include "support/TestCRC32.h"

namespace {

using OrnTest::BitwiseCRC32;
using OrnTest::RandomBytes;

// Against the bit-by-bit sum, over lengths around the step sizes (8 bytes,
// 16-byte lanes, 64-byte folds) and at every alignment.
TEST(CRC32Methods, AgreeWithTheBitwiseSumOnRandomData) {
  const auto bytes = RandomBytes(4096 + 16, 2024);
  for (std::size_t size = 0; size <= 600; ++size) {
    for (std::size_t offset = 0; offset < 16; offset += 5) {
      const std::uint8_t* data = bytes.data() + offset;
      const std::uint32_t start = 0x9E3779B9u * static_cast<std::uint32_t>(size + 1);
      const std::uint32_t expected = BitwiseCRC32(start, data, size);
      ASSERT_EQ(Orn::CRC32Methods::BySlices(start, data, size), expected) << size << " at " << offset;
      ASSERT_EQ(Orn::UpdateCRC32Bytes(start, data, size), expected) << size << " at " << offset;
    }
  }
  const std::uint32_t whole = BitwiseCRC32(0xFFFFFFFF, bytes.data(), bytes.size());
  EXPECT_EQ(Orn::UpdateCRC32Bytes(0xFFFFFFFF, bytes.data(), bytes.size()), whole);
}

}  // namespace
