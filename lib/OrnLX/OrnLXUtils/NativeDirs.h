// The host's own folders under Wine, as native (Unix) paths: the user's home,
// the Wine prefix and the temporary folder. None of them may be asked for
// outside Wine (assertion failure) or on Chrome OS (plain Exception
// "Internal Error: <function>() cannot be called on Chrome OS.").
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The home marker "~", which the host shell expands.
String Wine_GetNativeHomeDir();

// WINEPREFIX; when that is empty, the home marker followed by "/.wine".
String Wine_GetNativeWinePrefixDir();

// TMPDIR exactly as set; when that is empty, "/tmp/".
String Wine_GetNativeTmpDir();

// The absolute home folder as the host shell reports it, or "~" when the shell
// gives no usable answer. Asking the shell needs the shell script runner:
// until it exists this raises EOrnInternalError after the checks above.
String GetAbsHomePath();

}  // namespace Orn
