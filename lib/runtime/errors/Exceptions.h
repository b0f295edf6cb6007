// The runtime's exception classes: a base class with message, inner exception
// and stack-information hook points, the silent abort, the OS error and the
// small family of argument, range and lock errors that the library raises.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

class Exception;

// Stack-information hooks. The capture hook runs each time an Exception is
// thrown (see RaiseHook.cpp) and returns a record the exception keeps; the
// text hook renders that record; the clean-up hook frees it with the last copy
// of the exception. All three may be left empty. The capture hook also sees
// processor faults (see FaultHook.h): then raised is null and fault holds the
// faulting thread's registers; for a thrown exception fault is null.
using GetExceptionStackInfoProc = void* (*)(const EXCEPTION_RECORD* record, const Exception* raised,
                                            const CONTEXT* fault);
using GetStackInfoStringProc = String (*)(void* info);
using CleanUpStackInfoProc = void (*)(void* info);

struct StackInfoHooks {
  static inline GetExceptionStackInfoProc GetExceptionStackInfo = nullptr;
  static inline GetStackInfoStringProc GetStackInfoString = nullptr;
  static inline CleanUpStackInfoProc CleanUpStackInfo = nullptr;
};

// Code of the OS exception record that stands for a thrown language exception.
inline constexpr DWORD cLanguageExceptionCode = 0x0EEDFADE;

class Exception : public std::exception {
 public:
  explicit Exception(String message = {});
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override = default;

  virtual const wchar_t* ClassName() const noexcept { return L"Exception"; }

  const String& Message() const noexcept { return FMessage; }
  void SetMessage(String message);

  // The exception that was being handled when this one was made to wrap it.
  const std::exception_ptr& InnerException() const noexcept { return FInner; }
  void SetInnerException(std::exception_ptr inner) noexcept { FInner = std::move(inner); }

  // The record the capture hook returned for this exception, or null.
  void* StackInfo() const noexcept { return FStackInfo.get(); }
  // The text hook's rendering of StackInfo(); empty without hooks.
  String StackTrace() const;

  // Called once per throw by the runtime's throw interception.
  void RaiseHook(const EXCEPTION_RECORD& record) noexcept;

  // "ClassName: Message" in UTF-8, for tools that only know std::exception.
  const char* what() const noexcept override;

 private:
  String FMessage;
  std::exception_ptr FInner;
  std::shared_ptr<void> FStackInfo;
  mutable std::string FWhat;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                                      \
  class Name : public Base {                                                 \
    using Inherited = Base;                                                  \
                                                                             \
   public:                                                                   \
    using Inherited::Inherited;                                              \
    const wchar_t* ClassName() const noexcept override { return L## #Name; } \
  }

// The silent abort: the cooperative stop signal, never reported.
RTL_EXCEPTION_CLASS(EAbort, Exception);
RTL_EXCEPTION_CLASS(EArgumentException, Exception);
RTL_EXCEPTION_CLASS(EArgumentNilException, EArgumentException);
RTL_EXCEPTION_CLASS(EArgumentOutOfRangeException, EArgumentException);
RTL_EXCEPTION_CLASS(EAssertionFailed, Exception);
RTL_EXCEPTION_CLASS(EConvertError, Exception);
// Strict decoding met bytes that are no text of the encoding.
RTL_EXCEPTION_CLASS(EEncodingError, Exception);
RTL_EXCEPTION_CLASS(EInOutError, Exception);
RTL_EXCEPTION_CLASS(EMonitorLockException, Exception);
RTL_EXCEPTION_CLASS(ERangeError, Exception);
RTL_EXCEPTION_CLASS(EIntOverflow, Exception);

// An operating-system call failed; carries the Windows error code.
class EOSError : public Exception {
 public:
  EOSError(String message, DWORD errorCode) : Exception(std::move(message)), FErrorCode(errorCode) {}
  const wchar_t* ClassName() const noexcept override { return L"EOSError"; }
  DWORD ErrorCode() const noexcept { return FErrorCode; }

 private:
  DWORD FErrorCode;
};

// The system's text for an error code, without trailing blanks and full stops.
String SysErrorMessage(DWORD errorCode);

// "System Error.  Code: %d.\r\n%s" with the code as a signed 32-bit number
// (an HRESULT shows negative), or "A call to an OS function failed" for 0.
EOSError MakeOSError(DWORD errorCode);
[[noreturn]] void RaiseLastOSError(DWORD errorCode);
// Reads GetLastError() itself: call it on the line right after the failure.
[[noreturn]] void RaiseLastOSError();

// Raises the silent abort, EAbort "Operation aborted".
[[noreturn]] void Abort();

// Checks a range of an integer conversion; raises ERangeError "Range check error".
[[noreturn]] void RaiseRangeError();

// Assertion with the runtime's wording: "<message> (<unit>, line <n>)", where
// the message defaults to "Assertion failure".
[[noreturn]] void AssertionFailed(const String& message, const wchar_t* unitName, int line);

}  // namespace Rtl

#define RTL_ASSERT(cond, unitName)                                            \
  do {                                                                        \
    if (!(cond)) ::Rtl::AssertionFailed(::Rtl::String(), unitName, __LINE__); \
  } while (0)
#define RTL_ASSERT_MSG(cond, message, unitName)                       \
  do {                                                                \
    if (!(cond)) ::Rtl::AssertionFailed(message, unitName, __LINE__); \
  } while (0)
