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
// and on Chrome OS; under Wine what the host's sw_vers says
// (MacVersionFromSwVers), which needs the shell script runner: until it
// exists the first call raises as RaiseHostScriptUnavailable for
// "GetMacVersion". After a failure the text stays empty for the run.
String GetMacVersionString();
// Under Wine with a macOS version other than "n/a". Raises as GetMacVersionString.
bool IsMac();

namespace OrnLXUtils {

// Clears the remembered macOS version text; the utility unit's shutdown calls it.
void ForgetMacVersion() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
