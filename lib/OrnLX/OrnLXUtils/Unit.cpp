// Start-up and shutdown of the utility unit.
#include <memory>

#include "OrnLX/OrnLXUtils.h"
#include "OrnLX/OrnLXUtils/Unit.h"
#include "core/OrnSysUtils/Helpers.h"

namespace Orn::OrnLXUtils {

namespace {

std::unique_ptr<Rtl::TMonitor> gRandomLock;

}  // namespace

Rtl::TMonitor* RandomLock() noexcept { return gRandomLock.get(); }

void Initialize() { gRandomLock = std::make_unique<Rtl::TMonitor>(); }

void Finalize() noexcept {
  FreePathConversionCaches();
  FreeAndClear(gRandomLock);
  ReleaseWineTrickAnswers();
  ForgetShellPath();
}

}  // namespace Orn::OrnLXUtils
