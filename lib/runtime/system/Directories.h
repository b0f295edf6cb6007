// The class library's folder creation.
#pragma once

#include "runtime/Types.h"

namespace Rtl {

// Creates the folder and every missing parent, from the outermost down.
// Answers true when the folder exists afterwards (also when it existed, or
// another process made a level at the same moment), false when a level
// could not be created (see GetLastError). An empty path raises EInOutError
// "Unable to create directory". Understands drive, network and extended
// ("\\?\", "\\?\UNC\") paths; the root of a drive or share is never created.
bool ForceDirectories(const String& path);

}  // namespace Rtl
