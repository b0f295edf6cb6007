/*
 * Checks the CRC-32 code against a slow bit-by-bit reference and against fixed values.
 * BitwiseCRC32 supplies the expected sums for the table, the text and stream routines and the
 * faster methods. The three-argument form works on the raw register, while the one-argument form
 * starts at 0xFFFFFFFF and inverts the result; the tests rely on the same split between
 * UpdateCRC32 and StreamCRC32. TReadLogStream shows how a stream was read, and the self-test cases
 * pass in a wrong table or routine to see which check raises.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "OrnLX/OrnLXCRC32.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"

namespace {

using Orn::CRC32Table;
using Orn::StrCRC32;
using Orn::StreamCRC32;
using Orn::UpdateCRC32;

// The checksum one bit at a time, straight from the polynomial.
std::uint32_t BitwiseCRC32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // The byte enters at the low end and the bits leave to the right, so the polynomial is in its
    // reflected form. From register 0, byte 1 becomes 0xEDB88320 after one step and 0x77073096
    // after eight, which is table entry 1.
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
  }
  return crc;
}

// No bytes leave the register at 0xFFFFFFFF, so the sum of empty data is 0.
std::uint32_t BitwiseCRC32(const std::vector<std::uint8_t>& data) {
  return ~BitwiseCRC32(0xFFFFFFFF, data.data(), data.size());
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on each run and a
// failure can be repeated.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  return bytes;
}

// Eight digits and the closing null fill the nine characters. Upper case and leading zeros match
// the self-test's messages.
std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// A memory stream that records how many bytes each read gave.
class TReadLogStream : public Rtl::TMemoryStream {
 public:
  explicit TReadLogStream(const std::vector<std::uint8_t>& bytes) {
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!bytes.empty()) WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
  }
  int Read(void* buffer, int count) override {
    const int got = TMemoryStream::Read(buffer, count);
    // Logs what was delivered, not what was asked for, so a read at the end of the stream shows as
    // 0.
    ReadResults.push_back(got);
    return got;
  }
  std::vector<int> ReadResults;
};

TEST(CRC32Table, EveryEntryIsTheCRCOfItsByte) {
  EXPECT_EQ(CRC32Table[0], 0u);
  EXPECT_EQ(CRC32Table[1], 0x77073096u);
  EXPECT_EQ(CRC32Table[255], 0x2D02EF8Du);
  for (std::uint32_t i = 0; i < 256; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    // An entry is the sum from register 0 without inversion; a start at 0xFFFFFFFF would give
    // other values.
    EXPECT_EQ(CRC32Table[i], BitwiseCRC32(0, &byte, 1)) << "entry " << i;
  }
}

TEST(CRC32Table, TableCRC32GivesTheSelfTestValue) {
  std::uint32_t crc = 0xFFFFFFFF;
  Orn::TableCRC32(crc);
  // TableCRC32 only advances the register, so the caller sets the start value and inverts at the
  // end.
  EXPECT_EQ(~crc, 0x6FCF9E13u);
}

TEST(StrCRC32, SumsTheCodeUnitsLowByteFirst) {
  // Fifteen characters of two bytes each make thirty bytes, beginning 0x54, 0x00 for the T.
  EXPECT_EQ(StrCRC32(L"This is a test!"), 0x29492415u);
  EXPECT_EQ(Orn::StringCRC32(L"This is a test!"), 0x29492415u);
  // The same text as 8-bit bytes is another sum.
  const std::string narrow = "This is a test!";
  const std::vector<std::uint8_t> bytes(narrow.begin(), narrow.end());
  EXPECT_NE(BitwiseCRC32(bytes), 0x29492415u);
  // A character beyond Latin-1 contributes both of its bytes.
  EXPECT_EQ(StrCRC32(L"\u20AC"), BitwiseCRC32({0xAC, 0x20}));
}

TEST(StrCRC32, EmptyTextIsZero) {
  EXPECT_EQ(StrCRC32(L""), 0u);
  EXPECT_EQ(Orn::StringCRC32(L""), 0u);
}

TEST(StreamCRC32, MatchesTheStandardCheckValue) {
  // The CRC-32 of "123456789" that every implementation of this polynomial gives.
  const std::string check = "123456789";
  TReadLogStream stream({check.begin(), check.end()});
  EXPECT_EQ(StreamCRC32(stream), 0xCBF43926u);
}

TEST(StreamCRC32, EmptyStreamIsZeroWithoutReading) {
  TReadLogStream stream({});
  EXPECT_EQ(StreamCRC32(stream), 0u);
  EXPECT_TRUE(stream.ReadResults.empty());
}

TEST(StreamCRC32, UpdateOverAnEmptyStreamKeepsTheRegister) {
  TReadLogStream stream({});
  std::uint32_t crc = 0x12345678;
  UpdateCRC32(stream, crc);
  // The register comes back neither reset nor inverted, which is what allows a sum to be continued
  // over several streams.
  EXPECT_EQ(crc, 0x12345678u);
}

struct StreamSizeCase {
  std::size_t size;
  std::vector<int> reads;
};

void PrintTo(const StreamSizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class StreamCRC32Sizes : public ::testing::TestWithParam<StreamSizeCase> {};

// The buffer is 65,536 bytes, or the stream's size when smaller; reading stops
// at the first short read.
TEST_P(StreamCRC32Sizes, SumsTheWholeStreamInBufferReads) {
  // The size doubles as the seed, so each case has its own repeatable data.
  const auto bytes = RandomBytes(GetParam().size, static_cast<unsigned>(GetParam().size));
  TReadLogStream stream(bytes);
  EXPECT_EQ(StreamCRC32(stream), BitwiseCRC32(bytes));
  EXPECT_EQ(stream.ReadResults, GetParam().reads);
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(bytes.size()));
}

// A read that fills the buffer doesn't show the end, so 100 bytes need a second read that gives 0.
// With 65537 bytes the second read gives 1, which is short, and no third follows. 200003 is three
// full buffers and 3395 bytes.
INSTANTIATE_TEST_SUITE_P(BufferEdges, StreamCRC32Sizes,
                         ::testing::Values(StreamSizeCase{1, {1, 0}}, StreamSizeCase{100, {100, 0}},
                                           StreamSizeCase{65535, {65535, 0}},
                                           StreamSizeCase{65536, {65536, 0}},
                                           StreamSizeCase{65537, {65536, 1}},
                                           StreamSizeCase{200003, {65536, 65536, 65536, 3395}}));

TEST(StreamCRC32, CoversTheWholeStreamWhateverItsPosition) {
  const auto bytes = RandomBytes(1000, 7);
  TReadLogStream stream(bytes);
  // Starting at the end, one byte before it and in the middle, the sum must still take in all 1000
  // bytes.
  for (const std::int64_t position : {std::int64_t{1000}, std::int64_t{999}, std::int64_t{500}}) {
    stream.SetPosition(position);
    EXPECT_EQ(StreamCRC32(stream), BitwiseCRC32(bytes)) << "from position " << position;
  }
}

TEST(StreamCRC32, UpdateContinuesFromTheGivenRegister) {
  const auto first = RandomBytes(3000, 11);
  // More than one buffer of 65,536 bytes, so the register must also carry over between reads
  // within a stream.
  const auto second = RandomBytes(70000, 12);
  TReadLogStream firstStream(first);
  TReadLogStream secondStream(second);
  std::uint32_t crc = 0xFFFFFFFF;
  UpdateCRC32(firstStream, crc);
  UpdateCRC32(secondStream, crc);
  auto both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(~crc, BitwiseCRC32(both));
}

// Each method against the bit-by-bit sum, over lengths around the step sizes
// (8 bytes, 16-byte lanes, 64-byte folds) and at every alignment.
TEST(CRC32Methods, AgreeWithTheBitwiseSumOnRandomData) {
  const auto bytes = RandomBytes(4096 + 16, 2024);
  // ByFolding is called only where carry-less multiplication is available; elsewhere the other two
  // methods are still compared.
  const bool folding = Orn::CRC32Methods::CarrylessMultiplyAvailable();
  for (std::size_t size = 0; size <= 600; ++size) {
    for (std::size_t offset = 0; offset < 16; offset += 5) {
      const std::uint8_t* data = bytes.data() + offset;
      // A different start for each size shows that the incoming register is used. For size 0 the
      // methods must return it unchanged.
      const std::uint32_t start = 0x9E3779B9u * static_cast<std::uint32_t>(size + 1);
      const std::uint32_t expected = BitwiseCRC32(start, data, size);
      ASSERT_EQ(Orn::CRC32Methods::BySlices(start, data, size), expected) << size << " at " << offset;
      ASSERT_EQ(Orn::UpdateCRC32Bytes(start, data, size), expected) << size << " at " << offset;
      if (folding) {
        ASSERT_EQ(Orn::CRC32Methods::ByFolding(start, data, size), expected) << size << " at " << offset;
      }
    }
  }
  const std::uint32_t whole = BitwiseCRC32(0xFFFFFFFF, bytes.data(), bytes.size());
  EXPECT_EQ(Orn::UpdateCRC32Bytes(0xFFFFFFFF, bytes.data(), bytes.size()), whole);
  if (folding) {
    EXPECT_EQ(Orn::CRC32Methods::ByFolding(0xFFFFFFFF, bytes.data(), bytes.size()), whole);
  }
}

// The leading zeros of this wrong result show that the message pads to eight digits.
std::uint32_t WrongStringCRC(Rtl::StringView) { return 0x0000ABCD; }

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
  // Works on a copy, as the shared table must stay intact for the other tests. One flipped bit is
  // enough to change the sum.
  corrupted[37] ^= 0x00010000;
  std::vector<std::uint8_t> tableBytes(sizeof corrupted);
  // The table is summed as its bytes lie in memory, which gives the value the message must name.
  std::memcpy(tableBytes.data(), corrupted.data(), tableBytes.size());
  gStringRoutineCalls = 0;
  try {
    Orn::OrnLXCRC32::SelfTest(corrupted, &CountedStrCRC32);
    // Without this, a self-test that raised nothing would pass unnoticed.
    FAIL() << "no exception";
  } catch (const Rtl::Exception& e) {
    // The class name must be exactly Exception; the catch alone would also accept a derived class.
    EXPECT_STREQ(e.ClassName(), L"Exception");
    EXPECT_EQ(Rtl::WideToUtf8(e.Message()),
              "CRC32 Table CRC32 is " + Hex8(BitwiseCRC32(tableBytes)) + ", expecting $6FCF9E13");
  }
  // No call was counted, so the table check comes first and its error ends the self-test.
  EXPECT_EQ(gStringRoutineCalls, 0);
}

TEST(CRC32SelfTest, WrongStringResultRaisesWithADollarSign) {
  try {
    Orn::OrnLXCRC32::SelfTest(CRC32Table, &WrongStringCRC);
    FAIL() << "no exception";
  } catch (const Rtl::Exception& e) {
    EXPECT_STREQ(e.ClassName(), L"Exception");
    // Here the found value carries a dollar sign, unlike in the table's message.
    EXPECT_EQ(e.Message(), L"CRC32 of test string is $0000ABCD, expecting $29492415");
  }
}

}  // namespace
