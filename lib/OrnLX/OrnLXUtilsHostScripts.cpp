/*
 * Raises EOrnInternalError with the script's name in the text on every call, so control never
 * returns to the caller.
 */
#include "OrnLX/OrnLXUtilsHostScripts.h"

#include "core/OrnSysUtilsExceptions.h"
#include "runtime/Format.h"

namespace Orn {

void RaiseHostScriptUnavailable(const Rtl::String& scriptName) {
  throw EOrnInternalError(
      Rtl::Format(L"Internal Error: The host script \"%s\" cannot run: this build has no shell script runner.",
                  {scriptName}));
}

}  // namespace Orn
