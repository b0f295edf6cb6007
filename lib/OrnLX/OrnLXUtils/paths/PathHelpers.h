// Small path routines of the utility unit. Only the backslash counts as a separator here.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The text with a backslash appended unless it already ends in one; the empty
// text gives a single backslash.
String IncludeTrailingBackslash(const String& path);

// The text without its last character when that is a backslash (only one is removed).
String ExcludeTrailingBackslash(const String& path);

// The name after the last backslash or colon, without the part from its last
// dot on: a.tar.gz gives a.tar, .profile gives the empty text.
String ExtractFileNameNoExt(const String& path);

}  // namespace Orn
