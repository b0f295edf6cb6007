// The host scripts of the path translation. This build has no shell script
// runner yet: each place that would run a script raises instead of guessing
// an answer.
#pragma once

#include "runtime/Types.h"

namespace Orn {

// Raises EOrnInternalError "Internal Error: The host script "<name>" cannot
// run: this build has no shell script runner."
[[noreturn]] void RaiseHostScriptUnavailable(const Rtl::String& scriptName);

}  // namespace Orn
