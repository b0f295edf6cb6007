#include "OrnLX/OrnLXUtils/NativeDirs.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/ScriptRunner.h"
#include "runtime/Environment.h"
#include "runtime/Exceptions.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

void CheckNativeDirsAvailable(const wchar_t* chromeOsMessage) {
  RTL_ASSERT(IsWine(), kUnit);
  Check(!IsChromeOS(), chromeOsMessage);
}

}  // namespace

String Wine_GetNativeHomeDir() {
  CheckNativeDirsAvailable(L"Internal Error: Wine_GetNativeHomeDir() cannot be called on Chrome OS.");
  return L"~";
}

String Wine_GetNativeWinePrefixDir() {
  CheckNativeDirsAvailable(L"Internal Error: Wine_GetNativeWinePrefixDir() cannot be called on Chrome OS.");
  const String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  return prefix.empty() ? Wine_GetNativeHomeDir() + L"/.wine" : prefix;
}

String Wine_GetNativeTmpDir() {
  CheckNativeDirsAvailable(L"Internal Error: Wine_GetNativeTmpDir() cannot be called on Chrome OS.");
  const String tmp = Rtl::EnvironmentVariable(L"TMPDIR");
  return tmp.empty() ? String(L"/tmp/") : tmp;
}

String GetAbsHomePath() {
  // The home marker's checks apply here too.
  Wine_GetNativeHomeDir();
  RaiseHostScriptUnavailable(L"GetAbsHomePath");
}

}  // namespace Orn
