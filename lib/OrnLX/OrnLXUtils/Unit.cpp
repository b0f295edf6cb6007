#include "OrnLX/OrnLXUtils/Unit.h"

#include <memory>

#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/HostShell.h"
#include "OrnLX/OrnLXUtils/PathConversion.h"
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
