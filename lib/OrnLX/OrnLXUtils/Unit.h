// State of the utility unit shared by its files: the objects that its
// start-up creates and the caches that its shutdown frees.
#pragma once

#include "runtime/Monitor.h"

namespace Orn::OrnLXUtils {

// Serialises ThreadSafeRandom; null before the start-up and after the shutdown.
Rtl::TMonitor* RandomLock() noexcept;

// Frees the map of Wine-trick answers; the override is read again on the next question.
void ReleaseWineTrickAnswers() noexcept;
// Clears the remembered shell path.
void ForgetShellPath() noexcept;

}  // namespace Orn::OrnLXUtils
