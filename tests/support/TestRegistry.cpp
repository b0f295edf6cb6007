/*
 * Gives a test its own registry key under HKEY_CURRENT_USER and writes values there. Value writes
 * go through CreateUserKey, so missing keys appear on the way, and a failing call raises.
 */
#include "support/TestRegistry.h"

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"

namespace OrnTest {

namespace {

// Process id plus counter keeps parallel test processes and several keys in one process apart:
// process 1234 gets 1234_1, then 1234_2.
Rtl::String UniquePath() {
  static LONG counter = 0;
  return L"Software\\OrnTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
         std::to_wstring(::InterlockedIncrement(&counter));
}

}  // namespace

TestRegistryKey::TestRegistryKey() : TestRegistryKey(UniquePath()) {}

TestRegistryKey::TestRegistryKey(Rtl::String path) : FPath(std::move(path)) { CreateUserKey(FPath); }

// Results are ignored, since a destructor must not throw.
TestRegistryKey::~TestRegistryKey() {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
  ::RegDeleteKeyW(HKEY_CURRENT_USER, FPath.c_str());
}

Rtl::UniqueRegKey CreateUserKey(const Rtl::String& path) {
  Rtl::UniqueRegKey key;
  const LONG result =
      ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
  // Registry functions return their error instead of setting the last error, so it is passed on
  // explicitly.
  if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
  return key;
}

void WriteUserValue(const Rtl::String& keyPath, const Rtl::String& name, DWORD type, const void* data, DWORD size) {
  const Rtl::UniqueRegKey key = CreateUserKey(keyPath);
  const LONG result = ::RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
}

void WriteUserString(const Rtl::String& keyPath, const Rtl::String& name, const Rtl::String& value) {
  // REG_SZ data includes the terminator: "abc" is (3 + 1) * 2 = 8 bytes.
  WriteUserValue(keyPath, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace OrnTest
