#include "Environment.h"

#include "SizedText.h"

namespace Rtl {

String EnvironmentVariable(const String& name) {
  return QuerySizedText(
      [&name](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name.c_str(), buffer, size); }, 128);
}

}  // namespace Rtl
