// Keeping a file's host permissions and owner when a new file takes its
// place. Under Wine a new file gets the process's default mode and owner, and
// a Windows program can set neither exactly, so the host shell copies them.
#pragma once

#include "runtime/Types.h"

namespace Launcher {

// Gives copy (a DOS path) the host mode of original (a DOS path) and, where
// the host lets this user, its owner and group. Runs one host script; does
// nothing outside Wine. A mode that cannot be read or set raises the script
// runner's EExtraInfoException ("... failed to complete ..."); its other
// errors and those of the path conversion pass on.
void CopyHostMode(const Rtl::String& original, const Rtl::String& copy);

}  // namespace Launcher
