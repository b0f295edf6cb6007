/*
 * Runs an object's Execute on its own operating-system thread and carries calls from other threads
 * over to the main one. Synchronize puts a shared call record in one process-wide queue, signals
 * the queue's event and blocks on the record's own event. CheckSynchronize, called directly or
 * from WaitFor, empties the queue on the main thread, runs the methods and signals each record.
 * The main thread must therefore keep running the queue while others synchronize, or they stay
 * blocked.
 */
#include "Thread.h"

#include <deque>
#include <memory>
#include <utility>

#include "Monitor.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

namespace {

// Static initialisation runs on the main thread, before main.
const DWORD gMainThreadID = ::GetCurrentThreadId();

bool ImageIsConsole() noexcept {
  // A module handle is the address the image is loaded at, so its headers are read straight from
  // memory.
  const auto* image = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
  if (image == nullptr) return false;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

bool gIsConsole = ImageIsConsole();

thread_local TThread* gCurrentThread = nullptr;

// One call queued for the main thread. Shared between the queue and the
// waiting caller, so neither outlives what it points to.
struct TSyncCall {
  std::function<void()> Method;
  const TThread* Caller = nullptr;
  UniqueHandle Done;
  std::exception_ptr Raised;
};

class TSyncQueue {
 public:
  // Auto-reset: several posts before a wait leave a single signal, so whoever wakes must take the
  // whole queue, as TakeAll does.
  TSyncQueue() : FPosted(::CreateEventW(nullptr, /*bManualReset=*/FALSE, FALSE, nullptr)) {
    if (!FPosted) RaiseLastOSError();
  }

  void Post(std::shared_ptr<TSyncCall> call) {
    {
      FLock.Enter(INFINITE);
      TMonitorExit exit(FLock);
      FCalls.push_back(std::move(call));
    }
    ::SetEvent(FPosted.get());
  }

  // Takes the queued calls out, so that a call may queue again meanwhile.
  std::deque<std::shared_ptr<TSyncCall>> TakeAll() {
    FLock.Enter(INFINITE);
    TMonitorExit exit(FLock);
    return std::exchange(FCalls, {});
  }

  void Drop(const TThread* caller) {
    FLock.Enter(INFINITE);
    TMonitorExit exit(FLock);
    std::erase_if(FCalls, [caller](const std::shared_ptr<TSyncCall>& call) { return call->Caller == caller; });
  }

  HANDLE Posted() const noexcept { return FPosted.get(); }

 private:
  TMonitor FLock;
  UniqueHandle FPosted;
  std::deque<std::shared_ptr<TSyncCall>> FCalls;
};

TSyncQueue& SyncQueue() {
  static TSyncQueue queue;
  return queue;
}

}  // namespace

bool IsConsole() noexcept { return gIsConsole; }

TScopedIsConsoleForTesting::TScopedIsConsoleForTesting(bool isConsole) noexcept
    : TScopedOverride(gIsConsole, isConsole) {}

DWORD MainThreadID() noexcept { return gMainThreadID; }

TThread::TThread() = default;

TThread::~TThread() {
  if (FStarted && !FFinished && !FAbandoned) {
    Terminate();
    try {
      WaitFor();
    } catch (...) {
      // A failed wait leaves nothing more to do here.
    }
  }
  SyncQueue().Drop(this);
}

void TThread::Start() {
  if (FStarted) return;
  DWORD id = 0;
  // Created suspended so that FHandle, FThreadID and FStarted are set before Execute can read
  // them.
  UniqueHandle handle(::CreateThread(nullptr, 0, &ThreadProc, this, CREATE_SUSPENDED, &id));
  if (!handle) RaiseLastOSError();
  FHandle = std::move(handle);
  FThreadID = id;
  FStarted = true;
  ::ResumeThread(FHandle.get());
}

DWORD WINAPI TThread::ThreadProc(void* parameter) {
  auto* self = static_cast<TThread*>(parameter);
  gCurrentThread = self;
  try {
    if (!self->Terminated()) self->Execute();
  } catch (...) {
    self->FFatalException = std::current_exception();
  }
  try {
    self->DoTerminate();
  } catch (...) {
    // An exception from Execute is kept in preference to a later one from DoTerminate.
    if (!self->FFatalException) self->FFatalException = std::current_exception();
  }
  // The object may be freed as soon as this is seen: nothing touches it after.
  self->FFinished = true;
  return 0;
}

void TThread::WaitFor() {
  if (!FStarted) return;
  if (::GetCurrentThreadId() != gMainThreadID) {
    if (::WaitForSingleObject(FHandle.get(), INFINITE) == WAIT_FAILED) RaiseLastOSError();
    return;
  }
  // The thread's handle comes first because the wait reports the lowest signalled index: once the
  // thread has ended, the loop stops even if calls are still queued.
  const HANDLE handles[] = {FHandle.get(), SyncQueue().Posted()};
  for (;;) {
    const DWORD result = ::WaitForMultipleObjects(2, handles, /*bWaitAll=*/FALSE, INFINITE);
    if (result == WAIT_OBJECT_0) return;
    if (result == WAIT_FAILED) RaiseLastOSError();
    CheckSynchronize();
  }
}

HANDLE TThread::SyncEvent() { return SyncQueue().Posted(); }

TThread* TThread::CurrentThread() noexcept { return gCurrentThread; }

void TThread::Synchronize(const std::function<void()>& method) {
  if (::GetCurrentThreadId() == gMainThreadID) {
    method();
    return;
  }
  auto call = std::make_shared<TSyncCall>();
  call->Method = method;
  call->Caller = gCurrentThread;
  call->Done.reset(::CreateEventW(nullptr, /*bManualReset=*/TRUE, FALSE, nullptr));
  if (!call->Done) RaiseLastOSError();
  SyncQueue().Post(call);
  if (::WaitForSingleObject(call->Done.get(), INFINITE) == WAIT_FAILED) RaiseLastOSError();
  if (call->Raised) std::rethrow_exception(call->Raised);
}

bool TThread::CheckSynchronize() {
  if (::GetCurrentThreadId() != gMainThreadID) return false;
  // The queue's lock is free again before any method runs, so other threads can post meanwhile.
  // Their calls wait for the next round, for which the event is set anew.
  std::deque<std::shared_ptr<TSyncCall>> calls = SyncQueue().TakeAll();
  for (const std::shared_ptr<TSyncCall>& call : calls) {
    try {
      call->Method();
    } catch (...) {
      // Stored before Done is set, since the caller reads Raised as soon as it wakes; catching it
      // here also lets the remaining calls run.
      call->Raised = std::current_exception();
    }
    ::SetEvent(call->Done.get());
  }
  return !calls.empty();
}

}  // namespace Rtl
