// A registry key of the test's own under HKEY_CURRENT_USER\Software\OrnTests,
// deleted with its subkeys afterwards.
#pragma once

#include "runtime/Types.h"
#include "runtime/WinApi.h"

namespace OrnTest {

class TestRegistryKey {
 public:
  TestRegistryKey();
  TestRegistryKey(const TestRegistryKey&) = delete;
  TestRegistryKey& operator=(const TestRegistryKey&) = delete;
  ~TestRegistryKey();

  HKEY Root() const noexcept { return HKEY_CURRENT_USER; }
  // Key path below the root, without a leading backslash: Software\OrnTests\<unique>.
  const Rtl::String& Path() const noexcept { return FPath; }

 private:
  Rtl::String FPath;
};

}  // namespace OrnTest
