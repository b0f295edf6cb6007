#include "support/TestEnvironment.h"

#include "runtime/SizedText.h"
#include "runtime/WinApi.h"

namespace OrnTest {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value) : FName(name) {
  Rtl::String old;
  if (Rtl::TryReadSizedText([&](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name, buffer, size); },
                            old))
    FOldValue = old;
  ::SetEnvironmentVariableW(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  ::SetEnvironmentVariableW(FName.c_str(), FOldValue ? FOldValue->c_str() : nullptr);
}

}  // namespace OrnTest
