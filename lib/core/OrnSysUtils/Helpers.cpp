/*
 * Gathers small helpers for locks, tick counts, the Windows version, text and console output. The
 * lock functions check for null before they enter the monitor, with or without a time limit.
 * WriteConsoleLine obtains an output handle, switches the console to UTF-8 where it can, then
 * converts and writes the line; gConsoleIsUtf8 carries the result of that switch from call to
 * call.
 */
#include "core/OrnSysUtils/Helpers.h"

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/text/LocaleText.h"
#include "runtime/text/TextConvert.h"

namespace Orn {

bool IsWindows10OrLater = false;

namespace {

bool gConsoleIsUtf8 = false;

void CheckAssigned(const Rtl::TMonitor* object) {
  if (!object) throw Rtl::EArgumentNilException(L"Internal Error: The object to lock was not assigned.");
}

void WriteBytes(HANDLE output, const void* data, std::size_t size) {
  DWORD written = 0;
  if (!::WriteFile(output, data, static_cast<DWORD>(size), &written, nullptr) || written != size) {
    const DWORD error = ::GetLastError();
    throw Rtl::EInOutError(Rtl::SysErrorMessage(error));
  }
}

HANDLE RequireStandardOutput() {
  HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  // A null handle means the process has no standard output, so a console is allocated and the
  // handle asked for again.
  if (output == nullptr || output == INVALID_HANDLE_VALUE) {
    if (!::AllocConsole()) throw Rtl::Exception(L"Internal Error: Console could not be allocated.");
    output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
      throw Rtl::Exception(L"Internal Error: No standard output is available.");
  }
  return output;
}

}  // namespace

bool TryLockObject(Rtl::TMonitor* object, DWORD timeoutMs) {
  CheckAssigned(object);
  return object->Enter(timeoutMs);
}

void LockObject(Rtl::TMonitor* object, DWORD timeoutMs) {
  if (!TryLockObject(object, timeoutMs)) throw ETimeoutException(L"Internal Error: The lock could not be acquired.");
}

void LockObject(Rtl::TMonitor* object) {
  CheckAssigned(object);
  object->Enter(INFINITE);
}

DWORD TicksSince(DWORD startTicks) noexcept { return TicksBetween(startTicks, ::GetTickCount()); }

DWORD TicksBetween(DWORD startTicks, DWORD nowTicks) noexcept {
  // Start 100 and now 350 give 250. A now below the start, as after the counter wraps to 0, gives
  // 2147483647 and not the wrapped difference.
  return nowTicks < startTicks ? 2147483647u : nowTicks - startTicks;
}

bool CheckWindowsVersion(DWORD major, DWORD minor) noexcept {
  // RtlGetVersion reports the real version, unlike GetVersionEx without a manifest.
  using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
  static const auto rtlGetVersion = reinterpret_cast<RtlGetVersionProc>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return false;
  // The minor number counts only when the majors are equal: asked for 6.1, version 10.0 passes
  // because 10 is above 6.
  return info.dwMajorVersion > major || (info.dwMajorVersion == major && info.dwMinorVersion >= minor);
}

HANDLE CheckHandleResult(HANDLE value) {
  // A null handle passes through, so this suits calls that report failure with
  // INVALID_HANDLE_VALUE.
  if (value == INVALID_HANDLE_VALUE) Rtl::RaiseLastOSError();
  return value;
}

bool SameTextLocale(StringView a, StringView b) { return Rtl::CompareTextLocale(a, b) == 0; }
String LowerCaseLocale(StringView text) { return Rtl::LowerCaseLocale(text); }
String UpperCaseLocale(StringView text) { return Rtl::UpperCaseLocale(text); }

std::size_t PosText(StringView sub, StringView text) {
  if (sub.empty()) return 0;
  // Looking for "lo" in "Hello" searches "HELLO" for "LO", finds index 3 and answers 4, which
  // leaves 0 free for not found.
  const std::size_t at = UpperCaseLocale(text).find(UpperCaseLocale(sub));
  return at == String::npos ? 0 : at + 1;
}

bool EndsWithStr(StringView text, StringView suffix) noexcept {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

wchar_t FirstChar(StringView text) noexcept { return text.empty() ? L'\0' : text.front(); }
wchar_t LastChar(StringView text) noexcept { return text.empty() ? L'\0' : text.back(); }

bool IsDecimalDigit(wchar_t ch) noexcept {
  // Up to 255 just 0 to 9 count, so superscript two (U+00B2) is refused without asking the system.
  if (ch <= 255) return ch >= L'0' && ch <= L'9';
  WORD type = 0;
  return ::GetStringTypeW(CT_CTYPE1, &ch, 1, &type) && (type & C1_DIGIT) != 0;
}

void WriteConsoleLine(StringView text) {
  HANDLE output = RequireStandardOutput();
  if (!gConsoleIsUtf8) {
    gConsoleIsUtf8 = ::SetConsoleOutputCP(CP_UTF8) != 0;
    // Output redirected to a file gets the mark, and just once, as the flag is already set on the
    // next call.
    if (gConsoleIsUtf8 && ::GetFileType(output) == FILE_TYPE_DISK) {
      static const unsigned char kPreamble[] = {0xEF, 0xBB, 0xBF};
      WriteBytes(output, kPreamble, sizeof kPreamble);
      ::FlushFileBuffers(output);
    }
  }
  // GetConsoleOutputCP answers 0 when it fails; the ANSI code page then stands in.
  const UINT codePage = gConsoleIsUtf8 ? CP_UTF8 : ::GetConsoleOutputCP();
  const std::string bytes = Rtl::WideToCodePage(codePage ? codePage : ::GetACP(), String(text) + L"\r\n");
  WriteBytes(output, bytes.data(), bytes.size());
}

}  // namespace Orn
