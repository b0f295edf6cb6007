/*
 * Saves a variable's value before overwriting it and puts it back on destruction; a separate check
 * reads the host profile.
 */
#include "support/TestEnvironment.h"

#include "runtime/system/Environment.h"
#include "runtime/win32/WinApi.h"

namespace OrnTest {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value) : FName(name) {
  Rtl::String old;
  // Without an old value FOldValue stays empty, and the destructor passes null, which removes the
  // variable.
  if (Rtl::TryEnvironmentVariable(name, old)) FOldValue = old;
  ::SetEnvironmentVariableW(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  ::SetEnvironmentVariableW(FName.c_str(), FOldValue ? FOldValue->c_str() : nullptr);
}

bool HostHasNoLoopback() {
  const Rtl::String profile = Rtl::EnvironmentVariable(L"ORN_HOST_PROFILE");
  return profile == L"noloopback" || profile == L"lossyloopback";
}

}  // namespace OrnTest
