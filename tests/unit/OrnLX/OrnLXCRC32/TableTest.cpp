// The constant table the unit carries.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXCRC32/Table.h"
#include "support/TestCRC32.h"

namespace {

using Orn::CRC32Table;
using OrnTest::BitwiseCRC32;

TEST(CRC32Table, EveryEntryIsTheCRCOfItsByte) {
  EXPECT_EQ(CRC32Table[0], 0u);
  EXPECT_EQ(CRC32Table[1], 0x77073096u);
  EXPECT_EQ(CRC32Table[255], 0x2D02EF8Du);
  for (std::uint32_t i = 0; i < 256; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    // Starting from 0 instead of FFFFFFFF leaves nothing but the byte itself in the register, so
    // the result is the bare table entry; byte 0 therefore gives 0.
    EXPECT_EQ(CRC32Table[i], BitwiseCRC32(0, &byte, 1)) << "entry " << i;
  }
}

}  // namespace
