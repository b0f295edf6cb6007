#include "Environment.h"

#include "SizedText.h"
#include "WinApi.h"

namespace Rtl {

String EnvironmentVariable(const String& name) {
  String value;
  if (!TryReadSizedText(
          [&](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name.c_str(), buffer, size); }, value))
    return {};
  return value;
}

}  // namespace Rtl
