/*
 * Lets a parent prepare registry contents for a child process. The parent writes below its test
 * key, in one branch per root, and ForChildren puts that key's path in an environment variable.
 * The child's ApplyRegistryRedirect reads the variable and maps both root keys onto the branches,
 * so the child's ordinary registry calls land there and the parent can read the results back.
 */
#include "support/TestRegistryRedirect.h"

#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/Unique.h"

namespace OrnTest {

namespace {

constexpr const wchar_t* kRedirectVariable = L"ORN_TEST_REGISTRY_REDIRECT";

const wchar_t* RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return L"HKCU";
  if (root == HKEY_LOCAL_MACHINE) return L"HKLM";
  throw Rtl::EArgumentException(L"only HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are redirected");
}

// The system keeps its own reference to the target, so the caller may close its handle once this
// returns.
void Override(HKEY root, const Rtl::UniqueRegKey& target) {
  const LONG result = ::RegOverridePredefKey(root, target.get());
  if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
}

}  // namespace

RedirectedRegistry::RedirectedRegistry() {
  WriteDword(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils", 1);
}

Rtl::String RedirectedRegistry::KeyFor(HKEY root, const Rtl::String& keyPath) const {
  // HKEY_CURRENT_USER with Software\Wine becomes the test key's path plus \HKCU\Software\Wine; an
  // empty keyPath names the branch itself, without a trailing backslash.
  return FKey.Path() + L"\\" + RootName(root) + (keyPath.empty() ? L"" : L"\\" + keyPath);
}

void RedirectedRegistry::WriteString(HKEY root, const Rtl::String& keyPath, const Rtl::String& name,
                                     const Rtl::String& value) {
  WriteUserString(KeyFor(root, keyPath), name, value);
}

void RedirectedRegistry::WriteDword(HKEY root, const Rtl::String& keyPath, const Rtl::String& name, DWORD value) {
  WriteUserValue(KeyFor(root, keyPath), name, REG_DWORD, &value, sizeof value);
}

void RedirectedRegistry::RemoveValue(HKEY root, const Rtl::String& keyPath, const Rtl::String& name) {
  const Rtl::UniqueRegKey key = CreateUserKey(KeyFor(root, keyPath));
  const LONG result = ::RegDeleteValueW(key.get(), name.c_str());
  // A value that is already absent counts as removed, though the key itself has been created by
  // then.
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
}

std::optional<std::pair<DWORD, DWORD>> RedirectedRegistry::ReadDword(HKEY root, const Rtl::String& keyPath,
                                                                     const Rtl::String& name) const {
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof data;
  // Any type is accepted so that a test can check the type too, but data longer than four bytes
  // raises.
  const LONG result = ::RegGetValueW(HKEY_CURRENT_USER, KeyFor(root, keyPath).c_str(), name.c_str(), RRF_RT_ANY,
                                     &type, &data, &size);
  if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
  return std::make_pair(type, data);
}

ScopedEnvironmentVariable RedirectedRegistry::ForChildren() const {
  return ScopedEnvironmentVariable(kRedirectVariable, FKey.Path().c_str());
}

void ApplyRegistryRedirect() {
  const Rtl::String base = Rtl::EnvironmentVariable(kRedirectVariable);
  // Without the variable the process keeps its real root keys.
  if (base.empty()) return;
  // Both targets are opened through the real HKEY_CURRENT_USER before either root is redirected.
  Rtl::UniqueRegKey currentUser = CreateUserKey(base + L"\\HKCU");
  Rtl::UniqueRegKey localMachine = CreateUserKey(base + L"\\HKLM");
  Override(HKEY_CURRENT_USER, currentUser);
  Override(HKEY_LOCAL_MACHINE, localMachine);
}

}  // namespace OrnTest
