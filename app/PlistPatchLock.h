// One patch at a time for a property list, among every launcher of the
// wrapper: several started together (a user double-clicking the wrapper)
// would otherwise read, check and write the same file at once.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"

namespace Launcher {

// How long a launcher waits for another one's patch.
inline constexpr DWORD kPlistPatchLockWaitMs = 10000;

// A mutex in the prefix's server, named after the list's final path, held
// for the object's life. A launcher killed while it held it leaves it
// abandoned, which the next one takes as free. Where it cannot be had
// within waitMs (or made at all) the object holds nothing: the patch goes
// on, and raises what it meets.
class TPlistPatchLock {
 public:
  explicit TPlistPatchLock(const Rtl::String& plistPath, DWORD waitMs = kPlistPatchLockWaitMs);
  TPlistPatchLock(const TPlistPatchLock&) = delete;
  TPlistPatchLock& operator=(const TPlistPatchLock&) = delete;
  ~TPlistPatchLock();

  bool Held() const noexcept { return FHeld; }

 private:
  Rtl::UniqueHandle FMutex;
  bool FHeld = false;
};

// The mutex's name for a property list: a fixed stem and the CRC-32 of its
// final path (a path holds backslashes, which a name may not).
Rtl::String PlistPatchLockName(const Rtl::String& plistPath);

}  // namespace Launcher
