/*
 * Keeps one registry key open and reads and writes typed values in it. Values can be read or
 * written only after OpenKey has succeeded, while KeyExists also works from the root. The open,
 * query and set calls pass their result through CheckResult, so FLastError holds the latest code,
 * success included. Reads learn a value's type and size from QueryValue, check them, and fetch the
 * data with a second call; writes all go through WriteData.
 */
#include "Registry.h"

#include <algorithm>
#include <utility>

#include "runtime/text/Format.h"

namespace Rtl {

namespace {

[[noreturn]] void RaiseRegistry(const wchar_t* format, const String& name) {
  throw ERegistryException(Format(format, {name}));
}

constexpr const wchar_t* kInvalidType = L"Invalid data type for '%s'";
constexpr const wchar_t* kGetFailed = L"Failed to get data for '%s'";
constexpr const wchar_t* kSetFailed = L"Failed to set data for '%s'";

// Null unless a test override lives; ReadString calls it in the gap where another writer could
// change the value.
TScopedRegistryReadPauseForTesting::TPause gBetweenSizeAndReadForTesting = nullptr;

}  // namespace

TScopedRegistryReadPauseForTesting::TScopedRegistryReadPauseForTesting(TPause betweenSizeAndRead) noexcept
    : TScopedOverride(gBetweenSizeAndReadForTesting, betweenSizeAndRead) {}

void TRegistry::SetRootKey(HKEY root) noexcept {
  // The same root keeps the open key. Another root closes it, because FCurrentPath is counted from
  // the root.
  if (root == FRootKey) return;
  CloseKey();
  FRootKey = root;
}

HKEY TRegistry::BaseKey(bool relative) const noexcept {
  // With no key open, a relative name is looked up from the root as well.
  return relative && FCurrentKey ? FCurrentKey.get() : FRootKey;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
  const bool relative = IsRelative(key);
  const String subKey = relative ? key : key.substr(1);
  UniqueRegKey opened;
  if (canCreate) {
    DWORD disposition = 0;
    CheckResult(::RegCreateKeyExW(BaseKey(relative), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, FAccess,
                                  nullptr, opened.put(), &disposition));
  } else {
    CheckResult(::RegOpenKeyExW(BaseKey(relative), subKey.c_str(), 0, FAccess, opened.put()));
  }
  // The new handle is still a local here, so a failed open leaves the previous key and path in
  // place.
  if (FLastError != ERROR_SUCCESS) return false;
  // Must run before FCurrentKey is replaced. With "Software" open, "App" gives "Software\App",
  // while "\App" gives "App".
  String path = relative && FCurrentKey ? FCurrentPath + L"\\" + subKey : subKey;
  FCurrentKey = std::move(opened);
  FCurrentPath = std::move(path);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
  const REGSAM saved = FAccess;
  // OpenKey takes its rights from FAccess, so the member is swapped for this one call and later
  // opens get the caller's rights again.
  FAccess = KEY_READ;
  const bool result = OpenKey(key, false);
  FAccess = saved;
  return result;
}

void TRegistry::CloseKey() noexcept {
  FCurrentKey.reset();
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const String& key) {
  const bool relative = IsRelative(key);
  const String subKey = relative ? key : key.substr(1);
  // Closes itself on return; the open key and its path are not touched.
  UniqueRegKey probe;
  return CheckResult(::RegOpenKeyExW(BaseKey(relative), subKey.c_str(), 0,
                                     STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                                     probe.put())) == ERROR_SUCCESS;
}

bool TRegistry::QueryValue(const String& name, ValueInfo& info) {
  // No system call is made without an open key, so FLastError keeps its earlier code.
  if (!FCurrentKey) return false;
  return CheckResult(::RegQueryValueExW(FCurrentKey.get(), name.c_str(), nullptr, &info.type, nullptr,
                                        &info.size)) == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(const String& name) {
  ValueInfo info;
  return QueryValue(name, info);
}

DWORD TRegistry::ReadData(const String& name, void* buffer, DWORD size) {
  DWORD type = REG_NONE;
  DWORD got = size;
  if (CheckResult(::RegQueryValueExW(FCurrentKey.get(), name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer),
                                     &got)) != ERROR_SUCCESS)
    RaiseRegistry(kGetFailed, name);
  return got;
}

String TRegistry::ReadTextData(const String& name, DWORD sizeHint, DWORD& got) {
  String text;
  got = sizeHint;
  for (;;) {
    // The extra character keeps the buffer larger than the size reported, even an odd one: 10
    // bytes give 6 characters, 12 bytes. If the value has grown to 20 bytes, the next round offers
    // 22.
    text.assign(got / sizeof(wchar_t) + 1, L'\0');
    got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD type = REG_NONE;
    const LONG result = CheckResult(::RegQueryValueExW(FCurrentKey.get(), name.c_str(), nullptr, &type,
                                                       reinterpret_cast<BYTE*>(text.data()), &got));
    if (result == ERROR_SUCCESS) return text;
    // Another writer made it longer since its size was read: got is its size now.
    if (result != ERROR_MORE_DATA) RaiseRegistry(kGetFailed, name);
  }
}

String TRegistry::ReadString(const String& name) {
  ValueInfo info;
  if (!QueryValue(name, info)) return {};
  if (info.type != REG_SZ && info.type != REG_EXPAND_SZ) RaiseRegistry(kInvalidType, name);
  if (gBetweenSizeAndReadForTesting) gBetweenSizeAndReadForTesting();
  // Any writer may store any byte count: the text is the whole characters
  // that were read, up to the first NUL. A trailing odd byte is no character,
  // and the stored data need not end with a terminator.
  DWORD got = 0;
  String text = ReadTextData(name, info.size, got);
  text.resize(std::min<std::size_t>(got / sizeof(wchar_t), text.size()));
  // Without a NUL, find answers npos, the largest size, and min keeps the text whole.
  text.resize(std::min(text.find(L'\0'), text.size()));
  return text;
}

template <typename T>
T TRegistry::ReadFixed(const String& name, DWORD type) {
  ValueInfo info;
  if (!QueryValue(name, info)) RaiseRegistry(kGetFailed, name);
  // The exact size is required before reading because the data goes straight into a T. If the
  // value grows after this check, the read fails and ReadData raises.
  if (info.type != type || info.size != sizeof(T)) RaiseRegistry(kInvalidType, name);
  T value{};
  ReadData(name, &value, sizeof value);
  return value;
}

int TRegistry::ReadInteger(const String& name) { return static_cast<int>(ReadFixed<DWORD>(name, REG_DWORD)); }

double TRegistry::ReadFloat(const String& name) { return ReadFixed<double>(name, REG_BINARY); }

void TRegistry::WriteData(const String& name, DWORD type, const void* data, DWORD size) {
  // A missing key raises the same error as a failed write, but leaves FLastError unchanged.
  if (!FCurrentKey || CheckResult(::RegSetValueExW(FCurrentKey.get(), name.c_str(), 0, type,
                                                   static_cast<const BYTE*>(data), size)) != ERROR_SUCCESS)
    RaiseRegistry(kSetFailed, name);
}

void TRegistry::WriteString(const String& name, const String& value) {
  // The stored size counts the terminator: "ab" takes 3 characters, 6 bytes.
  const std::size_t bytes = (value.size() + 1) * sizeof(wchar_t);
  // The system call takes a DWORD size, so a longer text is refused before the cast could cut the
  // count.
  if (bytes > MAXDWORD) RaiseRangeError();
  WriteData(name, REG_SZ, value.c_str(), static_cast<DWORD>(bytes));
}

void TRegistry::WriteInteger(const String& name, int value) {
  const DWORD data = static_cast<DWORD>(value);
  WriteData(name, REG_DWORD, &data, sizeof data);
}

void TRegistry::WriteFloat(const String& name, double value) { WriteData(name, REG_BINARY, &value, sizeof value); }

}  // namespace Rtl
