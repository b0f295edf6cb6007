// Application bundles: folders whose name ends in ".app" and that hold a
// Contents\Info.plist.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// True when the path (one trailing backslash ignored) ends in ".app" (any
// case), is a folder, has a folder Contents, and Contents\Info.plist is a
// file; links are followed. Asks no more than it needs to.
bool IsAppBundle(const String& path);

}  // namespace Orn
