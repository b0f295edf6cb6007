// Removing folder trees on the host under Wine, with rm -rf, and the guards
// that keep it (and the Windows side's deletes) off what the program does not
// own. The guards are decided by the host itself, in the same script as the
// rm: by identity (pwd -P, test -ef), never by how a path is spelled, so that
// a case-insensitive host, a linked ancestor or a stray "." cannot lead past
// them.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// Removes the folder (a DOS path, any spelling) with all its contents through
// the host shell's rm -rf, which removes a link inside the folder, not its
// target. Under Wine only. Refuses with EOrnInternalError "Internal Error:
// Refusing to remove "<folder>": <reason>." and removes nothing:
// - before any script: an empty path, a path with ".." components, a drive
//   root, the host's root, and by their text the host user's home, the Wine
//   prefix, its dosdevices folder and the drive folders, and a folder that is
//   itself a link;
// - on the host: a folder that is or holds (at any depth) the host user's
//   home ($HOME), the Wine prefix, the program's data folder or its
//   temporary folder, that is the prefix's dosdevices folder or a drive's
//   root, that is a link or no folder, whose path is not absolute, or when
//   any of these cannot be examined (the home above all).
// A missing folder is nothing to do. An rm that fails, or leaves the folder
// in place, raises a plain Exception "Could not delete "<folder>"", CR LF,
// CR LF, and what rm said. The script runner's errors pass on.
void RemoveNonEmptyDir(const String& folder);

// The refusals of RemoveNonEmptyDir, on the host, without removing anything:
// for a delete made from the Windows side. Under Wine only; raises as
// RemoveNonEmptyDir.
void CheckHostRemovable(const String& folder);

}  // namespace Orn
