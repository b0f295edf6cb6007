#include "OrnLX/OrnLXClasses/ManagedThread.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/errors/TypeInfo.h"
#include "runtime/text/Format.h"
#include "runtime/threads/Monitor.h"

namespace Orn {

namespace {

// Guards the list and whether it exists. It is never freed, so a thread that
// starts or goes at any moment, during or after the shutdown, locks a lock
// that is there.
Rtl::TMonitor& ListLock() noexcept {
  union TLasting {
    TLasting() : Lock() {}
    ~TLasting() {}
    Rtl::TMonitor Lock;
  };
  static TLasting lasting;
  return lasting.Lock;
}

std::unique_ptr<TManagedThreadList> gList;

TManagedThreadShutdownSeams& ShutdownSeams() noexcept {
  static TManagedThreadShutdownSeams seams;
  return seams;
}

bool OnMainThread() noexcept { return ::GetCurrentThreadId() == Rtl::MainThreadID(); }

// On the main thread, the calls that other threads queued for it, so that
// threads blocked on one can go on.
void RunQueuedCalls() noexcept {
  if (!OnMainThread()) return;
  try {
    Rtl::TThread::CheckSynchronize();
  } catch (...) {
    // Each call's error went to its caller; nothing else is left to fail.
  }
}

// Takes the list for the shutdown: from then on no thread joins it. Without
// it (or while another shutdown has it) raises the silent abort.
TManagedThreadList& TakeListForShutdown() {
  TObjectLock lock(&ListLock());
  if (!gList || gList->Closed) Rtl::Abort();
  gList->Closed = true;
  return *gList;
}

// Asks every listed thread to stop and answers their handles. A request that
// raises keeps no thread from its request, its wait and its end.
std::vector<HANDLE> AskAllToStop(TManagedThreadList& list) {
  TObjectLock lock(&ListLock());
  std::vector<HANDLE> handles;
  handles.reserve(list.Items.size());
  for (_TCoreManagedThread* thread : list.Items) {
    handles.push_back(thread->Handle());
    try {
      thread->SignalTerminate();
    } catch (...) {
      // Reported when raised, if it was ours; the shutdown goes on.
    }
  }
  return handles;
}

// Answers whether the thread was ended, logging each failed attempt.
bool ForceTerminate(_TCoreManagedThread& thread) noexcept {
  static const wchar_t* const kTries[] = {L"first", L"second", L"third"};
  const TManagedThreadShutdownSeams& seams = ManagedThreadShutdownSeams();
  for (const wchar_t* attempt : kTries) {
    if (seams.ForceTerminate(thread.Handle(), 0)) return true;
    try {
      seams.LogError(Rtl::Format(L"A thread of class %s could not be terminated on the %s try.",
                                 {ThreadClassName(thread), attempt}));
    } catch (...) {
      // No log (no data folder, no memory) must not keep the thread from its
      // remaining attempts, nor the other threads from theirs.
    }
    ::Sleep(seams.RetryPauseMs);
  }
  return false;
}

void EndAndFree(_TCoreManagedThread& thread) noexcept {
  // Finished: Execute and DoTerminate are over and nothing touches the
  // object any more.
  const bool endedByItself = thread.Finished();
  ForceTerminate(thread);
  if (endedByItself) {
    delete &thread;
    return;
  }
  // Ended by force, the thread may still run in its object for a moment
  // (under Wine its handle is signalled before it has really stopped), and
  // one that could not be ended runs on: the object stays, the process is
  // ending.
  thread.Abandon();
}

void EndAndFreeAll(TManagedThreadList& list) noexcept {
  TObjectLock lock(&ListLock());
  // Taken out first: freeing a thread must not change the list being walked.
  const std::vector<_TCoreManagedThread*> threads = std::exchange(list.Items, {});
  for (_TCoreManagedThread* thread : threads) EndAndFree(*thread);
}

void FreeList() noexcept {
  TObjectLock lock(&ListLock());
  gList.reset();
}

}  // namespace

_TCoreManagedThread::~_TCoreManagedThread() {
  // During the shutdown's freeing the list is already emptied.
  TObjectLock lock(&ListLock());
  if (gList) std::erase(gList->Items, this);
}

void _TCoreManagedThread::Start() {
  // Started and listed in one step under the list's lock: the shutdown sees
  // no running thread that is not listed, and no listed one without its
  // handle; once the shutdown has begun no thread joins.
  TObjectLock lock(&ListLock());
  if (!gList || gList->Closed)
    throw EOrnInternalError(L"Internal Error: The list of managed threads does not exist.");
  if (Handle() != nullptr) return;
  // Room first: a running thread must never miss its entry.
  gList->Items.reserve(gList->Items.size() + 1);
  TThread::Start();
  gList->Items.push_back(this);
}

bool _TCoreManagedThread::Quiet() const noexcept { return IsQuiet(this); }

void _TCoreManagedThread::SignalTerminate() { Terminate(); }

void _TCoreManagedThread::DoCheckTerminated() {
  if (Terminated()) Rtl::Abort();
}

void CheckThreadTerminated(Rtl::TThread* thread) {
  if (thread == nullptr) return;
  if (auto* managed = dynamic_cast<_TCoreManagedThread*>(thread)) {
    managed->DoCheckTerminated();
  } else if (thread->Terminated()) {
    Rtl::Abort();
  }
}

void CheckTerminated() { CheckThreadTerminated(Rtl::TThread::CurrentThread()); }

bool IsQuiet(const Rtl::TThread* thread) noexcept {
  const auto* managed = dynamic_cast<const _TCoreManagedThread*>(thread);
  return managed != nullptr && managed->FQuiet;
}

void CreateManagedThreadList() {
  TObjectLock lock(&ListLock());
  if (!gList) gList = std::make_unique<TManagedThreadList>();
}

TManagedThreadList* ManagedThreadList() noexcept { return gList.get(); }

const TManagedThreadShutdownSeams& ManagedThreadShutdownSeams() noexcept { return ShutdownSeams(); }

TScopedManagedThreadShutdownForTesting::TScopedManagedThreadShutdownForTesting(
    const TManagedThreadShutdownSeams& seams) noexcept
    : TScopedOverride(ShutdownSeams(), seams) {}

void WaitForAllThreads(const std::vector<HANDLE>& threads, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (std::size_t first = 0; first < threads.size(); first += MAXIMUM_WAIT_OBJECTS) {
    const DWORD elapsed = TicksSince(start);
    const DWORD left = elapsed < timeoutMs ? timeoutMs - elapsed : 0;
    const auto count = static_cast<DWORD>(std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, threads.size() - first));
    if (::WaitForMultipleObjects(count, threads.data() + first, /*bWaitAll=*/TRUE, left) == WAIT_TIMEOUT) return;
  }
}

Rtl::String ThreadClassName(const Rtl::TThread& thread) {
  Rtl::String name = Rtl::ReadableTypeName(typeid(thread));
  if (const std::size_t colons = name.rfind(L"::"); colons != Rtl::String::npos) name.erase(0, colons + 2);
  return name;
}

void ShutdownManagedThreads() {
  TManagedThreadList& list = TakeListForShutdown();
  RunQueuedCalls();
  std::vector<HANDLE> handles;
  try {
    handles = AskAllToStop(list);
  } catch (...) {
    // No memory for the handles: the threads go without their wait.
  }
  if (!handles.empty()) {
    RunQueuedCalls();
    WaitForAllThreads(handles, ManagedThreadShutdownSeams().WaitLimitMs);
  }
  EndAndFreeAll(list);
  FreeList();
}

}  // namespace Orn
