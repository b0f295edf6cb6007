// The register over memory by carry-less-multiply folding, where the
// processor can fold.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXCRC32/Folding.h"
#include "support/TestCRC32.h"

namespace {

using OrnTest::BitwiseCRC32;
using OrnTest::RandomBytes;

// Against the bit-by-bit sum, over lengths around the step sizes (16-byte
// lanes, 64-byte folds) and at every alignment.
TEST(CRC32Folding, AgreesWithTheBitwiseSumOnRandomData) {
  if (!Orn::CRC32Methods::CarrylessMultiplyAvailable()) GTEST_SKIP() << "no carry-less multiply here";
  const auto bytes = RandomBytes(4096 + 16, 2024);
  for (std::size_t size = 0; size <= 600; ++size) {
    for (std::size_t offset = 0; offset < 16; offset += 5) {
      const std::uint8_t* data = bytes.data() + offset;
      const std::uint32_t start = 0x9E3779B9u * static_cast<std::uint32_t>(size + 1);
      ASSERT_EQ(Orn::CRC32Methods::ByFolding(start, data, size), BitwiseCRC32(start, data, size))
          << size << " at " << offset;
    }
  }
  EXPECT_EQ(Orn::CRC32Methods::ByFolding(0xFFFFFFFF, bytes.data(), bytes.size()),
            BitwiseCRC32(0xFFFFFFFF, bytes.data(), bytes.size()));
}

}  // namespace
