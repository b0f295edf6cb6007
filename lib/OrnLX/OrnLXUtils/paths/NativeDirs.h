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

// TMPDIR exactly as set when it is the absolute path of an existing folder;
// otherwise (unset, relative, a literal "~", missing) "/tmp/".
String Wine_GetNativeTmpDir();

// The absolute home folder as the host shell reports it (HOME entered and
// "pwd -P"), asked on every call. Raises EExtraInfoException "Internal
// Error: The host names no home folder (HOME is empty or no folder)." with
// HOME and the output as ExtraInfo unless the shell answers with the
// absolute path of a folder it could enter, taken byte for byte (trailing
// blanks and line breaks are part of a name): no home is made up. A shell
// that has not answered within a few seconds raises the script runner's
// "failed to complete".
// The checks above apply; the script runner's errors pass on.
String GetAbsHomePath();

// The home in what the home script printed: its framed answer, exactly,
// when that is an absolute path; otherwise the empty text.
String AbsHomeFromScriptOutput(const String& output);

// What the last GetAbsHomePath answered; empty before the first.
String LastAbsHomePath();

namespace OrnLXUtils {

// Clears the last absolute home; the utility unit's shutdown calls it.
void ForgetLastAbsHomePath() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
