// The process's environment variables.
#pragma once

#include "Types.h"

namespace Rtl {

// The variable's value; the empty text when it is not set.
String EnvironmentVariable(const String& name);

}  // namespace Rtl
