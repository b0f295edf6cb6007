/*
 * Builds the date format settings from a locale. Texts are read in two calls, first the size and
 * then the value, with a fixed fallback when one is missing or empty.
 */
#include "FormatSettings.h"

namespace Rtl {

namespace {

String LocaleInfo(LCID locale, LCTYPE type, const wchar_t* fallback) {
  const int size = ::GetLocaleInfoW(locale, type, nullptr, 0);
  // The size includes the terminator, so 0 is a failure and 1 an empty value.
  if (size <= 1) return fallback;
  String value(static_cast<std::size_t>(size), L'\0');
  const int written = ::GetLocaleInfoW(locale, type, value.data(), size);
  if (written <= 1) return fallback;
  value.resize(static_cast<std::size_t>(written - 1));
  return value;
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale(LCID locale) {
  TFormatSettings settings;
  settings.ShortDateFormat = LocaleInfo(locale, LOCALE_SSHORTDATE, L"M/d/yyyy");
  // With "." as separator, "dd.MM.yyyy" becomes "dd/MM/yyyy"; a separator of several characters
  // leaves the pattern alone.
  const String separator = LocaleInfo(locale, LOCALE_SDATE, L"/");
  // Every separator character becomes the placeholder, quoted text included,
  // as the class library translates it.
  if (separator.size() == 1)
    for (wchar_t& c : settings.ShortDateFormat)
      if (c == separator.front()) c = L'/';
  return settings;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = TFormatSettings::FromLocale(::GetThreadLocale());
  return settings;
}

}  // namespace Rtl
