/*
 * Serialises work on one property list through a named mutex: the constructor derives the name
 * from the path and waits, and the destructor gives the mutex back only if the wait won it.
 */
#include "PlistPatchLock.h"

#include "OrnLX/OrnLXCRC32.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/text/Format.h"

namespace Launcher {

Rtl::String PlistPatchLockName(const Rtl::String& plistPath) {
  const Rtl::String finalPath = Orn::FinalPathNameLong(plistPath);
  const Rtl::String named = finalPath.empty() ? plistPath : finalPath;
  return L"Local\\Ornivox.Wineskin_Vantrel.InfoPlist." + Rtl::IntToHex(Orn::StringCRC32(named), 8);
}

TPlistPatchLock::TPlistPatchLock(const Rtl::String& plistPath, DWORD waitMs)
    : FMutex(::CreateMutexW(nullptr, FALSE, PlistPatchLockName(plistPath).c_str())) {
  if (!FMutex) return;
  const DWORD result = ::WaitForSingleObject(FMutex.get(), waitMs);
  FHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

TPlistPatchLock::~TPlistPatchLock() {
  // A mutex belongs to the thread that waited for it, so the object must be destroyed on that
  // thread.
  if (FHeld) ::ReleaseMutex(FMutex.get());
}

}  // namespace Launcher
