// Small system helpers shared by the library units: timed object locks,
// elapsed time, the Windows version, locale-aware text and console output.
#pragma once

#include <memory>

#include "runtime/Types.h"
#include "runtime/threads/Monitor.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

// Set by the unit's start-up: true on Windows 10.0 or later.
extern bool IsWindows10OrLater;

// Enters the object's monitor within timeoutMs. A null object raises
// EArgumentNilException "Internal Error: The object to lock was not assigned.".
bool TryLockObject(Rtl::TMonitor* object, DWORD timeoutMs);
// As TryLockObject; a timeout raises ETimeoutException
// "Internal Error: The lock could not be acquired.". The caller exits the monitor.
void LockObject(Rtl::TMonitor* object, DWORD timeoutMs);
// Enters with no time limit.
void LockObject(Rtl::TMonitor* object);

// Holds an object's monitor for a scope: LockObject on entry, Exit on leaving.
class TObjectLock {
 public:
  TObjectLock(Rtl::TMonitor* object, DWORD timeoutMs) : FObject(object) { LockObject(object, timeoutMs); }
  explicit TObjectLock(Rtl::TMonitor* object) : FObject(object) { LockObject(object); }
  TObjectLock(const TObjectLock&) = delete;
  TObjectLock& operator=(const TObjectLock&) = delete;
  ~TObjectLock() { FObject->Exit(); }

 private:
  Rtl::TMonitor* FObject;
};

// Milliseconds since start; 2147483647 when the tick count has wrapped below it.
DWORD TicksSince(DWORD startTicks) noexcept;
// The same between two given tick counts.
DWORD TicksBetween(DWORD startTicks, DWORD nowTicks) noexcept;

// True when the running Windows version is above major, or major with at least minor.
bool CheckWindowsVersion(DWORD major, DWORD minor) noexcept;

// Raises the last OS error (EOSError) for INVALID_HANDLE_VALUE, else answers the handle.
HANDLE CheckHandleResult(HANDLE value);

bool SameTextLocale(StringView a, StringView b);
String LowerCaseLocale(StringView text);
String UpperCaseLocale(StringView text);
// 1-based position of sub in text, both upper-cased by the locale; 0 when
// absent or when sub is empty.
std::size_t PosText(StringView sub, StringView text);
bool EndsWithStr(StringView text, StringView suffix) noexcept;
wchar_t FirstChar(StringView text) noexcept;
wchar_t LastChar(StringView text) noexcept;
bool IsDecimalDigit(wchar_t ch) noexcept;

// Clears the variable, then frees what it held.
template <typename T>
void FreeAndClear(std::unique_ptr<T>& object) noexcept {
  std::unique_ptr<T> old = std::move(object);
}

// Writes a line to standard output (allocating a console when there is none),
// as UTF-8 once the console takes it.
void WriteConsoleLine(StringView text);

}  // namespace Orn
