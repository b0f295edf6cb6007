#include "Win32Text.h"

#include <algorithm>

#include "SizedText.h"
#include "runtime/system/DelayLoad.h"

namespace Rtl {

namespace {

// Bound on first use: older systems lack it.
TDelayedRoutine<decltype(::GetFinalPathNameByHandleW)> gGetFinalPathNameByHandle("kernel32.dll",
                                                                                 "GetFinalPathNameByHandleW");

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
  return TryReadSizedText(
      [entry](wchar_t* buffer, DWORD capacity) { return gGetFinalPathNameByHandle(entry, buffer, capacity, 0); },
      finalPath);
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
