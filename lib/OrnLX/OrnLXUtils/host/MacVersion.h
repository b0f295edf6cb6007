// The macOS version text of the host, from the output of its sw_vers.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The macOS version text from what sw_vers printed (lines "Name:<tab>value"):
// the values of ProductName, ProductVersion and BuildVersion joined by ", "
// (such as "macOS, 13.4, 22F66"), or the whole output as comma text when none
// of them is there; "n/a" unless it mentions "Mac OS X" or "macOS".
String MacVersionFromSwVers(const String& swVersOutput);

// The macOS version text of the host, worked out once: "n/a" outside Wine
// and on Chrome OS; under Wine what the host's sw_vers prints on its
// standard output when it exits with 0 (MacVersionFromSwVers), "n/a" when it
// is missing or fails. The script runner's errors pass on and leave the
// detection undone: the next call asks the host again.
String GetMacVersionString();
// Under Wine with a macOS version other than "n/a". Raises as GetMacVersionString.
bool IsMac();

namespace OrnLXUtils {

// Clears the remembered macOS version text; the utility unit's shutdown calls it.
void ForgetMacVersion() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
