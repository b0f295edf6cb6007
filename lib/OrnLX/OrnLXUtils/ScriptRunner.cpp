#include "OrnLX/OrnLXUtils/ScriptRunner.h"

#include "OrnLX/OrnLXUtils/PathConversion.h"
#include "OrnLX/OrnLXUtils/PathHelpers.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/Format.h"

namespace Orn {

void RaiseHostScriptUnavailable(const Rtl::String& scriptName) {
  throw EOrnInternalError(
      Rtl::Format(L"Internal Error: The host script \"%s\" cannot run: this build has no shell script runner.",
                  {scriptName}));
}

void RemoveNonEmptyDir(const Rtl::String& folder) {
  // The conversion's own errors come before the host is asked.
  Wine_ConvertDosPathToNative(IncludeTrailingBackslash(folder), /*escapeQuotes=*/false);
  RaiseHostScriptUnavailable(L"RemoveNonEmptyDir");
}

}  // namespace Orn
