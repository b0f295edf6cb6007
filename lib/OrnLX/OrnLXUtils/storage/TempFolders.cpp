/*
 * Chooses the temporary folder, derives a folder for the process from it and searches there for
 * unused file names. The base of the process folder is worked out once and kept under the
 * temp-folder lock, so later calls agree on it even when GetTempDir would by then answer
 * differently. Issued names and registered folders go into the unit's lists, from which the
 * clean-ups delete them.
 */
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"

#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/Unit.h"
#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/win32/Win32Text.h"

namespace Orn {

namespace {

constexpr DWORD kLockTimeoutMs = 15000;
constexpr DWORD kUniqueNameTimeoutMs = 2500;

// Guarded by the temp-folder lock.
String gProcessTempBase;
// Empty until a first search for a unique name fails; from then on every process folder path ends
// in it.
String gSubFolderName;

// Takes a lock for a scope; nothing before the unit's start-up or after its shutdown.
class TOptionalLock {
 public:
  explicit TOptionalLock(Rtl::TMonitor* lock) {
    // If LockObject raises, the object is never constructed, so the destructor cannot release a
    // lock that was not obtained.
    if (lock) LockObject(lock, kLockTimeoutMs);
    FLock = lock;
  }
  TOptionalLock(const TOptionalLock&) = delete;
  TOptionalLock& operator=(const TOptionalLock&) = delete;
  ~TOptionalLock() {
    if (FLock) FLock->Exit();
  }

 private:
  Rtl::TMonitor* FLock = nullptr;
};

// Null leaves ElapsedSince on the tick counter.
TScopedUniqueNameTimeForTesting::TElapsed gElapsedForTesting = nullptr;

DWORD ElapsedSince(DWORD start, int tries) noexcept {
  return gElapsedForTesting ? gElapsedForTesting(tries) : TicksSince(start);
}

// The unsigned cast keeps a negative random number at eight digits: -1 gives FFFFFFFF.
String HexOfRandom() { return Rtl::IntToHex(static_cast<std::uint32_t>(ThreadSafeRandom()), 8); }

}  // namespace

String GetSystemTempDir() { return Rtl::TempPath(); }

String GetTempDir() {
  if (!IsWine() || IsChromeOS()) return GetSystemTempDir();
  String folder;
  if (LocalAppDataDirKnown()) {
    folder = IncludeTrailingBackslash(GetLocalAppDataDir()) + L"Ornivox\\" + GetProgramName() + L"\\Temp\\";
  } else {
    // The data folder is being found, which runs host scripts of its own.
    folder = IncludeTrailingBackslash(Wine_ConvertNativePathToDos(Wine_GetNativeTmpDir()));
  }
  ForceFolder(folder);
  return folder;
}

String GetProcessTempDir() {
  TOptionalLock lock(OrnLXUtils::TempFolderLock());
  if (gProcessTempBase.empty()) {
    String base = GetTempDir();
    const String program = GetProgramName();
    // A base that already names the program needs only a prefix, without a backslash: process 1234
    // gets "...\Temp\tmp_1234\". Otherwise the program's name is put in, giving
    // "...\<program>_tmp\1234\".
    if (IsWine() && !IsChromeOS() && ContainsStr(base, program))
      base += L"tmp_";
    else
      base += program + L"_tmp\\";
    // Stored only once complete, so an error raised above leaves it empty and the next call starts
    // again.
    gProcessTempBase = base;
  }
  String folder = gProcessTempBase + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  if (!gSubFolderName.empty()) folder += gSubFolderName + L"\\";
  ForceFolder(folder);
  return folder;
}

bool TryMakeUniqueFileName(const String& ext, const String& folder, const String& prefix, DWORD timeoutMs,
                           String& name, int& tries) {
  name.clear();
  const DWORD start = ::GetTickCount();
  const String base = IncludeTrailingBackslash(folder);
  ForceFolder(base);
  tries = 0;
  for (;;) {
    ++tries;
    // The name is only checked, not reserved: no file is created here.
    name = base + prefix + L"-" + HexOfRandom() + ext;
    if (!FileExistsLong(name, /*followLink=*/true)) return true;
    const DWORD elapsed = ElapsedSince(start, tries);
    // Both limits must be passed. With 2500 ms, the search ends after 2500 ms from try 1001 on, or
    // after 7500 ms from try 501 on, so a slow disk still gets a fair number of tries.
    if (elapsed > timeoutMs && tries > 1000) return false;
    if (elapsed > 3 * timeoutMs && tries > 500) return false;
  }
}

TScopedUniqueNameTimeForTesting::TScopedUniqueNameTimeForTesting(TElapsed elapsed) noexcept
    : TScopedOverride(gElapsedForTesting, elapsed) {}

String GetUniqueTempFileName(const String& ext) {
  const DWORD start = ::GetTickCount();
  String name;
  int tries = 0;
  if (TryMakeUniqueFileName(ext, GetProcessTempDir(), L"tmp", kUniqueNameTimeoutMs, name, tries)) return name;
  {
    TOptionalLock lock(OrnLXUtils::TempFolderLock());
    // GetProcessTempDir reads this on its next call, which moves the second search into a new
    // folder.
    gSubFolderName = HexOfRandom();
  }
  if (TryMakeUniqueFileName(ext, GetProcessTempDir(), L"tmp", kUniqueNameTimeoutMs, name, tries)) return name;
  throw EOrnInternalError(
      Rtl::Format(L"Internal Error: A unique file name could not be found within %d seconds and %d tries.",
                  {static_cast<std::int64_t>(TicksSince(start) / 1000), tries}));
}

String MakeTempFileName(const String& ext) {
  const String name = GetUniqueTempFileName(ext);
  OrnLXUtils::IssuedTempFiles([&name](Rtl::TStringList& files) {
    // A name whose file was never created can be drawn again; the list keeps it once.
    if (files.IndexOf(name) == -1) files.Add(name);
  });
  return name;
}

void RegisterTempFolder(const String& folder) {
  // Kept as the place it names now: the clean-up may run in another working
  // folder, and checks and deletes must agree on one spelling.
  const String path = NormalisedEntryPath(folder);
  OrnLXUtils::RegisteredTempFolders([&path](Rtl::TStringList& folders) { folders.Add(path); });
}

// These are the conditions under which GetTempDir picks the data folder; the two must change
// together.
bool TempDirIsProgramsOwn() { return IsWine() && !IsChromeOS() && LocalAppDataDirKnown(); }

String ProcessTempBase() {
  TOptionalLock lock(OrnLXUtils::TempFolderLock());
  // The copy is made before the lock is released.
  return gProcessTempBase;
}

namespace OrnLXUtils {

// CleanupProcessTempDirs finds its folder through this base and does nothing once it is empty, so
// it has to run first.
void ForgetProcessTempBase() noexcept {
  gProcessTempBase.clear();
  gSubFolderName.clear();
}

}  // namespace OrnLXUtils

}  // namespace Orn
