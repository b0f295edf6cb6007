// Exception classes of the system unit; each adds only its identity.
#pragma once

#include "runtime/errors/Exceptions.h"

namespace Orn {

// Errors of library use that a user may see.
RTL_EXCEPTION_CLASS(EOrnGeneralError, Rtl::Exception);
// Programming errors; messages begin with "Internal Error: ".
RTL_EXCEPTION_CLASS(EOrnInternalError, Rtl::Exception);
// A routine or library bound on first use that cannot be found.
RTL_EXCEPTION_CLASS(EDelayedLoadLibrary, Rtl::Exception);
// A lock not acquired within its time limit.
RTL_EXCEPTION_CLASS(ETimeoutException, Rtl::EMonitorLockException);

}  // namespace Orn
