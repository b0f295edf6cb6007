/*
 * Runs StrToIntDef over a table of texts with -99 as the default. No convertible text in the table
 * has the value -99, so that result always means the text was refused.
 */
#include <gtest/gtest.h>

#include "runtime/text/StrToInt.h"
#include "runtime/text/TextConvert.h"

namespace {

struct IntCase {
  const wchar_t* text;
  int expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << Rtl::WideToUtf8(c.text) << '"'; }

class StrToIntDefCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntDefCases, ConvertsOrGivesDefault) {
  EXPECT_EQ(Rtl::StrToIntDef(GetParam().text, -99), GetParam().expected);
}

// Decimal texts must fit the signed 32-bit range, but hexadecimal ones may fill all 32 bits:
// $FFFFFFFF becomes -1, while $100000000 needs a 33rd bit and gives the default. The lowest int is
// written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntDefCases,
                         ::testing::Values(IntCase{L"0", 0}, IntCase{L"42", 42}, IntCase{L"  42", 42},
                                           IntCase{L"+7", 7}, IntCase{L"-7", -7}, IntCase{L"2147483647", 2147483647},
                                           IntCase{L"-2147483648", -2147483647 - 1}, IntCase{L"$1F", 31},
                                           IntCase{L"0x10", 16}, IntCase{L"X10", 16}, IntCase{L"$FFFFFFFF", -1},
                                           // Not integers: the default.
                                           IntCase{L"", -99}, IntCase{L" ", -99}, IntCase{L"42 ", -99},
                                           IntCase{L"4 2", -99}, IntCase{L"abc", -99}, IntCase{L"0-rc1", -99},
                                           IntCase{L"2147483648", -99}, IntCase{L"-2147483649", -99},
                                           IntCase{L"$100000000", -99}, IntCase{L"-", -99}, IntCase{L"$", -99},
                                           IntCase{L"\t5", -99}));

}  // namespace
