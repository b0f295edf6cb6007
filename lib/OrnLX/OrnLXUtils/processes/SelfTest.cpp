/*
 * Proves once per Wine prefix that host scripts can run, by making the first real lookups that
 * need one. SelfTestDue decides from the registry marker, and RunSelfTest does the lookups and
 * writes the marker last, so a failure on the way leaves the test due at the next start. A failed
 * data-folder lookup ends the process with a message box worded by StartupErrorText.
 */
#include "OrnLX/OrnLXUtils/processes/SelfTest.h"

#include <typeinfo>

#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/errors/TypeInfo.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

namespace {

constexpr const wchar_t* kCaption = L"Startup Error";
constexpr const wchar_t* kWrongWordSizeText =
    L"This program needs to be able to run 32-bit shell scripts.\r\n"
    L"You have a 64-bit /bin/bash or /bin/sh\r\n"
    L"Look into \"DebootstrapChroot\" on how to emulate a 32-bit shell.";

// Ends at once: the program cannot work on this host, and the shutdown
// would run host scripts again. What the test made stays for a later
// run's clean-up.
[[noreturn]] void EndWithStartupError(const String& text) {
  ::MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK);
  ::ExitProcess(0);
}

}  // namespace

bool SelfTestDue() {
  return IsWine() && !IsChromeOS() &&
         !RegReadBoolDef(HKEY_CURRENT_USER, kSelfTestMarkerKey, kSelfTestMarkerValue, /*defaultValue=*/false);
}

String StartupErrorText(const std::exception& error) {
  if (const auto* rtlError = dynamic_cast<const Rtl::Exception*>(&error)) {
    // An EOSError with another code falls through to the general text below.
    if (const auto* osError = dynamic_cast<const Rtl::EOSError*>(rtlError);
        osError && osError->ErrorCode() == ERROR_BAD_EXE_FORMAT)
      return kWrongWordSizeText;
    return String(rtlError->ClassName()) + L": " + rtlError->Message() + L"\r\n\r\n" + rtlError->StackTrace();
  }
  return Rtl::ReadableTypeName(typeid(error)) + L": " + Rtl::Utf8ToWide(error.what()) + L"\r\n\r\n";
}

void RunSelfTest() {
  try {
    // The call is made for its effect, the kept answer. A folder already kept, even one set
    // through SetLocalAppDataDir, skips it and leaves the home lookup below as the check.
    if (!LocalAppDataDirKnown()) GetLocalAppDataDir();
  } catch (const std::exception& error) {
    EndWithStartupError(StartupErrorText(error));
  }
  // Outside the try block: an error here reaches the caller without a box, and the marker stays
  // unwritten.
  if (LastAbsHomePath().empty()) GetAbsHomePath();
  RegWriteBool(HKEY_CURRENT_USER, kSelfTestMarkerKey, kSelfTestMarkerValue, true);
}

}  // namespace Orn
