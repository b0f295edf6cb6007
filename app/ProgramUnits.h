// Start-up and shutdown of the library units in their dependency order, and
// the one path by which an unhandled error ends the program.
#pragma once

#include <functional>

#include "runtime/Types.h"

namespace Launcher {

// Starts the units, runs body, shuts the units down in reverse order.
// An error escaping body (or a start-up) is shown as "Application Error" and
// gives exit code 1; otherwise the result is 0.
int RunWithUnits(const std::function<void()>& body);

// The unhandled-error box: task-modal, error icon, "ClassName: Message".
void ShowUnhandledError(const Rtl::String& className, const Rtl::String& message);

}  // namespace Launcher
