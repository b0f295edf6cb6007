// The class library's thread: an object that owns one operating-system
// thread running its Execute, a terminated flag that asks it to stop, and
// the synchronize queue through which other threads run calls on the main
// thread.
#pragma once

#include <atomic>
#include <exception>
#include <functional>

#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

// The id of the program's main thread (the one that ran the static
// initialisers and runs main).
DWORD MainThreadID() noexcept;

// True when the running executable is a console program (its image's
// subsystem is the console one), unless a test overrides it.
bool IsConsole() noexcept;

// For tests: while one lives, IsConsole answers isConsole.
class TScopedIsConsoleForTesting : public Rtl::TScopedOverride<bool> {
 public:
  explicit TScopedIsConsoleForTesting(bool isConsole) noexcept;
};

class TThread {
 public:
  // Makes no operating-system thread yet: Start does, so a derived object
  // is complete before its Execute begins.
  TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // A thread that runs is asked to stop and waited for; one never started
  // ends without running Execute. Calls it queued for the main thread that
  // were not run yet are dropped.
  virtual ~TThread();

  // Makes the operating-system thread and lets it run; calling it again does
  // nothing. Failure raises EOSError with the system's code.
  virtual void Start();

  // Gives the operating-system thread up for lost (one that could not be
  // ended): the destructor no longer waits for it.
  void Abandon() noexcept { FAbandoned = true; }

  // Asks the thread to stop: only sets the flag that Execute looks at.
  void Terminate() noexcept { FTerminated = true; }
  bool Terminated() const noexcept { return FTerminated; }

  HANDLE Handle() const noexcept { return FHandle.get(); }
  DWORD ThreadID() const noexcept { return FThreadID; }
  // Execute has returned or raised, and DoTerminate has run.
  bool Finished() const noexcept { return FFinished; }
  // What escaped Execute (the silent abort included), or null.
  std::exception_ptr FatalException() const noexcept { return FFatalException; }

  // Waits for the thread's end without limit; on the main thread runs the
  // synchronize queue meanwhile, so a thread blocked on a call there ends.
  void WaitFor();

  // The thread object of the calling thread; null on the main thread and on
  // threads that no TThread started.
  static TThread* CurrentThread() noexcept;

  // Runs method on the main thread and waits for it: off the main thread the
  // call is queued and the caller blocks until the main thread runs the
  // queue (CheckSynchronize); on the main thread it runs at once. What the
  // method raises is raised again in the caller.
  static void Synchronize(const std::function<void()>& method);

  // Set (auto-reset) each time a call is queued for the main thread, so the
  // main thread can wait for it among other things.
  static HANDLE SyncEvent();

  // On the main thread: runs the calls queued so far, in order, and answers
  // whether there were any. Elsewhere answers false.
  static bool CheckSynchronize();

 protected:
  virtual void Execute() = 0;
  // Runs on the thread after Execute ended, whatever way it ended.
  virtual void DoTerminate() {}

 private:
  static DWORD WINAPI ThreadProc(void* parameter);

  UniqueHandle FHandle;
  DWORD FThreadID = 0;
  bool FStarted = false;
  bool FAbandoned = false;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::exception_ptr FFatalException;
};

}  // namespace Rtl
