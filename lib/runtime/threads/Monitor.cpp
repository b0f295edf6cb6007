/*
 * Builds a re-entrant lock from a critical section, held only while FOwner and FDepth are looked
 * at or changed, and a condition variable on which other threads wait for the depth to reach zero.
 */
#include "Monitor.h"

namespace Rtl {

TMonitor::TMonitor() noexcept {
  ::InitializeCriticalSection(&FGuard);
  ::InitializeConditionVariable(&FReleased);
}

TMonitor::~TMonitor() { ::DeleteCriticalSection(&FGuard); }

bool TMonitor::Enter(DWORD timeoutMs) noexcept {
  const DWORD self = ::GetCurrentThreadId();
  const ULONGLONG start = ::GetTickCount64();
  ::EnterCriticalSection(&FGuard);
  while (FDepth != 0 && FOwner != self) {
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      if (elapsed >= timeoutMs) {
        ::LeaveCriticalSection(&FGuard);
        return false;
      }
      // A wake does not promise the monitor, so each round waits only for the rest: with 100 ms
      // allowed and 30 gone, 70.
      wait = static_cast<DWORD>(timeoutMs - elapsed);
    }
    ::SleepConditionVariableCS(&FReleased, &FGuard, wait);
  }
  FOwner = self;
  ++FDepth;
  ::LeaveCriticalSection(&FGuard);
  return true;
}

void TMonitor::Exit() noexcept {
  ::EnterCriticalSection(&FGuard);
  if (FDepth > 0 && FOwner == ::GetCurrentThreadId() && --FDepth == 0) {
    FOwner = 0;
    ::WakeConditionVariable(&FReleased);
  }
  ::LeaveCriticalSection(&FGuard);
}

}  // namespace Rtl
