/*
 * Builds the texts and stack records that exceptions carry, and supplies the functions that raise
 * the common ones. A record is captured by RaiseHook at the throw, shared by copies of the
 * exception, and rendered only when StackTrace is called. The UTF-8 text for what() is likewise
 * made on demand and kept until the message changes. Operating-system failures go from an error
 * code through SysErrorMessage and MakeOSError into the exception thrown.
 */
#include "Exceptions.h"

#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"

namespace Rtl {

Exception::Exception(String message) : FMessage(std::move(message)) {}

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  // Drops the cached text so that the next what() uses the new message; pointers returned by
  // earlier calls become invalid.
  FWhat.clear();
}

String Exception::StackTrace() const {
  if (!FStackInfo || !StackInfoHooks::GetStackInfoString) return {};
  return StackInfoHooks::GetStackInfoString(FStackInfo.get());
}

void Exception::RaiseHook(const EXCEPTION_RECORD& record) noexcept {
  GetExceptionStackInfoProc capture = StackInfoHooks::GetExceptionStackInfo;
  if (!capture) return;
  try {
    void* info = capture(&record, this, nullptr);
    // The same object raised again keeps the record it already owns.
    if (info && info != FStackInfo.get()) {
      // The clean-up hook is looked up when the last owner lets go, not at capture, so it must
      // still be installed then for the record to be freed.
      FStackInfo = std::shared_ptr<void>(info, [](void* p) {
        if (CleanUpStackInfoProc cleanUp = StackInfoHooks::CleanUpStackInfo) cleanUp(p);
      });
    }
  } catch (...) {
    // A failing hook must not replace the exception being thrown.
  }
}

const char* Exception::what() const noexcept {
  if (FWhat.empty()) {
    try {
      FWhat = WideToUtf8(String(ClassName()) + L": " + FMessage);
    } catch (...) {
      // Since what() may not throw, a failed conversion answers a fixed text.
      return "Exception";
    }
  }
  return FWhat.c_str();
}

String SysErrorMessage(DWORD errorCode) {
  wchar_t* buffer = nullptr;
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                  nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Takes over the buffer the system allocated, so it is released on every return path, including
  // the early one.
  std::unique_ptr<wchar_t, decltype(&::LocalFree)> owner(buffer, &::LocalFree);
  if (length == 0 || !buffer) return {};
  while (length > 0 && (buffer[length - 1] <= L' ' || buffer[length - 1] == L'.')) --length;
  return String(buffer, length);
}

// The class library prints the code as a signed 32-bit number.
EOSError MakeOSError(DWORD errorCode) {
  // Code 0 has no failure to describe, so it gets a fixed text. Other codes print signed:
  // 0x80004005 shows as -2147467259.
  if (errorCode == 0) return EOSError(L"A call to an OS function failed", 0);
  return EOSError(
      Format(L"System Error.  Code: %d.\r\n%s", {static_cast<std::int32_t>(errorCode), SysErrorMessage(errorCode)}),
      errorCode);
}

void RaiseLastOSError(DWORD errorCode) { throw MakeOSError(errorCode); }

void RaiseLastOSError() { RaiseLastOSError(::GetLastError()); }

void Abort() { throw EAbort(L"Operation aborted"); }

void RaiseRangeError() { throw ERangeError(L"Range check error"); }

void AssertionFailed(const String& message, const wchar_t* unitName, int line) {
  const String text = message.empty() ? String(L"Assertion failure") : message;
  throw EAssertionFailed(Format(L"%s (%s, line %d)", {text, unitName, line}));
}

}  // namespace Rtl
