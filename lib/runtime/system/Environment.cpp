/*
 * Reads environment variables by giving TryReadSizedText a callback around
 * GetEnvironmentVariableW; EnvironmentVariable turns a failed read into the empty text.
 */
#include "Environment.h"

#include "runtime/win32/SizedText.h"
#include "runtime/win32/WinApi.h"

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
