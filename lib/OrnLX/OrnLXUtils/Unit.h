// Start-up and shutdown of the utility unit, and the objects that its
// start-up creates for the unit's other files.
#pragma once

#include <functional>

#include "runtime/containers/StringList.h"
#include "runtime/threads/Monitor.h"

namespace Orn::OrnLXUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
// The start-up creates the locks and lists, then runs the shell self-test
// where it is due (SelfTest.h); registry errors pass on. The shutdown prunes the event logs (under Wine), then
// deletes the temporary files, folders and per-process folders; an error there ends those clean-ups (it was reported
// when raised), and the unit's objects and caches are freed all the same.
void Initialize();
void Finalize() noexcept;

// Serialises ThreadSafeRandom; null before the start-up and after the shutdown.
Rtl::TMonitor* RandomLock() noexcept;
// Guards the per-process temporary folder; null outside the unit's life too.
Rtl::TMonitor* TempFolderLock() noexcept;

// Run action on the sorted list of issued temporary file names, or on the
// list of registered temporary folders, under the list's own lock (15000 ms,
// else ETimeoutException). Nothing happens outside the unit's life.
void IssuedTempFiles(const std::function<void(Rtl::TStringList&)>& action);
void RegisteredTempFolders(const std::function<void(Rtl::TStringList&)>& action);

}  // namespace Orn::OrnLXUtils
