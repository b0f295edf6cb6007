// Which shell the host offers for the program's scripts. The answer is
// worked out on first use and kept until the utility unit's shutdown.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// "/bin/bash" when the host has it (Z:\bin\bash), else "/bin/sh". Only under
// Wine, off Chrome OS; otherwise raises the base exception class with an
// "Internal Error: " text. Without either shell raises EExtraInfoException
// "Neither /bin/bash or /bin/sh exist." with both file-existence reports.
String GetShellPath();
// The same checks; true when either shell exists. Not remembered.
bool ShellExists();

// A host shell as Wine shows it (DosPath) and as the host names it.
struct TShellLocation {
  String DosPath;
  String NativePath;
};
// The part of GetShellPath that looks at the files: the native path of the
// first location whose file exists (links followed), else the error above,
// whose extra information reports on both files.
String PickShell(const TShellLocation& preferred, const TShellLocation& fallback);

namespace OrnLXUtils {

// Clears the remembered shell path; the utility unit's shutdown calls it.
void ForgetShellPath() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
