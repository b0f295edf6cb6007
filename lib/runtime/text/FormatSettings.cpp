#include "FormatSettings.h"

#include "runtime/win32/Win32Text.h"

namespace Rtl {

namespace {

// The fallback stands for a setting that cannot be read or is empty.
String LocaleInfo(LCID locale, LCTYPE type, const wchar_t* fallback) {
  String value;
  if (!TryLocaleInfo(locale, type, value) || value.empty()) return fallback;
  return value;
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale(LCID locale) {
  TFormatSettings settings;
  settings.ShortDateFormat = LocaleInfo(locale, LOCALE_SSHORTDATE, L"M/d/yyyy");
  const String separator = LocaleInfo(locale, LOCALE_SDATE, L"/");
  // Every separator character becomes the placeholder, quoted text included,
  // as the class library translates it.
  if (separator.size() == 1)
    for (wchar_t& c : settings.ShortDateFormat)
      if (c == separator.front()) c = L'/';
  if (separator.size() == 1) settings.DateSeparator = separator.front();
  const String timeSeparator = LocaleInfo(locale, LOCALE_STIME, L":");
  if (timeSeparator.size() == 1) settings.TimeSeparator = timeSeparator.front();
  settings.TimeAMString = LocaleInfo(locale, LOCALE_S1159, L"AM");
  settings.TimePMString = LocaleInfo(locale, LOCALE_S2359, L"PM");
  // As the class library builds it: the hour with or without its leading
  // zero, and the morning or afternoon word after a 12-hour clock.
  const String leadingZero = LocaleInfo(locale, LOCALE_ITLZERO, L"0");
  const String clock = LocaleInfo(locale, LOCALE_ITIME, L"0");
  settings.LongTimeFormat =
      String(leadingZero == L"1" ? L"hh" : L"h") + L":mm:ss" + (clock == L"0" ? L" AMPM" : L"");
  return settings;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = TFormatSettings::FromLocale(::GetThreadLocale());
  return settings;
}

}  // namespace Rtl
