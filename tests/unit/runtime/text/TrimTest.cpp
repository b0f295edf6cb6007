// Trimming: blanks and control characters, every character up to the space,
// go from the ends; everything else stays, inside and outside.
#include <gtest/gtest.h>

#include <string_view>

#include "runtime/Types.h"
#include "runtime/text/Trim.h"

namespace {

using namespace std::string_view_literals;

// The views own nothing; the literals they are made from live as long as the program, so the table
// may be copied freely.
struct TrimCase {
  const char* name;
  Rtl::StringView text;
  Rtl::StringView both;
  Rtl::StringView left;
  Rtl::StringView right;
};

// Failure output shows the case by its name, as the texts themselves hold control characters.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimCases : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimCases, RemoveWhatIsUpToTheSpaceFromTheirEnds) {
  const TrimCase& c = GetParam();
  EXPECT_EQ(Rtl::Trim(c.text), c.both);
  EXPECT_EQ(Rtl::TrimLeft(c.text), c.left);
  EXPECT_EQ(Rtl::TrimRight(c.text), c.right);
}

// The sv suffix takes the length from the literal: L"\0a\0"sv has three characters, while a view
// made from the bare pointer would end at the first NUL and be empty. The literals with \x7F are
// split because a hexadecimal escape takes in every hexadecimal digit after it, so in one piece
// \x7Fa would be the single character 0x7FA.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimCases,
    ::testing::Values(TrimCase{"Spaces", L"  a b  "sv, L"a b"sv, L"a b  "sv, L"  a b"sv},
                      TrimCase{"ControlCharacters", L"\t\r\na\x1F"sv, L"a"sv, L"a\x1F"sv, L"\t\r\na"sv},
                      TrimCase{"NulIsAControlCharacter", L"\0a\0"sv, L"a"sv, L"a\0"sv, L"\0a"sv},
                      TrimCase{"NothingToTrim", L"a"sv, L"a"sv, L"a"sv, L"a"sv},
                      TrimCase{"OnlyBlanks", L" \t "sv, L""sv, L""sv, L""sv},
                      TrimCase{"Empty", L""sv, L""sv, L""sv, L""sv},
                      // Above the space nothing counts as blank, not even the no-break space.
                      TrimCase{"NoBreakSpaceStays", L"\u00A0a\u00A0"sv, L"\u00A0a\u00A0"sv, L"\u00A0a\u00A0"sv,
                               L"\u00A0a\u00A0"sv},
                      TrimCase{"DeleteCharacterStays",
                               L"\x7F"
                               L"a "sv,
                               L"\x7F"
                               L"a"sv,
                               L"\x7F"
                               L"a "sv,
                               L"\x7F"
                               L"a"sv}));

}  // namespace
