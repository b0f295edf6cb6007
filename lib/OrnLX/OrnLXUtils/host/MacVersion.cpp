#include "OrnLX/OrnLXUtils/host/MacVersion.h"

#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "core/OrnClasses.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

// Marked done only once the host answered: after a failure a later call
// asks again, instead of taking the empty text for a macOS version.
bool gMacVersionDone = false;
String gMacVersion;

}  // namespace

String GetMacVersionString() {
  if (gMacVersionDone) return gMacVersion;
  gMacVersion.clear();
  String text = L"n/a";
  if (IsWine() && !IsChromeOS()) {
    String output;
    // Only sw_vers' own answer counts: a shell's complaint about a missing
    // command quotes the script's path, which may hold any word, and a
    // sw_vers that failed has not answered. The subshell becomes sw_vers
    // (exec): one process start, as for the bare command. It is a short
    // script: sw_vers ends, and it runs on every start of the program.
    const TScopedShortScripts shortScript;
    const TScopedScriptDeadline quickQuestion(kQuickAnswerMs);
    Wine_RunScript(L"GetMacVersion", L"orn_answer=$(exec sw_vers 2>/dev/null) && printf '%s\n' \"$orn_answer\"",
                   String(), output);
    text = MacVersionFromSwVers(output);
  }
  gMacVersion = text;
  gMacVersionDone = true;
  return gMacVersion;
}

bool IsMac() { return IsWine() && GetMacVersionString() != L"n/a"; }

namespace OrnLXUtils {

void ForgetMacVersion() noexcept {
  gMacVersionDone = false;
  gMacVersion.clear();
}

}  // namespace OrnLXUtils

String MacVersionFromSwVers(const String& swVersOutput) {
  TOrnStringList lines;
  lines.SetNameValueSeparator(L':');
  lines.SetText(swVersOutput);
  String text;
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"BuildVersion"})
    AppendWithSeparator(text, Rtl::Trim(lines.Values(name)), L", ");
  if (text.empty()) text = lines.CommaText();
  if (!ContainsText(text, L"Mac OS X") && !ContainsText(text, L"macOS")) text = L"n/a";
  return text;
}

}  // namespace Orn
