/*
 * Tells where the host keeps the user's home, the Wine prefix and temporary files. The three Wine_
 * functions pass one shared check, then give an environment variable or a fixed text.
 * GetAbsHomePath goes further and runs a shell script, whose output AbsHomeFromScriptOutput
 * reduces to one absolute path or the tilde. That result also stays in gLastAbsHome until the next
 * call or ForgetLastAbsHomePath.
 */
#include "OrnLX/OrnLXUtils/NativeDirs.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/ScriptRunner.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/Environment.h"
#include "runtime/Exceptions.h"
#include "runtime/Trim.h"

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
  // The fallback is "~/.wine"; its tilde is expanded only where the shell sees it unquoted.
  return prefix.empty() ? Wine_GetNativeHomeDir() + L"/.wine" : prefix;
}

String Wine_GetNativeTmpDir() {
  CheckNativeDirsAvailable(L"Internal Error: Wine_GetNativeTmpDir() cannot be called on Chrome OS.");
  const String tmp = Rtl::EnvironmentVariable(L"TMPDIR");
  return tmp.empty() ? String(L"/tmp/") : tmp;
}

String GetAbsHomePath() {
  String home = Wine_GetNativeHomeDir();
  String output;
  // The tilde stays unquoted: the shell expands it.
  Wine_RunScript(L"GetAbsHomePath", L"cd " + home + L"\npwd -P", String(), output);
  home = AbsHomeFromScriptOutput(output);
  // Reached only when the script did not raise; otherwise the former value stays.
  gLastAbsHome = home;
  return home;
}

String AbsHomeFromScriptOutput(const String& output) {
  TOrnStringList lines;
  lines.SetText(Rtl::Trim(output));
  // Trimming removed the line break after the path, so more than one line means the shell printed
  // something else as well.
  if (lines.Count() != 1) return L"~";
  const String line = Rtl::Trim(lines.Strings(0));
  // A one-line error message of the shell is no home.
  return StartsStr(line, L"/") ? line : String(L"~");
}

String LastAbsHomePath() { return gLastAbsHome; }

namespace OrnLXUtils {

void ForgetLastAbsHomePath() noexcept { gLastAbsHome.clear(); }

}  // namespace OrnLXUtils

}  // namespace Orn
