/*
 * Checks the conversion between UTF-16 text and bytes, both for the shared standard encodings and
 * for objects made from a code page. Besides whole conversions and their counts, it covers
 * malformed input, the preamble that tells a buffer's encoding, and DecodeSplitPoint, which says
 * how many of the first count bytes can be decoded before the rest is known. The split tests
 * decode the bytes before and after that point separately and compare the joined text with that of
 * the whole. Random rounds use fixed seeds, so a failure comes back in the next run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Rtl::Bytes;
using Rtl::String;
using Rtl::TEncoding;

// Takes int so that cases can list bytes as plain numbers without a narrowing error. Zero bytes
// must be given in this form.
Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// Takes the characters as bytes, one for one. A literal ends at its first zero byte here, because
// the view measures it like a C string.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct StandardCase {
  const char* name;
  // The accessor is kept, not its result, so that a test can call it twice and see that both calls
  // answer the same object.
  const TEncoding* (*get)();
  UINT codePage;
  Bytes preamble;
};

void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class StandardEncodings : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardEncodings, HaveTheirCodePageAndPreamble) {
  const StandardCase& c = GetParam();
  const TEncoding* encoding = c.get();
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(encoding, c.get()) << "one shared object";
  EXPECT_EQ(encoding->CodePage(), c.codePage);
  // Copied into Bytes so that the two can be compared as a whole. UTF-7 and the ANSI code page are
  // expected to have an empty preamble.
  EXPECT_EQ(Bytes(encoding->Preamble().begin(), encoding->Preamble().end()), c.preamble);
  EXPECT_TRUE(TEncoding::IsStandardEncoding(encoding));
}

TEST_P(StandardEncodings, RoundTripTextWithSupplementaryCharacters) {
  const TEncoding* encoding = GetParam().get();
  // The accented letters exist in code page 1252 but not in every ANSI code page, where the round
  // trip could lose them through no fault of the class.
  if (encoding == TEncoding::Default() && ::GetACP() != 1252) GTEST_SKIP() << "ANSI code page is not 1252";
  const String text = encoding == TEncoding::Default() ? String(L"Caf\u00e9 \u00fc\r\n")
                                                       : String(L"Caf\u00e9 \u20ac \U0001F600 \u65e5\u672c\r\n");
  const Bytes bytes = encoding->GetBytes(text);
  EXPECT_EQ(encoding->GetByteCount(text), bytes.size());
  EXPECT_EQ(encoding->GetString(bytes), text);
  // Characters are counted in UTF-16 units, as size() does: U+1F600 is one character but counts as
  // two.
  EXPECT_EQ(encoding->GetCharCount(bytes.data(), bytes.size()), text.size());
}

INSTANTIATE_TEST_SUITE_P(All, StandardEncodings,
                         ::testing::Values(StandardCase{"UTF8", &TEncoding::UTF8, 65001, B({0xEF, 0xBB, 0xBF})},
                                           StandardCase{"Unicode", &TEncoding::Unicode, 1200, B({0xFF, 0xFE})},
                                           StandardCase{"BigEndianUnicode", &TEncoding::BigEndianUnicode, 1201,
                                                        B({0xFE, 0xFF})},
                                           StandardCase{"UTF7", &TEncoding::UTF7, 65000, {}},
                                           StandardCase{"Default", &TEncoding::Default, ::GetACP(), {}}));

// The euro sign, U+20AC, shows the order: AC 20 with the low byte first, 20 AC with the high byte
// first, and the three bytes E2 82 AC in UTF-8.
TEST(EncodingBytes, Utf16ByteOrders) {
  EXPECT_EQ(TEncoding::Unicode()->GetBytes(L"A\u20ac"), B({0x41, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(L"A\u20ac"), B({0x00, 0x41, 0x20, 0xAC}));
  EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(B({0x00, 0x41, 0x20, 0xAC})), L"A\u20ac");
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(L"A\u20ac"), B("A\xE2\x82\xAC"));
}

TEST(EncodingDecoding, MalformedUtf8BecomesReplacementCharacters) {
  // The literal is split because B is a hex digit: written together, \xFFB would be read as one
  // escape.
  EXPECT_EQ(TEncoding::UTF8()->GetString(B("A\xFF"
                                           "B")),
            L"A\uFFFDB");
  // Just the start is compared, so the test does not depend on how many replacement characters the
  // two bytes of an unfinished character turn into.
  const String truncated = TEncoding::UTF8()->GetString(B("A\xE2\x82"));
  EXPECT_EQ(truncated.substr(0, 2), L"A\uFFFD");
}

TEST(EncodingDecoding, OddTrailingUtf16ByteDecodesToNothing) {
  EXPECT_EQ(TEncoding::Unicode()->GetString(B({0x41, 0x00, 0x42})), L"A");
  EXPECT_EQ(TEncoding::Unicode()->GetString(B({0x41})), L"");
  EXPECT_EQ(TEncoding::Unicode()->DecodeSplitPoint(B({0x41}).data(), 1), 0u);
  // The split point goes back to the last whole unit: of three bytes two can be decoded, and a
  // single byte has to wait.
  EXPECT_EQ(TEncoding::Unicode()->DecodeSplitPoint(B({0x41, 0x00, 0x42}).data(), 3), 2u);
}

TEST(EncodingDecoding, ConversionThatProducesNothingRaisesTheOSError) {
  // No system knows code page 5; the conversion fails and produces nothing.
  const std::unique_ptr<TEncoding> unknown = TEncoding::GetEncoding(5);
  const OrnTest::Raised<Rtl::EOSError> raised([&] { unknown->GetString(B("abc")); });
  EXPECT_NE(raised.ErrorCode(), 0u);
  // rfind from position 0 can match at the very start alone, so this tests the beginning of the
  // message and leaves the code and system text behind it open.
  EXPECT_EQ(raised.Message().rfind(L"System Error.  Code: ", 0), 0u) << Rtl::WideToUtf8(raised.Message());
  // No bytes give an empty text without an error, even for a code page that cannot be converted;
  // an empty result alone is therefore no failure.
  EXPECT_EQ(unknown->GetString(Bytes()), L"");
}

TEST(EncodingDecoding, DefaultDecodesEveryByteOfTheAnsiCodePage) {
  const Bytes bytes = B("\x41\x80\xE9\x7F");
  // The system's own conversion gives the expected text, so the test holds for any ANSI code page.
  EXPECT_EQ(TEncoding::Default()->GetString(bytes), Rtl::CodePageToWide(::GetACP(), "\x41\x80\xE9\x7F"));
}

TEST(EncodingByteCount, Utf8CountMatchesTheSystemConversion) {
  // The single surrogates are built from numbers, since a literal may not name them. Windows
  // writes U+FFFD for each, three bytes in UTF-8, so D800 followed by x must count as four.
  const String texts[] = {L"",
                          L"plain",
                          L"\u00e9\u20ac\U0001F600",
                          String(1, wchar_t(0xD800)) + L"x",
                          String(1, wchar_t(0xDC00)),
                          String(1, wchar_t(0xD83D)),
                          L"\uFFFD\uFEFF"};
  for (const String& text : texts)
    EXPECT_EQ(TEncoding::UTF8()->GetByteCount(text), Rtl::WideToCodePage(CP_UTF8, text).size())
        << Rtl::WideToUtf8(text);
}

// The reader decodes again only the bytes from the split point on when a
// block ends inside a character; for well-formed text that must give the
// text of the whole, wherever the bytes are cut.
TEST(EncodingSplitPoint, DecodingInTwoPartsGivesTheTextOfTheWhole) {
  // The characters take one, two, three and four bytes in UTF-8, so cuts fall at every depth of a
  // character. U+FFFD is genuine text here, though decoders also write it for broken bytes.
  const String characters[] = {L"A", L"\r", L"\u00e9", L"\u20ac", L"\U0001F600", L"\uFFFD"};
  std::mt19937 random(20240601);
  for (const TEncoding* encoding : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
    for (int round = 0; round < 2000; ++round) {
      String text;
      for (int n = random() % 6; n > 0; --n) text += characters[random() % std::size(characters)];
      const Bytes bytes = encoding->GetBytes(text);
      // Any cut from 0 up to the full length can come up. The + 1 also keeps the remainder from
      // dividing by zero when the text is empty.
      const std::size_t count = random() % (bytes.size() + 1);
      const std::size_t split = encoding->DecodeSplitPoint(bytes.data(), count);
      ASSERT_LE(split, count);
      const String parts =
          encoding->GetString(bytes.data(), split) + encoding->GetString(bytes.data() + split, bytes.size() - split);
      ASSERT_EQ(parts, text) << "code page " << encoding->CodePage() << ", split " << split << " of " << count;
    }
  }
}

// The cut holds for any bytes, malformed ones included: the system's
// decoding of the bytes before it, followed by its decoding of the bytes from
// it on, equals its decoding of all, whatever the bytes after the cut are.
TEST(EncodingSplitPoint, CutHoldsForMalformedBytes) {
  // With few distinct bytes, short random runs often come close to valid sequences, which is where
  // a wrong cut would show.
  const std::uint8_t alphabet[] = {0x41, 0x0A, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF};
  std::mt19937 random(99);
  const TEncoding* utf8 = TEncoding::UTF8();
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes(1 + random() % 9);
    for (auto& b : bytes) b = alphabet[random() % std::size(alphabet)];
    const std::size_t count = random() % (bytes.size() + 1);
    const std::size_t cut = utf8->DecodeSplitPoint(bytes.data(), count);
    // Malformed bytes cannot be shown as text, so a failure lists them in hex.
    std::string hex;
    for (auto b : bytes) hex += Rtl::WideToUtf8(Rtl::IntToHex(b, 2)) + " ";
    ASSERT_LE(cut, count) << hex;
    // There is no original text to compare with, so the decoding of all the bytes at once is the
    // measure, replacement characters included.
    ASSERT_EQ(utf8->GetString(bytes.data(), cut) + utf8->GetString(bytes.data() + cut, bytes.size() - cut),
              utf8->GetString(bytes))
        << hex << "cut at " << cut << " of " << count;
  }
  // A complete last character is no reason to wait; a partial one is.
  EXPECT_EQ(utf8->DecodeSplitPoint("a\xF0\x9F\x98\x80", 5), 5u);
  // Three of the character's four bytes are there, so the cut goes back to its first byte, at 1;
  // with nothing before it, as in the next check, nothing can be decoded yet.
  EXPECT_EQ(utf8->DecodeSplitPoint("a\xF0\x9F\x98", 4), 1u);
  EXPECT_EQ(utf8->DecodeSplitPoint("\xF0\x9F\x98", 3), 0u);
}

// UTF-7 is cut only outside its base64 runs.
TEST(EncodingSplitPoint, Utf7CutsOutsideRuns) {
  struct Case {
    const char* bytes;
    std::size_t cut;
  };
  // A run opened by + and still open is left out from its +, so a+AOk is cut at 1. A minus closes
  // the run and belongs to it, giving 6, and a dot ends it too, giving 7. The pair +- is a
  // complete plus sign, so x+-+ is cut at 3, before the last plus.
  for (const Case& c : {Case{"ab", 2}, Case{"a+AOk", 1}, Case{"a+AOk-", 6}, Case{"a+AOk.b", 7}, Case{"a+", 1},
                        Case{"+-", 2}, Case{"x+-+", 3}, Case{"+AOkA", 0}}) {
    EXPECT_EQ(TEncoding::UTF7()->DecodeSplitPoint(c.bytes, std::strlen(c.bytes)), c.cut) << c.bytes;
  }
}

// A double-byte code page is cut between characters, never after a lead byte.
TEST(EncodingSplitPoint, DoubleByteCodePageCutsBetweenCharacters) {
  const std::unique_ptr<TEncoding> shiftJis = TEncoding::GetEncoding(932);
  const String text = L"a\u65e5\u672cb\u8a9e";
  const Bytes bytes = shiftJis->GetBytes(text);
  // Two letters of one byte and three characters of two bytes. If this fails, the cuts below would
  // not fall where they are meant to.
  ASSERT_EQ(bytes.size(), 8u);
  for (std::size_t count = 0; count <= bytes.size(); ++count) {
    const std::size_t cut = shiftJis->DecodeSplitPoint(bytes.data(), count);
    // At most the last byte is held back. At count 2 the cut is 1, as the second byte only begins
    // a character; at count 3 that character is complete and the cut is 3.
    EXPECT_TRUE(cut == count || cut + 1 == count) << count;
    EXPECT_EQ(shiftJis->GetString(bytes.data(), cut) + shiftJis->GetString(bytes.data() + cut, bytes.size() - cut),
              text)
        << count;
  }
}

struct BufferCase {
  const char* name;
  Bytes bytes;
  // Null asks for the encoding to be found from the preamble. A given encoding stays, and just its
  // own preamble is looked for.
  const TEncoding* given;
  const TEncoding* expected;
  std::size_t preambleLength;
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

class BufferEncoding : public ::testing::TestWithParam<BufferCase> {};

TEST_P(BufferEncoding, FindsThePreamble) {
  const BufferCase& c = GetParam();
  // A local copy, because the call writes the encoding it found into this variable; the case
  // itself must stay as it is.
  const TEncoding* encoding = c.given;
  EXPECT_EQ(TEncoding::GetBufferEncoding(c.bytes, encoding, TEncoding::Default()), c.preambleLength);
  EXPECT_EQ(encoding, c.expected);
}

// A UTF-16 mark does not change a given UTF-8 and counts as no preamble, so its length is 0. UTF-7
// has no preamble of its own and therefore leaves the UTF-8 mark in the text, also with length 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferEncoding,
    ::testing::Values(
        BufferCase{"Utf8Mark", B("\xEF\xBB\xBFx"), nullptr, TEncoding::UTF8(), 3},
        BufferCase{"LittleEndianMark", B({0xFF, 0xFE, 0x41, 0}), nullptr, TEncoding::Unicode(), 2},
        BufferCase{"BigEndianMark", B({0xFE, 0xFF, 0, 0x41}), nullptr, TEncoding::BigEndianUnicode(), 2},
        BufferCase{"NoMarkTakesDefault", B("plain"), nullptr, TEncoding::Default(), 0},
        BufferCase{"EmptyTakesDefault", Bytes(), nullptr, TEncoding::Default(), 0},
        BufferCase{"GivenEncodingOwnMark", B("\xEF\xBB\xBFx"), TEncoding::UTF8(), TEncoding::UTF8(), 3},
        BufferCase{"GivenEncodingIgnoresOtherMarks", B({0xFF, 0xFE, 0x41, 0}), TEncoding::UTF8(), TEncoding::UTF8(),
                   0},
        BufferCase{"GivenWithoutPreamble", B("\xEF\xBB\xBFx"), TEncoding::UTF7(), TEncoding::UTF7(), 0}));

TEST(EncodingCopies, GetEncodingAndCloneAreNotStandard) {
  const std::unique_ptr<TEncoding> utf8 = TEncoding::GetEncoding(65001);
  // Being standard is a matter of the object, not of the code page: this one has code page 65001
  // and the three-byte preamble too, yet it is owned by the caller, while the shared objects are
  // not.
  EXPECT_FALSE(TEncoding::IsStandardEncoding(utf8.get()));
  EXPECT_FALSE(TEncoding::IsStandardEncoding(nullptr));
  EXPECT_EQ(utf8->CodePage(), 65001u);
  EXPECT_EQ(utf8->Preamble().size(), 3u);
  const std::unique_ptr<TEncoding> copy = TEncoding::BigEndianUnicode()->Clone();
  EXPECT_EQ(copy->CodePage(), 1201u);
  // The copy must decode like its source: 00 41 is A just with the high byte first.
  EXPECT_EQ(copy->GetString(B({0, 0x41})), L"A");
}

}  // namespace
