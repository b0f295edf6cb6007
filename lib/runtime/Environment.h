// The process's environment variables.
#pragma once

#include "Types.h"

namespace Rtl {

// The variable's value; empty when it is not set (or set to the empty text).
String EnvironmentVariable(const String& name);

}  // namespace Rtl
