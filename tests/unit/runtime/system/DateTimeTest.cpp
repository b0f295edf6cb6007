// Date and time texts in the class library's notation.
#include <gtest/gtest.h>

#include "runtime/system/DateTime.h"
#include "runtime/text/FormatSettings.h"
#include "runtime/text/TextConvert.h"

namespace {

using Rtl::String;

// Tuesday 2025-05-02 14:23:05.007 (the weekday is not looked at).
constexpr SYSTEMTIME kAfternoon{2025, 5, 2, 2, 14, 23, 5, 7};

// {D}, {T} and {PM} stand for the locale's date and time separators and its
// afternoon word.
String WithLocale(String text) {
  const Rtl::TFormatSettings& settings = Rtl::FormatSettings();
  // The search goes on behind the text just put in, so a value that held its own mark would not be
  // replaced for ever. With : as the time separator, 14{T}23 becomes 14:23.
  for (auto [mark, value] : {std::pair<String, String>{L"{D}", String(1, settings.DateSeparator)},
                             {L"{T}", String(1, settings.TimeSeparator)},
                             {L"{PM}", settings.TimePMString}})
    for (std::size_t at = text.find(mark); at != String::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  return text;
}

struct PatternCase {
  const wchar_t* pattern;
  const wchar_t* expected;
};

// GoogleTest prints a case through this overload, so a failure shows the pattern instead of the
// struct's bytes.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.pattern); }

class DateTimeText : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DateTimeText, WritesEachLetterRun) {
  EXPECT_EQ(Rtl::FormatDateTimeText(GetParam().pattern, kAfternoon), WithLocale(GetParam().expected));
}

// The neighbours of mm decide its meaning: after the hours it writes the minutes, 23, and between
// year and day the month, 05, while nn writes the minutes. With AMPM the hour 14 is written as 2,
// and quoted letters come out as they stand, without their quotes.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimeText,
    ::testing::Values(PatternCase{L"yyyy/mm/dd hh:nn:ss", L"2025{D}05{D}02 14{T}23{T}05"},
                      PatternCase{L"d/m/yy", L"2{D}5{D}25"}, PatternCase{L"M/d/yyyy", L"5{D}2{D}2025"},
                      PatternCase{L"h:mm:ss AMPM", L"2{T}23{T}05 {PM}"}, PatternCase{L"hh:mm", L"14{T}23"},
                      PatternCase{L"'yyyy' \"d\" yyyy", L"yyyy d 2025"}, PatternCase{L"s.zzz", L"5.007"}));

TEST(DateTimeToStr, LeavesOutTheTimeOfMidnightOnly) {
  const Rtl::TFormatSettings& settings = Rtl::FormatSettings();
  SYSTEMTIME midnight = kAfternoon;
  midnight.wHour = midnight.wMinute = midnight.wSecond = midnight.wMilliseconds = 0;
  const String date = Rtl::FormatDateTimeText(settings.ShortDateFormat, kAfternoon);
  EXPECT_EQ(Rtl::DateTimeToStr(midnight), date);
  EXPECT_EQ(Rtl::DateTimeToStr(kAfternoon),
            date + L" " + Rtl::FormatDateTimeText(settings.LongTimeFormat, kAfternoon));
  // Both sides above come from the same format, so they would also agree if it wrote no time. The
  // minutes, 23, do not occur in the date's numbers.
  EXPECT_NE(Rtl::DateTimeToStr(kAfternoon).find(L"23"), String::npos);
}

}  // namespace
