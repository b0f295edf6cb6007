// A registry key of the test's own under HKEY_CURRENT_USER (by default a
// fresh one below Software\OrnTests), deleted with its subkeys afterwards.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace OrnTest {

class TestRegistryKey {
 public:
  // Software\OrnTests\<unique>.
  TestRegistryKey();
  // A key at a path that the test alone uses (such as Wine's settings for a
  // program name of the test's own).
  explicit TestRegistryKey(Rtl::String path);
  TestRegistryKey(const TestRegistryKey&) = delete;
  TestRegistryKey& operator=(const TestRegistryKey&) = delete;
  ~TestRegistryKey();

  HKEY Root() const noexcept { return HKEY_CURRENT_USER; }
  // Key path below the root, without a leading backslash.
  const Rtl::String& Path() const noexcept { return FPath; }

 private:
  Rtl::String FPath;
};

// Creates or opens HKEY_CURRENT_USER\path with all access; raises EOSError.
Rtl::UniqueRegKey CreateUserKey(const Rtl::String& path);
// Writes a value at HKEY_CURRENT_USER\keyPath, creating the key; raises EOSError.
void WriteUserValue(const Rtl::String& keyPath, const Rtl::String& name, DWORD type, const void* data, DWORD size);
void WriteUserString(const Rtl::String& keyPath, const Rtl::String& name, const Rtl::String& value);

}  // namespace OrnTest
