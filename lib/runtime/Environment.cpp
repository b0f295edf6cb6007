#include "Environment.h"

#include "WinApi.h"

namespace Rtl {

String EnvironmentVariable(const String& name) {
  String value(64, L'\0');
  for (;;) {
    // The answer is the length without the NUL when the value fits, else the
    // size needed with it; 0 for a missing or empty variable.
    const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

}  // namespace Rtl
