/*
 * Owns the state that the utility unit shares: two plain locks, and two string lists that each
 * carry their own lock. Initialize creates them and may run the self-test; Finalize cleans up
 * files, frees the state and clears remembered answers. Before Initialize the lock accessors give
 * null and the list functions return without calling their action, so a caller cannot count on the
 * action having run.
 */
#include "OrnLX/OrnLXUtils/Unit.h"

#include <memory>

#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/host/HostShell.h"
#include "OrnLX/OrnLXUtils/host/MacVersion.h"
#include "OrnLX/OrnLXUtils/host/Wineskin.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/processes/SelfTest.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "OrnLX/OrnLXUtils/storage/TempCleanup.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/Helpers.h"

namespace Orn::OrnLXUtils {

namespace {

constexpr DWORD kListLockTimeoutMs = 15000;

// A list that is locked through itself, as a shared object is.
struct TLockedList {
  Rtl::TMonitor Lock;
  TOrnStringList List;
};

std::unique_ptr<Rtl::TMonitor> gRandomLock;
std::unique_ptr<Rtl::TMonitor> gTempFolderLock;
std::unique_ptr<TLockedList> gRegisteredFolders;
std::unique_ptr<TLockedList> gIssuedFiles;

void UnderListLock(TLockedList* list, const std::function<void(Rtl::TStringList&)>& action) {
  if (!list) return;
  // The action runs with the lock held, so one that takes longer than the timeout can make other
  // waiting threads fail.
  TObjectLock hold(&list->Lock, kListLockTimeoutMs);
  action(list->List);
}

// The shutdown's clean-ups, in their order. An error ends them; it was
// reported when it was raised.
void CleanUpFiles() noexcept {
  // An exception leaving this noexcept function would end the process, so it stops here and
  // Finalize goes on.
  try {
    if (IsWine()) PruneEventLogs();
    CleanupTempFiles();
    CleanupTempFolders();
    CleanupProcessTempDirs();
  } catch (...) {
  }
}

}  // namespace

Rtl::TMonitor* RandomLock() noexcept { return gRandomLock.get(); }
Rtl::TMonitor* TempFolderLock() noexcept { return gTempFolderLock.get(); }

void IssuedTempFiles(const std::function<void(Rtl::TStringList&)>& action) {
  UnderListLock(gIssuedFiles.get(), action);
}

void RegisteredTempFolders(const std::function<void(Rtl::TStringList&)>& action) {
  UnderListLock(gRegisteredFolders.get(), action);
}

void Initialize() {
  gRandomLock = std::make_unique<Rtl::TMonitor>();
  gTempFolderLock = std::make_unique<Rtl::TMonitor>();
  gRegisteredFolders = std::make_unique<TLockedList>();
  gIssuedFiles = std::make_unique<TLockedList>();
  gIssuedFiles->List.SetSorted(true);
  // Comes last, so that the self-test finds the locks and lists in place.
  if (SelfTestDue()) RunSelfTest();
}

void Finalize() noexcept {
  // Must come first: once the lists are freed, IssuedTempFiles and RegisteredTempFolders no longer
  // reach any entries.
  CleanUpFiles();
  FreeAndClear(gRegisteredFolders);
  FreeAndClear(gIssuedFiles);
  FreePathConversionCaches();
  FreeAndClear(gRandomLock);
  FreeAndClear(gTempFolderLock);
  ReleaseWineTrickAnswers();
  ForgetShellPath();
  ForgetMacVersion();
  ForgetWineskinInfo();
  ForgetLastAbsHomePath();
  ForgetDataFolders();
  ForgetProcessTempBase();
}

}  // namespace Orn::OrnLXUtils
