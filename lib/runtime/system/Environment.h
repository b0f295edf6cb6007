// The process's environment variables.
#pragma once

#include "runtime/Types.h"

namespace Rtl {

// The variable's value, of any length; false when it is not set (the
// thread's last error says why).
bool TryEnvironmentVariable(const String& name, String& value);

// The variable's value; the empty text when it is not set.
String EnvironmentVariable(const String& name);

}  // namespace Rtl
