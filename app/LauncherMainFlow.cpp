#include "LauncherMainFlow.h"

#include "InfoPlistPatch.h"
#include "LauncherStrings.h"
#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/host/Wineskin.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Resources.h"
#include "runtime/text/Format.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Launcher {

namespace {

// The product's installer registers in the view of its own word size. The
// 32-bit view comes first, the one the 32-bit launcher has always read; the
// 64-bit view serves when it names nothing. So either build finds a product
// that either installer registered.
Rtl::String ReadInstallPath() {
  for (const Orn::TRegistryView view : {Orn::TRegistryView::Registry32, Orn::TRegistryView::Registry64}) {
    Rtl::String installPath =
        Orn::RegReadStringDef(HKEY_LOCAL_MACHINE, kInstallKey, kInstallValue, Rtl::String(), view);
    if (!installPath.empty()) return installPath;
  }
  return Rtl::String();
}

[[noreturn]] void RaiseNotFound(UINT messageId, const Rtl::String& path) {
  throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(messageId), {path}));
}

// A path by which the product can be started. A program path must be shorter
// than MAX_PATH: Windows answers a longer one with "path not found" in every
// form, the extended-length one included. Wine 8 lengthens a new process's
// image path into a MAX_PATH buffer that it leaves unfilled when the long
// form does not fit, so a short form does not help there either.
Rtl::String StartablePath(const Rtl::String& productPath) {
  if (productPath.size() < MAX_PATH) return productPath;
  throw Rtl::Exception(Rtl::Format(Rtl::LoadResString(IDS_PRODUCT_PATH_TOO_LONG), {productPath}));
}

// How long the launcher holds back its own end for a product that does not
// come to wait for input.
constexpr DWORD kProductReadyWaitMs = 5000;

// Starts the product (a startable path) in its own folder with the
// launcher's environment, and leaves it running. The launcher's end (the
// units' clean-ups, a host script among them) waits until the product is
// ready for input: run during its start, it slowed that start by a tenth.
void StartProduct(const Rtl::String& startable) {
  const Rtl::UniqueProcessInfo product =
      Orn::StartProcess(L"\"" + startable + L"\"", ProductFolder(startable), SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS,
                        /*userAccount=*/L"", /*password=*/L"", /*environment=*/nullptr, /*stdInputText=*/L"");
  ::WaitForInputIdle(product.Process.get(), kProductReadyWaitMs);
}

// The DOS path of the Info.plist of the wrapper around the prefix; empty
// outside a wrapper or when the wrapper has none.
Rtl::String WrapperInfoPlist() {
  Rtl::String wineskinVersion, wineVersion, wrapperPath;
  if (!Orn::Wine_GetWineskinInfo(wineskinVersion, wineVersion, wrapperPath)) return Rtl::String();
  const Rtl::String plistPath = Orn::Wine_ConvertNativePathToDos(wrapperPath + kWrapperPlistSuffix);
  return Orn::FileExistsLong(plistPath, /*FollowLink=*/true) ? plistPath : Rtl::String();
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
  // A product that cannot be started is refused before the plist names it.
  const Rtl::String startable = StartablePath(productPath);

  // Inside a Wineskin wrapper its Info.plist is made to name the product;
  // anywhere else the product starts straight away.
  const Rtl::String plistPath = WrapperInfoPlist();
  if (!plistPath.empty()) PatchInfoPlist(productPath, plistPath);

  StartProduct(startable);
}

}  // namespace Launcher
