// A re-entrant monitor with a timed enter: the runtime's per-object lock.
// Objects that are shared between threads own one (or are one).
#pragma once

#include "runtime/win32/WinApi.h"

namespace Rtl {

class TMonitor {
 public:
  TMonitor() noexcept;
  TMonitor(const TMonitor&) = delete;
  TMonitor& operator=(const TMonitor&) = delete;
  ~TMonitor();

  // Waits at most timeoutMs (INFINITE for no limit); true when entered.
  // The owning thread may enter again without waiting.
  bool Enter(DWORD timeoutMs) noexcept;
  // Leaves one level; only the owning thread may call it.
  void Exit() noexcept;

 private:
  CRITICAL_SECTION FGuard;
  CONDITION_VARIABLE FReleased;
  DWORD FOwner = 0;
  unsigned FDepth = 0;
};

// Leaves a monitor that the caller has entered, when the scope ends.
class TMonitorExit {
 public:
  explicit TMonitorExit(TMonitor& monitor) noexcept : FMonitor(&monitor) {}
  TMonitorExit(const TMonitorExit&) = delete;
  TMonitorExit& operator=(const TMonitorExit&) = delete;
  ~TMonitorExit() { FMonitor->Exit(); }

 private:
  TMonitor* FMonitor;
};

}  // namespace Rtl
