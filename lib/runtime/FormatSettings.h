// The runtime's process-wide format settings: how dates are written and read.
// Only what the library adjusts is kept.
#pragma once

#include "Types.h"
#include "WinApi.h"

namespace Rtl {

struct TFormatSettings {
  // The locale's short date pattern, with its date separator written as "/"
  // (the placeholder for the separator), as the class library keeps it.
  String ShortDateFormat;

  static TFormatSettings FromLocale(LCID locale);
};

// The settings of the process, made from the thread locale on first use.
TFormatSettings& FormatSettings();

}  // namespace Rtl
