#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

// Overwritten by every GetAbsHomePath; the start-up self-test reads it.
String gLastAbsHome;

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
  const String home = Wine_GetNativeHomeDir();
  String output;
  // The tilde stays unquoted: the shell expands it, and leaves it as it is
  // where HOME is empty. Only an absolute path that the shell can enter
  // counts; cd's complaints, which may begin with the script's path, are
  // not printed.
  Wine_RunScript(L"GetAbsHomePath",
                 L"orn_home=" + home + L"\ncase $orn_home in /*) cd -- \"$orn_home\" 2>/dev/null && pwd -P ;; esac",
                 String(), output);
  const String answer = AbsHomeFromScriptOutput(output);
  if (answer.empty())
    throw EExtraInfoException(L"Internal Error: The host names no home folder (HOME is empty or no folder).",
                              L"HOME: " + Rtl::EnvironmentVariable(L"HOME") + L"\r\nOUTPUT: " + output);
  gLastAbsHome = answer;
  return answer;
}

String AbsHomeFromScriptOutput(const String& output) {
  TOrnStringList lines;
  lines.SetText(Rtl::Trim(output));
  if (lines.Count() != 1) return String();
  const String line = Rtl::Trim(lines.Strings(0));
  return StartsStr(line, L"/") ? line : String();
}

String LastAbsHomePath() { return gLastAbsHome; }

namespace OrnLXUtils {

void ForgetLastAbsHomePath() noexcept { gLastAbsHome.clear(); }

}  // namespace OrnLXUtils

}  // namespace Orn
