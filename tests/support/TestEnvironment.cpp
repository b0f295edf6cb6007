#include "support/TestEnvironment.h"

#include "runtime/WinApi.h"

namespace OrnTest {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value) : FName(name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size > 0) {
    Rtl::String old(size, L'\0');
    old.resize(::GetEnvironmentVariableW(name, old.data(), size));
    FOldValue = old;
  }
  ::SetEnvironmentVariableW(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  ::SetEnvironmentVariableW(FName.c_str(), FOldValue ? FOldValue->c_str() : nullptr);
}

}  // namespace OrnTest
