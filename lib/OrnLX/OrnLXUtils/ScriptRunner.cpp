#include "OrnLX/OrnLXUtils/ScriptRunner.h"

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/Format.h"

namespace Orn {

void RaiseHostScriptUnavailable(const Rtl::String& scriptName) {
  throw EOrnInternalError(
      Rtl::Format(L"Internal Error: The host script \"%s\" cannot run: this build has no shell script runner.",
                  {scriptName}));
}

}  // namespace Orn
