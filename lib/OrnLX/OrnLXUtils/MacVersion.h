// The macOS version text, from the output of the host's sw_vers.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The macOS version text from what sw_vers printed (lines "Name:<tab>value"):
// the values of ProductName, ProductVersion and BuildVersion joined by ", "
// (such as "macOS, 13.4, 22F66"), or the whole output as comma text when none
// of them is there; "n/a" unless it mentions "Mac OS X" or "macOS".
String MacVersionFromSwVers(const String& swVersOutput);

}  // namespace Orn
