// The shell script runner: host scripts run through Wine. This build has no
// runner yet: each place that would run a host script raises instead of
// guessing an answer.
#pragma once

#include "runtime/Types.h"

namespace Orn {

// Raises EOrnInternalError "Internal Error: The host script "<name>" cannot
// run: this build has no shell script runner."
[[noreturn]] void RaiseHostScriptUnavailable(const Rtl::String& scriptName);

// Removes the folder with all its contents through the host shell (rm -rf on
// its native path, which removes a link inside the folder, not its target).
// Under Wine only. Raises as RaiseHostScriptUnavailable for "RemoveNonEmptyDir".
void RemoveNonEmptyDir(const Rtl::String& folder);

}  // namespace Orn
