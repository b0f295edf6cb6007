// The class library's text-to-integer conversion.
#pragma once

#include "runtime/Types.h"

namespace Rtl {

// The text as a 32-bit integer, or defaultValue when it is not one. Accepted,
// as the class library's conversion accepts them: leading spaces, a sign, a
// hexadecimal prefix ("$", "x", "0x"), then digits and nothing else. Decimal
// numbers outside the 32-bit signed range are not integers; hexadecimal ones
// may use all 32 bits (FFFFFFFF is -1).
int StrToIntDef(StringView text, int defaultValue) noexcept;

}  // namespace Rtl
