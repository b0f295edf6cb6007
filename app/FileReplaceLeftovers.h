// The temporary files of the crash-safe save, by name: the name a save gives
// its temporary file, and the removal of those that a save killed before its
// end left behind.
#pragma once

#include "runtime/Types.h"

namespace Launcher {

// target + ".~" + the process id (8 upper-case hex digits) + attempt (3) + ".tmp".
Rtl::String TemporaryFileName(const Rtl::String& target, unsigned attempt);

// Whether name is a temporary file name of the file named fileName, exactly
// as TemporaryFileName makes them.
bool IsTemporaryFileNameOf(const Rtl::String& name, const Rtl::String& fileName);

// Removes, beside the file that a save to path would replace (path's final
// file when path is a link), the temporary files of that file's saves: only
// regular files of exactly that naming, never a link or what lies behind one,
// never a folder, and never the one of a save still running (it holds its
// file open). An entry that cannot be removed stays; nothing raises.
void RemoveLeftoverTemporaryFiles(const Rtl::String& path);

}  // namespace Launcher
