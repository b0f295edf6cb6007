// State of the utility unit shared by its files: the objects that its
// start-up creates and the caches that its shutdown frees.
#pragma once

#include "runtime/Monitor.h"

namespace Orn::OrnLXUtils {

// Serialises ThreadSafeRandom; null before the start-up and after the shutdown.
Rtl::TMonitor* RandomLock() noexcept;

}  // namespace Orn::OrnLXUtils
