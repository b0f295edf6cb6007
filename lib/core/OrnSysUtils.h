// The system unit: long-path file primitives, shared helpers and exception
// classes, and the runtime's start-up adjustments.
#pragma once

#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "core/OrnSysUtils/Patching.h"
#include "core/OrnSysUtils/Startup.h"
#include "core/OrnSysUtils/Unit.h"
