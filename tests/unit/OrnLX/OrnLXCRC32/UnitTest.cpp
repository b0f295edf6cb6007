// The unit's start-up self-test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OrnLX/OrnLXCRC32/Checksums.h"
#include "OrnLX/OrnLXCRC32/Unit.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestCRC32.h"
#include "support/TestRaised.h"

namespace {

using Orn::CRC32Table;
using Orn::StrCRC32;
using OrnTest::BitwiseCRC32;

std::string Hex8(std::uint32_t value) {
  // Eight digits and the terminator.
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// The leading zeros of this value show that the message pads to eight digits.
std::uint32_t WrongStringCRC(Rtl::StringView) { return 0x0000ABCD; }

// SelfTest is given a plain function, which cannot capture a counter, so the count is global and a
// test must reset it before use.
int gStringRoutineCalls = 0;
std::uint32_t CountedStrCRC32(Rtl::StringView text) {
  ++gStringRoutineCalls;
  return StrCRC32(text);
}

TEST(CRC32SelfTest, PassesWithTheUnitsOwnTableAndRoutine) {
  EXPECT_NO_THROW(Orn::OrnLXCRC32::SelfTest(CRC32Table, &StrCRC32));
  EXPECT_NO_THROW(Orn::OrnLXCRC32::Initialize());
}

TEST(CRC32SelfTest, WrongTableStopsBeforeTheStringCheck) {
  Orn::TCRC32Table corrupted = CRC32Table;
  // Flips a single bit of one entry, in a copy, so the unit's own table stays intact for other
  // tests.
  corrupted[37] ^= 0x00010000;
  std::vector<std::uint8_t> tableBytes(sizeof corrupted);
  std::memcpy(tableBytes.data(), corrupted.data(), tableBytes.size());
  gStringRoutineCalls = 0;
  const OrnTest::Raised<Rtl::Exception> raised([&] { Orn::OrnLXCRC32::SelfTest(corrupted, &CountedStrCRC32); });
  EXPECT_STREQ(raised.ClassName(), L"Exception");
  // The expected sum is worked out bit by bit over the corrupted table's raw bytes, independently
  // of the table. In this message only the second number has a dollar sign.
  EXPECT_EQ(Rtl::WideToUtf8(raised.Message()),
            "CRC32 Table CRC32 is " + Hex8(BitwiseCRC32(tableBytes)) + ", expecting $6FCF9E13");
  // Zero calls prove the order: the table is checked first, and its failure ends the self-test.
  EXPECT_EQ(gStringRoutineCalls, 0);
}

TEST(CRC32SelfTest, WrongStringResultRaisesWithADollarSign) {
  const OrnTest::Raised<Rtl::Exception> raised([&] { Orn::OrnLXCRC32::SelfTest(CRC32Table, &WrongStringCRC); });
  EXPECT_STREQ(raised.ClassName(), L"Exception");
  EXPECT_EQ(raised.Message(), L"CRC32 of test string is $0000ABCD, expecting $29492415");
}

}  // namespace
