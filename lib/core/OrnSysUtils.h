// The system unit: long-path file primitives, shared helpers and exception
// classes, and the runtime's start-up adjustments.
#pragma once

#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "core/OrnSysUtils/Patching.h"

namespace Orn::OrnSysUtils {

// Unit start-up and shutdown, called in order from the program's entry point.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnSysUtils
