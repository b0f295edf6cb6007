/*
 * Reads environment variables by passing a GetEnvironmentVariableW query to TryReadSizedText; when
 * that reports failure, EnvironmentVariable answers an empty text.
 */
#include "Environment.h"

#include "SizedText.h"
#include "WinApi.h"

namespace Rtl {

bool TryEnvironmentVariable(const String& name, String& value) {
  return TryReadSizedText(
      [&](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name.c_str(), buffer, size); }, value);
}

String EnvironmentVariable(const String& name) {
  String value;
  return TryEnvironmentVariable(name, value) ? value : String();
}

}  // namespace Rtl
