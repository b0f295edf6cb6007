#include "LauncherMainFlow.h"

#include "LauncherStrings.h"
#include "OrnLX/OrnLXRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/Resources.h"

namespace Launcher {

namespace {

Rtl::String ReadInstallPath() {
  return Orn::RegReadStringDef(HKEY_LOCAL_MACHINE, kInstallKey, kInstallValue, Rtl::String());
}

}  // namespace

void RunMainFlow() {
  const Rtl::String installPath = ReadInstallPath();
  if (installPath.empty()) throw Rtl::Exception(Rtl::LoadResString(IDS_PRODUCT_PATH_NOT_FOUND));
  // Checking the install and starting the product are not built yet: refuse
  // rather than report a start that did not happen.
  throw Rtl::Exception(L"Internal Error: Starting the product is not available in this build.");
}

}  // namespace Launcher
