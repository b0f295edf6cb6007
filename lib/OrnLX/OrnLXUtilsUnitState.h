// State of the utility unit shared by its files: the objects that its
// start-up creates and the caches that its shutdown frees.
#pragma once

#include <functional>

#include "runtime/Monitor.h"
#include "runtime/StringList.h"

namespace Orn::OrnLXUtils {

// Serialises ThreadSafeRandom; null before the start-up and after the shutdown.
Rtl::TMonitor* RandomLock() noexcept;
// Guards the per-process temporary folder; null outside the unit's life too.
Rtl::TMonitor* TempFolderLock() noexcept;

// Run action on the sorted list of issued temporary file names, or on the
// list of registered temporary folders, under the list's own lock (15000 ms,
// else ETimeoutException). Nothing happens outside the unit's life.
void IssuedTempFiles(const std::function<void(Rtl::TStringList&)>& action);
void RegisteredTempFolders(const std::function<void(Rtl::TStringList&)>& action);

// Frees the map of Wine-trick answers; the override is read again on the next question.
void ReleaseWineTrickAnswers() noexcept;
// Clears the remembered shell path.
void ForgetShellPath() noexcept;
// Clears the remembered macOS version text.
void ForgetMacVersion() noexcept;
// Clears the per-process temporary base and its sub-folder name.
void ForgetProcessTempBase() noexcept;

}  // namespace Orn::OrnLXUtils
