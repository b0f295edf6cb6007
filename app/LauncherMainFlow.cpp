#include "LauncherMainFlow.h"

#include "LauncherStrings.h"
#include "OrnLX/OrnLXRegistry.h"
#include "core/OrnSysUtilsLongPath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Resources.h"

namespace Launcher {

namespace {

Rtl::String ReadInstallPath() {
  return Orn::RegReadStringDef(HKEY_LOCAL_MACHINE, kInstallKey, kInstallValue, Rtl::String());
}

[[noreturn]] void RaiseNotFound(UINT messageId, const Rtl::String& path) {
  throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(messageId), {path}));
}

// The folder, exactly one backslash, then the product's file name.
Rtl::String ProductPathIn(const Rtl::String& installFolder) {
  Rtl::String path = installFolder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + kProductFileName;
}

}  // namespace

void RunMainFlow() {
  const Rtl::String installPath = ReadInstallPath();
  if (installPath.empty()) throw Rtl::Exception(Rtl::LoadResString(IDS_PRODUCT_PATH_NOT_FOUND));
  if (!Orn::DirectoryExistsLong(installPath, /*FollowLink=*/true))
    RaiseNotFound(IDS_INSTALL_FOLDER_NOT_FOUND, installPath);
  const Rtl::String productPath = ProductPathIn(installPath);
  if (!Orn::FileExistsLong(productPath, /*FollowLink=*/true)) RaiseNotFound(IDS_PRODUCT_FILE_NOT_FOUND, productPath);

  // Starting the product is not built yet: refuse rather than report a start
  // that did not happen.
  throw Rtl::Exception(L"Internal Error: Starting the product is not available in this build.");
}

}  // namespace Launcher
