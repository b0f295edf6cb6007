// The CRC-32 of tables, texts and streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrnLX/OrnLXCRC32/Checksums.h"
#include "runtime/streams/Stream.h"
#include "support/TestCRC32.h"

namespace {

using Orn::StrCRC32;
using Orn::StreamCRC32;
using Orn::UpdateCRC32;
using OrnTest::BitwiseCRC32;
using OrnTest::RandomBytes;

// A memory stream that records how many bytes each read gave.
class TReadLogStream : public Rtl::TMemoryStream {
 public:
  // Writing leaves the position at the end, so the sums below also depend on StreamCRC32 going
  // back to the start.
  explicit TReadLogStream(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
  }
  int Read(void* buffer, int count) override {
    const int got = TMemoryStream::Read(buffer, count);
    // Reads that give 0 are logged too, which is how a test sees the extra read at the end of a
    // stream.
    ReadResults.push_back(got);
    return got;
  }
  std::vector<int> ReadResults;
};

TEST(CRC32Table, TableCRC32GivesTheSelfTestValue) {
  std::uint32_t crc = 0xFFFFFFFF;
  Orn::TableCRC32(crc);
  // TableCRC32 leaves the register uninverted, so the final inversion is done here.
  EXPECT_EQ(~crc, 0x6FCF9E13u);
}

TEST(StrCRC32, SumsTheCodeUnitsLowByteFirst) {
  // Each UTF-16 unit adds two bytes: "T" goes in as 54 00, and the 15 characters make 30 bytes.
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
  // With no bytes fed, the starting register FFFFFFFF is simply inverted to 0.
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
  // Not even a read that gives 0 is allowed here, unlike the closing read after a stream of 1
  // byte.
  EXPECT_TRUE(stream.ReadResults.empty());
}

TEST(StreamCRC32, UpdateOverAnEmptyStreamKeepsTheRegister) {
  TReadLogStream stream({});
  std::uint32_t crc = 0x12345678;
  UpdateCRC32(stream, crc);
  // UpdateCRC32 neither presets nor inverts the caller's register, which is what makes chaining
  // possible.
  EXPECT_EQ(crc, 0x12345678u);
}

// One stream length and the result of each read expected for it, in order.
struct StreamSizeCase {
  std::size_t size;
  std::vector<int> reads;
};

// GoogleTest finds this by argument-dependent lookup and shows the size as the parameter in its
// output.
void PrintTo(const StreamSizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class StreamCRC32Sizes : public ::testing::TestWithParam<StreamSizeCase> {};

// The buffer is 65,536 bytes, or the stream's size when smaller; reading stops
// at the first short read.
TEST_P(StreamCRC32Sizes, SumsTheWholeStreamInBufferReads) {
  const auto bytes = RandomBytes(GetParam().size, static_cast<unsigned>(GetParam().size));
  TReadLogStream stream(bytes);
  EXPECT_EQ(StreamCRC32(stream), BitwiseCRC32(bytes));
  EXPECT_EQ(stream.ReadResults, GetParam().reads);
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(bytes.size()));
}

// With 100 bytes the buffer is 100 too, so the first read fills it and only a second one, giving
// 0, ends the loop. With 65537 the second read gives 1, already short, so no third follows. 200003
// is 3 * 65536 + 3395, again ending on a short read.
INSTANTIATE_TEST_SUITE_P(BufferEdges, StreamCRC32Sizes,
                         ::testing::Values(StreamSizeCase{1, {1, 0}}, StreamSizeCase{100, {100, 0}},
                                           StreamSizeCase{65535, {65535, 0}}, StreamSizeCase{65536, {65536, 0}},
                                           StreamSizeCase{65537, {65536, 1}},
                                           StreamSizeCase{200003, {65536, 65536, 65536, 3395}}));

TEST(StreamCRC32, CoversTheWholeStreamWhateverItsPosition) {
  const auto bytes = RandomBytes(1000, 7);
  TReadLogStream stream(bytes);
  for (const std::int64_t position : {std::int64_t{1000}, std::int64_t{999}, std::int64_t{500}}) {
    // Set anew on each pass, because the previous sum left the stream at its end.
    stream.SetPosition(position);
    EXPECT_EQ(StreamCRC32(stream), BitwiseCRC32(bytes)) << "from position " << position;
  }
}

TEST(StreamCRC32, UpdateContinuesFromTheGivenRegister) {
  const auto first = RandomBytes(3000, 11);
  const auto second = RandomBytes(70000, 12);
  TReadLogStream firstStream(first);
  TReadLogStream secondStream(second);
  std::uint32_t crc = 0xFFFFFFFF;
  // The raw register passes from one stream to the next and is inverted once, after both;
  // inverting in between would break the match with the sum over the 73000 joined bytes.
  UpdateCRC32(firstStream, crc);
  UpdateCRC32(secondStream, crc);
  auto both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(~crc, BitwiseCRC32(both));
}

}  // namespace
