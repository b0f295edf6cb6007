#include "LauncherMainFlow.h"

#include "LauncherStrings.h"
#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/PathHelpers.h"
#include "OrnLX/OrnLXUtils/Process.h"
#include "core/OrnSysUtils/LongPath.h"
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

// Starts the product in its own folder with the launcher's environment, and
// leaves it running.
void StartProduct(const Rtl::String& productPath) {
  Orn::RunProcess(L"\"" + productPath + L"\"", ProductFolder(productPath), SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS,
                  /*userAccount=*/L"", /*password=*/L"", /*environment=*/nullptr, /*stdInputText=*/L"");
}

}  // namespace

Rtl::String ProductFolder(const Rtl::String& productPath) {
  const std::size_t lastBackslash = productPath.rfind(L'\\');
  if (lastBackslash == Rtl::String::npos) return Rtl::String();
  // A product in a drive's root keeps the root's backslash: "C:" alone would
  // name the drive's current folder instead.
  if (lastBackslash > 0 && productPath[lastBackslash - 1] == L':') return productPath.substr(0, lastBackslash + 1);
  return productPath.substr(0, lastBackslash);
}

void RunMainFlow() {
  const Rtl::String installPath = ReadInstallPath();
  if (installPath.empty()) throw Rtl::Exception(Rtl::LoadResString(IDS_PRODUCT_PATH_NOT_FOUND));
  if (!Orn::DirectoryExistsLong(installPath, /*FollowLink=*/true))
    RaiseNotFound(IDS_INSTALL_FOLDER_NOT_FOUND, installPath);
  // The folder, exactly one backslash, then the product's file name.
  const Rtl::String productPath = Orn::IncludeTrailingBackslash(installPath) + kProductFileName;
  if (!Orn::FileExistsLong(productPath, /*FollowLink=*/true)) RaiseNotFound(IDS_PRODUCT_FILE_NOT_FOUND, productPath);

  // The wrapper's Info.plist is looked for and patched here once wrapper
  // discovery exists; outside a wrapper the product starts straight away.

  StartProduct(productPath);
}

}  // namespace Launcher
