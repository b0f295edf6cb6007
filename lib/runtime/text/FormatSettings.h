// The runtime's process-wide format settings: how dates are written and read.
// Only what the library adjusts is kept.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

struct TFormatSettings {
  // The locale's short date pattern, with its date separator written as "/"
  // (the placeholder for the separator), as the class library keeps it.
  String ShortDateFormat;
  // Hours, minutes and seconds, with ":" as the placeholder of the time
  // separator and "AMPM" for the locale's morning or afternoon word.
  String LongTimeFormat;
  wchar_t DateSeparator = L'/';
  wchar_t TimeSeparator = L':';
  String TimeAMString;
  String TimePMString;

  static TFormatSettings FromLocale(LCID locale);
};

// The settings of the process, made from the thread locale on first use.
TFormatSettings& FormatSettings();

}  // namespace Rtl
