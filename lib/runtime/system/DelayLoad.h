// Routines bound on first use: the library is loaded and the routine looked up
// the first time it is needed, so a program still starts on systems that lack
// it. A failure to bind goes to the process-wide failure hook first.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

// Notification codes handed to the failure hook.
inline constexpr unsigned dliFailLoadLibrary = 3;
inline constexpr unsigned dliFailGetProcAddress = 4;

// What was being bound when binding failed.
struct TDelayLoadInfo {
  const char* DllName = nullptr;
  bool ImportByName = true;
  const char* ProcName = nullptr;  // when ImportByName
  DWORD Ordinal = 0;               // otherwise
  DWORD LastError = 0;
};

// Answers a replacement address, or null to let the failure stand. May raise.
using DelayLoadFailureHook = FARPROC (*)(unsigned notify, const TDelayLoadInfo& info);

// Sets the hook (null for none) and answers the previous one.
DelayLoadFailureHook SetDliFailureHook(DelayLoadFailureHook hook) noexcept;
DelayLoadFailureHook DliFailureHook() noexcept;

// Loads the library (once; it stays loaded for the life of the process) and
// finds the routine. On failure the hook is asked; when it gives no address,
// EOSError with the failure's Windows code is raised.
FARPROC BindDelayedRoutine(const char* dllName, const char* procName);
FARPROC BindDelayedOrdinal(const char* dllName, DWORD ordinal);

// One routine bound on first use. A failed bind is tried again at the next call.
template <typename Signature>
class TDelayedRoutine {
 public:
  constexpr TDelayedRoutine(const char* dllName, const char* procName) noexcept
      : FDllName(dllName), FProcName(procName) {}
  constexpr TDelayedRoutine(const char* dllName, DWORD ordinal) noexcept : FDllName(dllName), FOrdinal(ordinal) {}
  TDelayedRoutine(const TDelayedRoutine&) = delete;
  TDelayedRoutine& operator=(const TDelayedRoutine&) = delete;

  Signature* Get() {
    FARPROC address = FAddress.load(std::memory_order_acquire);
    if (!address) {
      address = FProcName ? BindDelayedRoutine(FDllName, FProcName) : BindDelayedOrdinal(FDllName, FOrdinal);
      FAddress.store(address, std::memory_order_release);
    }
    return reinterpret_cast<Signature*>(reinterpret_cast<void*>(address));
  }

  template <typename... Args>
  auto operator()(Args&&... args) {
    return Get()(static_cast<Args&&>(args)...);
  }

 private:
  const char* FDllName;
  const char* FProcName = nullptr;
  DWORD FOrdinal = 0;
  std::atomic<FARPROC> FAddress{nullptr};
};

}  // namespace Rtl
