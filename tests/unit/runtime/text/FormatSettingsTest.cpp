// The format settings made from a locale: the short date pattern with its
// separator as the placeholder, the separators themselves, the morning and
// afternoon words and the long time pattern of the locale's clock.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/text/FormatSettings.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"

namespace {

struct LocaleCase {
  const char* name;
  LCID locale;
  const wchar_t* shortDate;
  wchar_t dateSeparator;
  wchar_t timeSeparator;
  const wchar_t* longTime;
  const wchar_t* am;
  const wchar_t* pm;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class FormatSettingsFromLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(FormatSettingsFromLocale, TakesTheLocalesPatternsAndWords) {
  const LocaleCase& c = GetParam();
  const Rtl::TFormatSettings settings = Rtl::TFormatSettings::FromLocale(c.locale);
  EXPECT_EQ(settings.ShortDateFormat, c.shortDate);
  EXPECT_EQ(settings.DateSeparator, c.dateSeparator);
  EXPECT_EQ(settings.TimeSeparator, c.timeSeparator);
  EXPECT_EQ(settings.LongTimeFormat, c.longTime);
  EXPECT_EQ(settings.TimeAMString, c.am);
  EXPECT_EQ(settings.TimePMString, c.pm);
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatSettingsFromLocale,
                         ::testing::Values(
                             // A 12-hour clock without the hour's leading zero.
                             LocaleCase{"EnglishUS",
                                        MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT),
                                        L"M/d/yyyy", L'/', L':', L"h:mm:ss AMPM", L"AM", L"PM"},
                             // Wine 8's German "d.M.yyyy": the dots become the placeholder; a
                             // 24-hour clock has no AMPM.
                             LocaleCase{"German", MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT),
                                        L"d/M/yyyy", L'.', L':', L"hh:mm:ss", L"AM", L"PM"},
                             // A locale the system does not know: the class library's defaults.
                             LocaleCase{"Unknown", 0x7C7C, L"M/d/yyyy", L'/', L':', L"h:mm:ss AMPM", L"AM", L"PM"}));

}  // namespace
