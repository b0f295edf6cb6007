/*
 * Writes byte sequences to a temporary file, reads them back through ReadTextFile and compares the
 * decoded string. A byte-order mark in the file outranks the default encoding passed in, and is
 * itself left out of the text. Separate tests cover files held open by others and a missing file.
 */
#include <gtest/gtest.h>

#include "OrnLX/OrnLXClasses.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"

namespace {

using Rtl::String;
using Rtl::TEncoding;

struct TextFileCase {
  const char* name;
  std::string bytes;
  // Applies when the bytes carry no mark; may be null, as for the single byte 41, which reads as
  // A.
  const TEncoding* defaultEncoding;
  String text;
};

// GoogleTest finds this by argument lookup and shows the case name in place of a raw dump.
void PrintTo(const TextFileCase& c, std::ostream* os) { *os << c.name; }

class ReadTextFileCases : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(ReadTextFileCases, DecodesTheWholeFile) {
  OrnTest::TempFolder folder;
  const String path = folder / L"text.txt";
  OrnTest::WriteFileBytes(path, GetParam().bytes);
  // Starts filled, so the empty cases fail unless the old text is replaced.
  String text = L"previous";
  Orn::ReadTextFile(path, GetParam().defaultEncoding, text);
  EXPECT_EQ(Rtl::WideToUtf8(text), Rtl::WideToUtf8(GetParam().text));
}

// FF FE, h, 0, i, 0 needs its length of 6 spelled out, or the string would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTextFileCases,
    ::testing::Values(TextFileCase{"Empty", "", TEncoding::UTF8(), L""},
                      TextFileCase{"BigEndianMarkOnly", "\xFE\xFF", nullptr, L""},
                      TextFileCase{"OneByteAnsi", "\x41", nullptr, L"A"},
                      TextFileCase{"DefaultUtf8KeepsLineBreaks", "a\r\nb\n\xE2\x82\xAC", TEncoding::UTF8(),
                                   L"a\r\nb\n\u20ac"},
                      TextFileCase{"Utf8MarkSkipped", "\xEF\xBB\xBFx", TEncoding::BigEndianUnicode(), L"x"},
                      TextFileCase{"LittleEndianMarkWins",
                                   std::string("\xFF\xFE"
                                               "h\0i\0",
                                               6),
                                   TEncoding::UTF8(), L"hi"},
                      TextFileCase{"MalformedBecomesReplacement", "a\xFF", TEncoding::UTF8(), L"a\uFFFD"}));

TEST(ReadTextFile, OthersMayReadWhileWritersFail) {
  OrnTest::TempFolder folder;
  const String path = folder / L"shared.txt";
  OrnTest::WriteFileBytes(path, "shared");
  Rtl::TFileStream reader(path, Rtl::fmOpenRead | Rtl::fmShareDenyNone);
  String text;
  Orn::ReadTextFile(path, TEncoding::UTF8(), text);
  EXPECT_EQ(text, L"shared");
  // Sharing everything is not enough: the open write access alone makes the next read fail.
  Rtl::TFileStream writer(path, Rtl::fmOpenReadWrite | Rtl::fmShareDenyNone);
  EXPECT_THROW(Orn::ReadTextFile(path, TEncoding::UTF8(), text), Rtl::EFOpenError);
}

TEST(ReadTextFile, MissingFileRaisesOpenError) {
  OrnTest::TempFolder folder;
  String text;
  EXPECT_THROW(Orn::ReadTextFile(folder / L"missing.txt", nullptr, text), Rtl::EFOpenError);
}

}  // namespace
