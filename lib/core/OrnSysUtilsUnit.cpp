// Start-up and shutdown of the system unit.
#include "core/OrnSysUtils.h"

namespace Orn::OrnSysUtils {

void Initialize() {
  IsWindows10OrLater = CheckWindowsVersion(10, 0);
}

void Finalize() noexcept {}

}  // namespace Orn::OrnSysUtils
