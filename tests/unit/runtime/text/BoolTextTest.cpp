// The runtime's truth words: the texts BoolToStr writes and the ones
// StrToBool reads, from the process's word lists.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/BoolText.h"
#include "support/TestRaised.h"
#include "support/TestTruthWords.h"

namespace {

using Rtl::String;

struct BoolTextCase {
  const wchar_t* text;
  bool value;
};

class StrToBoolWords : public ::testing::TestWithParam<BoolTextCase> {};

TEST_P(StrToBoolWords, ReadsTheWordsInAnyCaseAndNumbers) {
  EXPECT_EQ(Rtl::StrToBool(GetParam().text), GetParam().value);
}

// A number is true unless it is zero, whatever its sign or fraction, so -1 and 2.5 are both true.
// The words are those of the process's lists as this test finds them.
INSTANTIATE_TEST_SUITE_P(Texts, StrToBoolWords,
                         ::testing::Values(BoolTextCase{L"True", true}, BoolTextCase{L"yes", true},
                                           BoolTextCase{L"YES", true}, BoolTextCase{L"false", false},
                                           BoolTextCase{L"No", false}, BoolTextCase{L"-1", true},
                                           BoolTextCase{L"0", false}, BoolTextCase{L"2.5", true}));

TEST(StrToBoolErrors, NameTheText) {
  // 1x starts with a number but is not one as a whole, so reading must not stop at the first
  // character that does not fit.
  for (const wchar_t* text : {L"maybe", L"", L"1x"}) {
    const OrnTest::Raised<Rtl::EConvertError> raised([&] { Rtl::StrToBool(text); });
    EXPECT_EQ(raised.Message(), String(L"'") + text + L"' is not a valid boolean value");
  }
}

TEST(StrToBoolErrors, EmptyViewIsNoBooleanValue) {
  // Starts as true, so that a false written by the failing call would show.
  bool value = true;
  EXPECT_FALSE(Rtl::TryStrToBool(Rtl::StringView(), value));
  EXPECT_TRUE(value) << "left as it was";
  const OrnTest::Raised<Rtl::EConvertError> raised([&] { Rtl::StrToBool(Rtl::StringView()); });
  EXPECT_EQ(raised.Message(), L"'' is not a valid boolean value");
}

TEST(BoolTextWords, BoolToStrWritesTheFirstWordOfEachList) {
  // The lists belong to the process, so the words set here must not outlive the test:
  // StrToBoolWords needs True, Yes, False and No.
  const OrnTest::ScopedTruthWords saved;
  // Yes stands second and so is not written, which shows that the order of the list counts, not
  // just its content.
  Rtl::SetTrueBoolStrs({L"Ja", L"Yes"});
  Rtl::SetFalseBoolStrs({L"Nein", L"No"});
  EXPECT_EQ(Rtl::BoolToStr(true, /*useBoolStrs=*/true), L"Ja");
  EXPECT_EQ(Rtl::BoolToStr(false, /*useBoolStrs=*/true), L"Nein");
  // Without the words, the numbers, whatever the lists hold.
  EXPECT_EQ(Rtl::BoolToStr(true), L"-1");
  EXPECT_EQ(Rtl::BoolToStr(false), L"0");
}

TEST(BoolTextWords, StrToBoolReadsTheListsAsTheyAreNow) {
  const OrnTest::ScopedTruthWords saved;
  Rtl::SetTrueBoolStrs({L"Ja"});
  Rtl::SetFalseBoolStrs({L"Nein"});
  // The words set a moment ago are read in another case than they were given in, so the comparison
  // ignores case for new words too.
  EXPECT_TRUE(Rtl::StrToBool(L"JA"));
  EXPECT_FALSE(Rtl::StrToBool(L"nein"));
  // A word taken off the lists is no boolean value any more; numbers still are.
  bool value = false;
  // Yes is refused because the list now holds Ja alone. The value starts as false, so the true
  // checked at the end can come just from the 7.
  EXPECT_FALSE(Rtl::TryStrToBool(L"Yes", value));
  EXPECT_TRUE(Rtl::TryStrToBool(L"7", value));
  EXPECT_TRUE(value);
}

}  // namespace
