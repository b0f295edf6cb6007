// Managed background threads: threads that the thread unit's shutdown asks
// to stop, waits for (15 s for all together), then ends by force and frees,
// so that none outlives the program.
//
// A managed thread enters the process-wide list when it starts, and from
// then on the list owns it: the shutdown frees it once it has ended by
// itself (one ended by force is never freed: it may still run in its object
// for a moment). Its owner may still free it earlier (the destructor takes
// it out of the list, then asks it to stop and waits for it), but never
// while the shutdown runs; a derived class whose Execute uses its own
// members stops it (SignalTerminate, WaitFor) before they go.
#pragma once

#include <memory>
#include <vector>

#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "runtime/Types.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/threads/Thread.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

class _TCoreManagedThread : public Rtl::TThread {
 public:
  _TCoreManagedThread() = default;
  ~_TCoreManagedThread() override;

  friend bool IsQuiet(const Rtl::TThread* thread) noexcept;

  // Lists the thread, then lets it run. Without the list (before the thread
  // unit's start-up, or once its shutdown has begun) raises
  // EOrnInternalError "Internal Error: The list of managed threads does not
  // exist." and the thread does not run.
  void Start() override;

  bool Quiet() const noexcept;

  // Asks the thread to stop; the default sets the terminated flag. Derived
  // classes extend it, to wake the thread for example.
  virtual void SignalTerminate();
  // Raises the silent abort when the terminated flag is set.
  virtual void DoCheckTerminated();

 protected:
  // Nothing in the library sets it.
  bool FQuiet = false;
};

// A managed thread: its DoCheckTerminated; any other thread object: the
// silent abort when its terminated flag is set. Null does nothing.
void CheckThreadTerminated(Rtl::TThread* thread);
// CheckThreadTerminated for the calling thread; on the main thread and on
// threads no TThread started it never raises.
void CheckTerminated();
// A managed thread whose FQuiet is set.
bool IsQuiet(const Rtl::TThread* thread) noexcept;

// The process-wide list of managed threads. Its lock lives as long as the
// process, so that a thread starting during or after the shutdown finds it.
struct TManagedThreadList {
  std::vector<_TCoreManagedThread*> Items;
  // The shutdown has begun: no thread joins any more.
  bool Closed = false;
};

// Creates the list, if it is not there.
void CreateManagedThreadList();
// The list, or null.
TManagedThreadList* ManagedThreadList() noexcept;

// The shutdown sequence: without the list raises the silent abort; else
// closes the list to new threads, runs the synchronize queue (on the main
// thread), asks every listed thread to stop under the list's lock, runs the
// queue again, waits at most the wait limit for all of them together, then
// under the lock ends each by force (logging "A thread of class %s could not
// be terminated on the %s try." for each failed attempt, three at most, a
// pause after each) and frees it if it had ended by itself; finally frees the
// list. Whatever a thread's stop request or a log write raises, the sequence
// goes on for every thread and raises nothing.
void ShutdownManagedThreads();

// Test seams of the shutdown: the wait limit, the pause after a failed
// forced termination, the routine that ends a thread by force and the one
// that logs a failed attempt.
struct TManagedThreadShutdownSeams {
  DWORD WaitLimitMs = 15000;
  DWORD RetryPauseMs = 1000;
  BOOL(WINAPI* ForceTerminate)(HANDLE thread, DWORD exitCode) = &::TerminateThread;
  void (*LogError)(const Rtl::String& text) = &LogErrorEvent;
};
const TManagedThreadShutdownSeams& ManagedThreadShutdownSeams() noexcept;

// For tests: while one lives, the shutdown uses seams.
class TScopedManagedThreadShutdownForTesting : public Rtl::TScopedOverride<TManagedThreadShutdownSeams> {
 public:
  explicit TScopedManagedThreadShutdownForTesting(const TManagedThreadShutdownSeams& seams) noexcept;
};

// Waits until all the threads have ended or timeoutMs has passed, in groups
// of the system's 64 handles per wait, all under the one limit. The outcome
// is not reported.
void WaitForAllThreads(const std::vector<HANDLE>& threads, DWORD timeoutMs);

// The class name of a thread object, without namespaces.
Rtl::String ThreadClassName(const Rtl::TThread& thread);

}  // namespace Orn
