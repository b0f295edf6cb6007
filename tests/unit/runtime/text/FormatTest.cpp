/*
 * Runs Format over two tables through one parameterised test, the first for specifiers and the
 * second for fixed rounding. A row holds a pattern, its arguments and the exact text wanted, and
 * the pattern also names the row when it fails. Pointers and errors have tests of their own: a
 * pointer's text changes from run to run, and an error leaves no text to compare.
 */
#include <gtest/gtest.h>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Rtl::Format;

struct FormatCase {
  const wchar_t* format;
  std::vector<Rtl::FormatArg> args;
  const wchar_t* expected;
};

// gtest finds this overload through the namespace of FormatCase, so a failing row shows its
// pattern instead of the bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.format); }

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, ProducesDelphiText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Format(c.format, c.args), c.expected);
}

// For integers a precision is the least number of digits, with the zeros put after the sign, so -7
// under %.4d gives -0007; for strings it is the greatest length. An index moves the place from
// which later specifiers go on: in "%1:s %0:s %s" the last %s follows index 0 and so takes
// argument 1, which is b again. A star takes the width from the arguments, here 4 for the value 9.
INSTANTIATE_TEST_SUITE_P(
    Specifiers, FormatCases,
    ::testing::Values(FormatCase{L"%s and %d", {L"text", 42}, L"text and 42"}, FormatCase{L"%d", {-17}, L"-17"},
                      FormatCase{L"%u", {4294967295u}, L"4294967295"}, FormatCase{L"%u", {-1}, L"4294967295"},
                      FormatCase{L"%x", {255}, L"FF"}, FormatCase{L"%x", {-1}, L"FFFFFFFF"},
                      FormatCase{L"%.8X", {0x2A}, L"0000002A"}, FormatCase{L"%.4d", {7}, L"0007"},
                      FormatCase{L"%.4d", {-7}, L"-0007"}, FormatCase{L"%.3d", {12345}, L"12345"},
                      FormatCase{L"100%%", {}, L"100%"}, FormatCase{L"%5d|%-5d|", {1, 2}, L"    1|2    |"},
                      FormatCase{L"%.3s", {L"abcdef"}, L"abc"},
                      FormatCase{L"OLE Exception Code: 0x%0:.8x (%0:d)",
                                 {static_cast<std::int32_t>(0x80004005)},
                                 L"OLE Exception Code: 0x80004005 (-2147467259)"},
                      FormatCase{L"%1:s %0:s %s", {L"a", L"b"}, L"b a b"}, FormatCase{L"%*d", {4, 9}, L"   9"},
                      FormatCase{L"%d", {static_cast<std::int64_t>(-9000000000LL)}, L"-9000000000"},
                      FormatCase{L"%x", {static_cast<std::uint64_t>(0x123456789ABULL)}, L"123456789AB"}));

// Fixed notation rounds the decimal digits of the value half away from zero,
// as the class library does; a value just below a half (2.675 is stored as
// 2.67499...) rounds down.
INSTANTIATE_TEST_SUITE_P(
    FixedRounding, FormatCases,
    ::testing::Values(FormatCase{L"%.0f", {0.5}, L"1"}, FormatCase{L"%.0f", {1.5}, L"2"},
                      FormatCase{L"%.0f", {2.5}, L"3"}, FormatCase{L"%.0f", {-2.5}, L"-3"},
                      FormatCase{L"%.0f", {0.4}, L"0"}, FormatCase{L"%.2f", {0.125}, L"0.13"},
                      FormatCase{L"%.2f", {-0.125}, L"-0.13"}, FormatCase{L"%.1f", {0.25}, L"0.3"},
                      FormatCase{L"%.2f", {2.675}, L"2.67"}, FormatCase{L"%f", {1.005}, L"1.00"},
                      FormatCase{L"%.3f", {9.9996}, L"10.000"}, FormatCase{L"%.1f", {99.95}, L"100.0"},
                      FormatCase{L"%f", {1234.5}, L"1234.50"},
                      FormatCase{L"%.0f", {1e15 + 0.5}, L"1000000000000001"},
                      FormatCase{L"%6.1f|", {-0.05}, L"  -0.1|"}));

// The address is not known beforehand, so the text is checked by its length, two hexadecimal
// digits for each byte of a pointer, and by reading it back.
TEST(FormatPointer, UsesTheFullPointerWidth) {
  int object = 0;
  const Rtl::String text = Format(L"%p", {static_cast<const void*>(&object)});
  EXPECT_EQ(text.size(), sizeof(void*) * 2);
  EXPECT_EQ(std::wcstoull(text.c_str(), nullptr, 16), reinterpret_cast<std::uintptr_t>(&object));
}

TEST(FormatErrors, RaiseConvertErrorNamingTheFormat) {
  EXPECT_EQ(OrnTest::RaisedMessage<Rtl::EConvertError>([] { Format(L"%d", {L"text"}); }),
            L"Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(OrnTest::RaisedMessage<Rtl::EConvertError>([] { Format(L"%s %s", {L"one"}); }),
            L"No argument for format '%s %s'");
  // An unknown letter and a percent sign with nothing after it raise the same type; their messages
  // are left open.
  EXPECT_THROW(Format(L"%q", {1}), Rtl::EConvertError);
  EXPECT_THROW(Format(L"abc%", {}), Rtl::EConvertError);
}

}  // namespace
