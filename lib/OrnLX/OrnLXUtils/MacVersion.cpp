/*
 * Picks the version fields out of sw_vers output with a name-value list split at the colon.
 */
#include "OrnLX/OrnLXUtils/MacVersion.h"

#include "OrnLX/OrnLXUtils/Strings.h"
#include "core/OrnClasses.h"
#include "runtime/Trim.h"

namespace Orn {

String MacVersionFromSwVers(const String& swVersOutput) {
  TOrnStringList lines;
  lines.SetNameValueSeparator(L':');
  lines.SetText(swVersOutput);
  String text;
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"BuildVersion"})
    AppendWithSeparator(text, Rtl::Trim(lines.Values(name)), L", ");
  if (text.empty()) text = lines.CommaText();
  // Output that names neither system, such as a shell's error message, ends as "n/a" here.
  if (!ContainsText(text, L"Mac OS X") && !ContainsText(text, L"macOS")) text = L"n/a";
  return text;
}

}  // namespace Orn
