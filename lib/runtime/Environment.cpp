#include "Environment.h"

#include "WinApi.h"

namespace Rtl {

String EnvironmentVariable(const String& name) {
  String value(128, L'\0');
  // The size asked for may grow between the two calls when another thread
  // sets the variable: ask again until it fits.
  for (;;) {
    const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

}  // namespace Rtl
