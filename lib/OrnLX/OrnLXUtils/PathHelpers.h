// Small path routines of the utility unit. Only the backslash counts as a separator here.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The text with a backslash appended unless it already ends in one; the empty
// text gives a single backslash.
String IncludeTrailingBackslash(const String& path);

}  // namespace Orn
