#include "support/TestEnvironment.h"

#include "runtime/Exceptions.h"
#include "runtime/WinApi.h"

namespace OrnTest {

namespace {

std::optional<Rtl::String> ReadVariable(const Rtl::String& name) {
  Rtl::String value(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    const DWORD error = ::GetLastError();
    if (length == 0 && error == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

void WriteVariable(const Rtl::String& name, const std::optional<Rtl::String>& value) {
  if (!::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr)) {
    const DWORD error = ::GetLastError();
    // Removing a variable that is not there is no failure.
    if (value || error != ERROR_ENVVAR_NOT_FOUND) Rtl::RaiseLastOSError(error);
  }
}

}  // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable(Rtl::String name, const std::optional<Rtl::String>& value)
    : FName(std::move(name)), FPrevious(ReadVariable(FName)) {
  WriteVariable(FName, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  try {
    WriteVariable(FName, FPrevious);
  } catch (...) {
  }
}

}  // namespace OrnTest
