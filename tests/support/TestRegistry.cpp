#include "support/TestRegistry.h"

#include "runtime/Exceptions.h"
#include "runtime/Unique.h"

namespace OrnTest {

TestRegistryKey::TestRegistryKey() {
  static LONG counter = 0;
  FPath = L"Software\\OrnTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
          std::to_wstring(::InterlockedIncrement(&counter));
  Rtl::UniqueRegKey key;
  const LONG result = ::RegCreateKeyExW(HKEY_CURRENT_USER, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        key.put(), nullptr);
  if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
}

TestRegistryKey::~TestRegistryKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str()); ::RegDeleteKeyW(HKEY_CURRENT_USER, FPath.c_str()); }

}  // namespace OrnTest
