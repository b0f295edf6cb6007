/*
 * Checks how version texts turn into four 16-bit numbers, and the signed 64-bit key those numbers
 * pack into. The text cases go through StrToLXVersion, which reads loosely: a component it can't
 * read becomes 0, while one such as 65536 or -1 raises ERangeError. The key is tested in both
 * directions, and the ordering cases follow from it, with Major weighing most and Build least. The
 * PrintTo functions let GoogleTest show readable values when a case fails.
 */
#include <gtest/gtest.h>

#include "OrnLX/OrnLXVerUtils.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Orn::LXVersionLess;
using Orn::MakeLXVersion;
using Orn::StrToLXVersion;
using Orn::TLXVersion;

std::string Text(const TLXVersion& v) {
  return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Release) + "." +
         std::to_string(v.Build);
}

}  // namespace

namespace Orn {
// GoogleTest finds PrintTo through the namespace of the argument's type, so this one has to stand
// in Orn beside TLXVersion.
void PrintTo(const TLXVersion& v, std::ostream* os) { *os << Text(v); }
}  // namespace Orn

namespace {

struct VersionTextCase {
  const wchar_t* text;
  TLXVersion expected;
};

void PrintTo(const VersionTextCase& c, std::ostream* os) { *os << '"' << Rtl::WideToUtf8(c.text) << '"'; }

class StrToLXVersionCases : public ::testing::TestWithParam<VersionTextCase> {};

TEST_P(StrToLXVersionCases, ReadsTheFourNumbers) { EXPECT_EQ(StrToLXVersion(GetParam().text), GetParam().expected); }

// An r after a space works like a dot: 2.6 r3 reads as 2.6.3. Spaces around a component are
// ignored, but the "2 3" inside 1.2 3.4 is no number and gives 0, while the 4 after it still
// counts. With a fifth component the fourth becomes 0. 99999999999 doesn't fit 32 bits and gives
// 0, not the range error.
INSTANTIATE_TEST_SUITE_P(
    VersionTexts, StrToLXVersionCases,
    ::testing::Values(VersionTextCase{L"1.7.55", {1, 7, 55, 0}}, VersionTextCase{L"1.2.3.4", {1, 2, 3, 4}},
                      VersionTextCase{L"2.6 r3", {2, 6, 3, 0}}, VersionTextCase{L"2.6.3", {2, 6, 3, 0}},
                      VersionTextCase{L"5.0-rc1", {5, 0, 0, 0}}, VersionTextCase{L"4.0 (Staging)", {4, 0, 0, 0}},
                      VersionTextCase{L"7", {7, 0, 0, 0}}, VersionTextCase{L"", {0, 0, 0, 0}},
                      VersionTextCase{L"n/a", {0, 0, 0, 0}}, VersionTextCase{L"1.2.3.4.5", {1, 2, 3, 0}},
                      VersionTextCase{L" 1.7.2 ", {1, 7, 2, 0}}, VersionTextCase{L"\t8.0\r\n", {8, 0, 0, 0}},
                      VersionTextCase{L"8.0", {8, 0, 0, 0}}, VersionTextCase{L"1 . 2 . 3", {1, 2, 3, 0}},
                      VersionTextCase{L"1.2 3.4", {1, 0, 4, 0}},
                      VersionTextCase{L"65535.65535.65535.65535", {65535, 65535, 65535, 65535}},
                      VersionTextCase{L"99999999999.1", {0, 1, 0, 0}}));

class StrToLXVersionRange : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(StrToLXVersionRange, ComponentOutside16BitsRaisesRangeError) {
  const OrnTest::Raised<Rtl::ERangeError> raised([&] { StrToLXVersion(GetParam()); });
  EXPECT_EQ(raised.Message(), L"Range check error");
}

// The first four cases put the bad number in each of the four places in turn. The last shows that
// a release given after r is checked too.
INSTANTIATE_TEST_SUITE_P(OutOfRange, StrToLXVersionRange,
                         ::testing::Values(L"70000.1", L"1.65536", L"1.2.70000", L"1.2.3.65536", L"65536", L"-1.0",
                                           L"1.2 r70000"));

TEST(LXVersionKey, PacksFieldsSixteenBitsEach) {
  EXPECT_EQ(Orn::LXVersionToInt64(MakeLXVersion(1, 2, 3, 4)), 0x0001000200030004LL);
  EXPECT_EQ(Orn::Int64ToLXVersion(0x0001000200030004LL), MakeLXVersion(1, 2, 3, 4));
  // A Major of 32768 or more sets the sign bit.
  EXPECT_LT(Orn::LXVersionToInt64(MakeLXVersion(0x8000, 0, 0, 0)), 0);
}

TEST(LXVersionKey, RoundTripsEveryField) {
  // Zeros next to 65535s would show a field that spills into its neighbour. With all four at 65535
  // the key is -1.
  for (const TLXVersion& v :
       {MakeLXVersion(0, 0, 0, 0), MakeLXVersion(1, 7, 55, 0), MakeLXVersion(65535, 65535, 65535, 65535),
        MakeLXVersion(32768, 0, 0, 1), MakeLXVersion(0, 65535, 0, 65535)}) {
    EXPECT_EQ(Orn::Int64ToLXVersion(Orn::LXVersionToInt64(v)), v);
  }
}

struct LessCase {
  TLXVersion a;
  TLXVersion b;
  bool less;
};

void PrintTo(const LessCase& c, std::ostream* os) { *os << Text(c.a) << " < " << Text(c.b); }

class LXVersionLessCases : public ::testing::TestWithParam<LessCase> {};

TEST_P(LXVersionLessCases, ComparesKeys) { EXPECT_EQ(LXVersionLess(GetParam().a, GetParam().b), GetParam().less); }

// 1.10 is not less than 1.9, since numbers are compared and not text. Equal versions are not less
// than each other.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LXVersionLessCases,
    ::testing::Values(LessCase{{1, 7, 55, 0}, {1, 8, 0, 0}, true}, LessCase{{1, 10, 0, 0}, {1, 9, 0, 0}, false},
                      LessCase{{1, 7, 2, 0}, {1, 7, 2, 0}, false}, LessCase{{0, 0, 0, 0}, {0, 0, 0, 0}, false},
                      LessCase{{4, 0, 0, 0}, {4, 0, 0, 1}, true}, LessCase{{8, 0, 0, 0}, {5, 0, 0, 0}, false},
                      // Keys are signed: a Major of 32768 counts as less than 0.0.0.0.
                      LessCase{{32768, 0, 0, 0}, {0, 0, 0, 0}, true}));

}  // namespace
