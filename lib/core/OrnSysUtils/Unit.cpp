/*
 * Runs the system unit's start-up steps and takes back the failure hook and the decoder at
 * shutdown, while the word lists and date format stay changed.
 */
#include "core/OrnSysUtils/Unit.h"

#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/Startup.h"
#include "runtime/system/DelayLoad.h"

namespace Orn::OrnSysUtils {

void Initialize() {
  CompleteBoolStrs();
  StartLenientDecoding();
  IsWindows10OrLater = CheckWindowsVersion(10, 0);
  RepairBulgarianShortDateFormat();
  Rtl::SetDliFailureHook(&DelayedLoadFailure);
}

void Finalize() noexcept {
  Rtl::SetDliFailureHook(nullptr);
  StopLenientDecoding();
}

}  // namespace Orn::OrnSysUtils
