// Start-up and shutdown of the library units in their dependency order, and
// the one path by which an unhandled error ends the program.
#pragma once

#include <exception>
#include <functional>
#include <span>

#include "UnitList.h"
#include "runtime/Types.h"

namespace Launcher {

// Starts the units in order, runs body, and shuts down in reverse order the
// units whose start-up began (TUnitStarter). An error escaping body or a
// start-up is shown as "Application Error" before the shutdown and gives
// exit code 1; otherwise the result is 0.
int RunWithUnits(std::span<const Orn::TUnit> units, const std::function<void()>& body);
// The same with the program's units.
int RunWithUnits(const std::function<void()>& body);

// The unhandled-error box: task-modal, error icon, "ClassName: Message".
void ShowUnhandledError(const Rtl::String& className, const Rtl::String& message);

// The class name that box shows for an error that is not one of the
// runtime's: the readable C++ name of its dynamic type, such as
// "std::length_error".
Rtl::String StandardErrorClassName(const std::exception& error);

}  // namespace Launcher
