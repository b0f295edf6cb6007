#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/processes/ScriptAnswer.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

// Overwritten by every GetAbsHomePath; the start-up self-test reads it.
String gLastAbsHome;

void CheckNativeDirsAvailable(const wchar_t* chromeOsMessage) {
  RTL_ASSERT(IsWine(), kUnit);
  Check(!IsChromeOS(), chromeOsMessage);
}

// The DOS path of a host path: drive Z is the host's root.
String HostPathOnDriveZ(const String& nativePath) {
  String path = L"Z:" + nativePath;
  for (wchar_t& ch : path)
    if (ch == L'/') ch = L'\\';
  return path;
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

// Only the absolute path of an existing folder: a relative one names a
// folder below whatever the working folder is, and a literal tilde (as a
// quoted assignment leaves it) would need the home, which is found by a
// script in this very folder. The test is the plain rule that drive Z is
// the host's root, so it asks the host nothing.
String Wine_GetNativeTmpDir() {
  CheckNativeDirsAvailable(L"Internal Error: Wine_GetNativeTmpDir() cannot be called on Chrome OS.");
  const String tmp = Rtl::EnvironmentVariable(L"TMPDIR");
  if (tmp.starts_with(L"/") && DirectoryExistsLong(HostPathOnDriveZ(tmp), /*followLink=*/true)) return tmp;
  return L"/tmp/";
}

String GetAbsHomePath() {
  const String home = Wine_GetNativeHomeDir();
  String output;
  {
    // The tilde stays unquoted: the shell expands it to HOME as it is,
    // trailing blanks and line breaks included, and leaves it as it is
    // where HOME is empty. Only an absolute path that the shell can enter
    // counts; cd's complaints, which may begin with the script's path, are
    // not printed.
    const TScopedScriptDeadline quickQuestion(kQuickAnswerMs);
    Wine_RunScript(L"GetAbsHomePath",
                   L"orn_home=" + home + L"\ncase $orn_home in /*) cd -- \"$orn_home\" 2>/dev/null && " +
                       CaptureExactly(L"orn_home", L"pwd -P") + L" && " + PrintFramed(L"orn_home") + L" ;; esac",
                   String(), output);
  }
  const String answer = AbsHomeFromScriptOutput(output);
  if (answer.empty())
    throw EExtraInfoException(L"Internal Error: The host names no home folder (HOME is empty or no folder).",
                              L"HOME: " + Rtl::EnvironmentVariable(L"HOME") + L"\r\nOUTPUT: " + output);
  gLastAbsHome = answer;
  return answer;
}

String AbsHomeFromScriptOutput(const String& output) {
  String answer;
  return FramedAnswer(output, answer) && answer.starts_with(L"/") ? answer : String();
}

String LastAbsHomePath() { return gLastAbsHome; }

namespace OrnLXUtils {

void ForgetLastAbsHomePath() noexcept { gLastAbsHome.clear(); }

}  // namespace OrnLXUtils

}  // namespace Orn
