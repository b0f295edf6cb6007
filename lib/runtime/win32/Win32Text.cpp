#include "Win32Text.h"

#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SizedText.h"
#include "runtime/system/DelayLoad.h"

namespace Rtl {

namespace {

// Bound on first use: older systems lack it.
TDelayedRoutine<decltype(::GetFinalPathNameByHandleW)> gGetFinalPathNameByHandle("kernel32.dll",
                                                                                 "GetFinalPathNameByHandleW");

// By name: the program links no ntdll import library.
TDelayedRoutine<decltype(::NtQueryObject)> gNtQueryObject("ntdll.dll", "NtQueryObject");

// Wine's name for a file is its DOS-device path ("\??\Z:\tmp" for Z:\tmp),
// of which it makes the final path "\\?\Z:\tmp". Windows names a file by its
// device: no final path is made of that here.
constexpr wchar_t kWineNamePrefix[] = L"\\??\\";
constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";
constexpr std::size_t kWineNamePrefixLength = 4;

// Most locale settings (separators, day and month names) fit at once.
constexpr DWORD kLocaleInfoFirstBuffer = 16;

// GetLocaleInfoW and GetUserNameW count the terminator in what they wrote
// and in what they need, and fail with ERROR_INSUFFICIENT_BUFFER when the
// buffer is too small; TryReadSizedText wants the length written, or a size
// of at least the capacity.
DWORD LengthWithoutTerminator(DWORD written) noexcept { return written - 1; }

DWORD NeededAtLeast(DWORD needed, DWORD capacity) noexcept { return needed == 0 ? 0 : std::max(needed, capacity); }

template <typename Fill>
String ReadOrRaise(Fill&& fill) {
  String text;
  if (!fill(text)) RaiseLastOSError();
  return text;
}

// The final path made of the handle's object name, read whole: Wine 8's
// GetFinalPathNameByHandleW reads that name, the place with its links
// resolved, into a MAX_PATH buffer of its own and fails with ERROR_MORE_DATA
// past it, whatever the caller's buffer.
bool TryFinalPathFromObjectName(HANDLE entry, String& finalPath) {
  // In 8-byte units, as the name's header holds a pointer; twice MAX_PATH
  // characters fit at once.
  std::vector<std::uint64_t> buffer(MAX_PATH / 2);
  for (;;) {
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
    ULONG needed = 0;
    if (NT_SUCCESS(gNtQueryObject(entry, ObjectNameInformation, buffer.data(), size, &needed))) break;
    if (needed <= size) return false;
    buffer.assign((needed + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
  }
  const UNICODE_STRING& name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data())->Name;
  const String objectName(name.Buffer, name.Length / sizeof(wchar_t));
  if (objectName.rfind(kWineNamePrefix, 0) != 0) return false;
  finalPath = kExtendedPrefix + objectName.substr(kWineNamePrefixLength);
  return true;
}

}  // namespace

bool TryModuleFileName(HMODULE module, String& name) {
  return TryReadSizedText(
      [module](wchar_t* buffer, DWORD capacity) { return ::GetModuleFileNameW(module, buffer, capacity); }, name);
}

String ModuleFileName(HMODULE module) {
  return ReadOrRaise([module](String& name) { return TryModuleFileName(module, name); });
}

String TempPath() {
  return ReadSizedText([](wchar_t* buffer, DWORD capacity) { return ::GetTempPathW(capacity, buffer); });
}

bool TryCurrentFolder(String& folder) {
  return TryReadSizedText([](wchar_t* buffer, DWORD capacity) { return ::GetCurrentDirectoryW(capacity, buffer); },
                          folder);
}

String CurrentFolder() {
  return ReadOrRaise([](String& folder) { return TryCurrentFolder(folder); });
}

bool TryFullPathName(const String& path, String& fullPath) {
  return TryReadSizedText(
      [&path](wchar_t* buffer, DWORD capacity) {
        return ::GetFullPathNameW(path.c_str(), capacity, buffer, nullptr);
      },
      fullPath);
}

String FullPathName(const String& path) {
  return ReadOrRaise([&path](String& fullPath) { return TryFullPathName(path, fullPath); });
}

bool TryFinalPathName(HANDLE entry, String& finalPath) {
  if (TryReadSizedText(
          [entry](wchar_t* buffer, DWORD capacity) { return gGetFinalPathNameByHandle(entry, buffer, capacity, 0); },
          finalPath))
    return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_MORE_DATA && TryFinalPathFromObjectName(entry, finalPath)) return true;
  ::SetLastError(error);
  return false;
}

bool TryLocaleInfo(LCID locale, LCTYPE type, String& value) {
  return TryReadSizedText(
      [locale, type](wchar_t* buffer, DWORD capacity) -> DWORD {
        const int written = ::GetLocaleInfoW(locale, type, buffer, static_cast<int>(capacity));
        if (written > 0) return LengthWithoutTerminator(static_cast<DWORD>(written));
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return 0;
        return NeededAtLeast(static_cast<DWORD>(::GetLocaleInfoW(locale, type, nullptr, 0)), capacity);
      },
      value, kLocaleInfoFirstBuffer);
}

bool TryUserName(String& name) {
  return TryReadSizedText(
      [](wchar_t* buffer, DWORD capacity) -> DWORD {
        DWORD count = capacity;
        if (::GetUserNameW(buffer, &count)) return LengthWithoutTerminator(count);
        return ::GetLastError() == ERROR_INSUFFICIENT_BUFFER ? NeededAtLeast(count, capacity) : 0;
      },
      name);
}

}  // namespace Rtl
