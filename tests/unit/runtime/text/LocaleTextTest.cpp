// Text compared and case-mapped as the system's locale does it: letters
// beyond ASCII included, and ordered as a reader would order them.
#include <gtest/gtest.h>

#include <string_view>

#include "runtime/Types.h"
#include "runtime/text/LocaleText.h"

namespace {

using namespace std::string_view_literals;

TEST(RuntimeLocaleText, CompareTextIgnoresCaseOfEveryLetter) {
  EXPECT_EQ(Rtl::CompareTextLocale(L"\u00e4pfel", L"\u00c4PFEL"), 0);
  // An empty view may have no characters behind it at all.
  EXPECT_EQ(Rtl::CompareTextLocale(Rtl::StringView(), L""), 0);
  // As a reader orders them, not by code: "a" before "B".
  EXPECT_LT(Rtl::CompareTextLocale(L"a", L"B"), 0);
  EXPECT_GT(Rtl::CompareTextLocale(L"B", L"a"), 0);
}

TEST(RuntimeLocaleText, CompareStrTellsTheCasesApart) {
  EXPECT_NE(Rtl::CompareStrLocale(L"\u00e4pfel", L"\u00c4PFEL"), 0);
  EXPECT_EQ(Rtl::CompareStrLocale(L"\u00e4pfel", L"\u00e4pfel"), 0);
  EXPECT_LT(Rtl::CompareStrLocale(L"abc", L"abd"), 0);
  EXPECT_LT(Rtl::CompareStrLocale(L"a", L"B"), 0);
}

// Only the view's characters count, not what lies beyond it.
TEST(RuntimeLocaleText, ComparesTheViewsOnly) {
  const std::wstring_view longer = L"abcdef"sv;
  EXPECT_EQ(Rtl::CompareTextLocale(longer.substr(0, 3), L"ABC"), 0);
  EXPECT_LT(Rtl::CompareStrLocale(longer.substr(0, 3), longer), 0);
}

TEST(RuntimeLocaleText, MapsTheCaseOfLettersBeyondAscii) {
  EXPECT_EQ(Rtl::UpperCaseLocale(L"gr\u00fcn \u00e9t\u00e9, 42"), L"GR\u00dcN \u00c9T\u00c9, 42");
  EXPECT_EQ(Rtl::LowerCaseLocale(L"GR\u00dcN \u00c9T\u00c9, 42"), L"gr\u00fcn \u00e9t\u00e9, 42");
  EXPECT_EQ(Rtl::UpperCaseLocale(L""), L"");
  EXPECT_EQ(Rtl::LowerCaseLocale(L"abc\0DEF"sv), L"abc\0def"sv);
}

}  // namespace
