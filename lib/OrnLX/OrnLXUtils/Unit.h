// Start-up and shutdown of the utility unit, and the objects that its
// start-up creates for the unit's other files.
#pragma once

#include "runtime/Monitor.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

// Serialises ThreadSafeRandom; null before the start-up and after the shutdown.
Rtl::TMonitor* RandomLock() noexcept;

}  // namespace Orn::OrnLXUtils
