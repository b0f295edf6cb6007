/*
 * Finds a shell by probing its files through drive Z and returns the host's own path for it.
 * GetShellPath checks the platform, lets PickShell prefer bash to sh, and keeps the result in
 * gShellPath until ForgetShellPath empties it. ShellExists probes the same two files without using
 * that memory.
 */
#include "OrnLX/OrnLXUtils/host/HostShell.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "core/OrnSysUtils/LongPath.h"

namespace Orn {

namespace {

// Wine shows the host's root as drive Z.
const TShellLocation kBash{L"Z:\\bin\\bash", L"/bin/bash"};
const TShellLocation kSh{L"Z:\\bin\\sh", L"/bin/sh"};

String gShellPath;

void CheckShellHost() {
  Check(IsWine(), L"Internal Error: This function should only be reachable on WINE.");
  Check(!IsChromeOS(), L"Internal Error: This function should not be reachable on Chrome OS.");
}

}  // namespace

String PickShell(const TShellLocation& preferred, const TShellLocation& fallback) {
  if (FileExistsLong(preferred.DosPath, /*FollowLink=*/true)) return preferred.NativePath;
  if (FileExistsLong(fallback.DosPath, /*FollowLink=*/true)) return fallback.NativePath;
  throw EExtraInfoException(L"Neither /bin/bash or /bin/sh exist.",
                            ExistenceReport(preferred.DosPath) + L"\r\n\r\n" + ExistenceReport(fallback.DosPath));
}

String GetShellPath() {
  // An empty path means not yet found: if a check or PickShell throws, nothing is stored and the
  // next call starts over.
  if (gShellPath.empty()) {
    CheckShellHost();
    gShellPath = PickShell(kBash, kSh);
  }
  return gShellPath;
}

bool ShellExists() {
  CheckShellHost();
  return FileExistsLong(kBash.DosPath, /*FollowLink=*/true) || FileExistsLong(kSh.DosPath, /*FollowLink=*/true);
}

namespace OrnLXUtils {

void ForgetShellPath() noexcept { gShellPath.clear(); }

}  // namespace OrnLXUtils

}  // namespace Orn
