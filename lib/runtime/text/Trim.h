// The class library's trimming: blanks and control characters (every
// character up to the space) are removed from the ends of a text.
#pragma once

#include "runtime/Types.h"

namespace Rtl {

String Trim(StringView text);
String TrimLeft(StringView text);
String TrimRight(StringView text);

}  // namespace Rtl
