// Locale-aware text comparison and case mapping through the system
// (CompareStringW and LCMapStringW, user default locale).
#pragma once

#include "runtime/Types.h"

namespace Rtl {

// <0, 0 or >0 as CompareStringW orders the two texts, ignoring case.
int CompareTextLocale(StringView a, StringView b);
// <0, 0 or >0 as CompareStringW orders the two texts, case-sensitive.
int CompareStrLocale(StringView a, StringView b);
String UpperCaseLocale(StringView text);
String LowerCaseLocale(StringView text);

}  // namespace Rtl
