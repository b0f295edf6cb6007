#include "OrnLX/OrnLXClasses/ManagedThread.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "OrnLX/OrnLXUtils/EventLog.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Orn {

namespace {

std::unique_ptr<TManagedThreadList> gList;

bool OnMainThread() noexcept { return ::GetCurrentThreadId() == Rtl::MainThreadID(); }

// Answers whether the thread was ended, logging each failed attempt.
bool ForceTerminate(_TCoreManagedThread& thread) {
  static const wchar_t* const kTries[] = {L"first", L"second", L"third"};
  const TManagedThreadShutdownSeams& seams = ManagedThreadShutdownSeams();
  for (const wchar_t* attempt : kTries) {
    if (seams.ForceTerminate(thread.Handle(), 0)) return true;
    try {
      LogErrorEvent(Rtl::Format(L"A thread of class %s could not be terminated on the %s try.",
                                {ThreadClassName(thread), attempt}));
    } catch (const Rtl::Exception&) {
      // No log (no data folder, say) must not keep the thread from its
      // remaining attempts and its freeing.
    }
    ::Sleep(seams.RetryPauseMs);
  }
  return false;
}

}  // namespace

_TCoreManagedThread::~_TCoreManagedThread() {
  // During the shutdown's freeing the list is already emptied.
  if (TManagedThreadList* list = gList.get()) {
    TObjectLock lock(list);
    std::erase(list->Items, this);
  }
}

void _TCoreManagedThread::Start() {
  TManagedThreadList* list = gList.get();
  if (list == nullptr) throw EOrnInternalError(L"Internal Error: The list of managed threads does not exist.");
  // Started and listed in one step: the shutdown sees no running thread
  // that is not listed, and no listed one without its handle.
  TObjectLock lock(list);
  if (Handle() != nullptr) return;
  TThread::Start();
  list->Items.push_back(this);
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
  if (!gList) gList = std::make_unique<TManagedThreadList>();
}

TManagedThreadList* ManagedThreadList() noexcept { return gList.get(); }

TManagedThreadShutdownSeams& ManagedThreadShutdownSeams() noexcept {
  static TManagedThreadShutdownSeams seams;
  return seams;
}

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
  TManagedThreadList* list = gList.get();
  if (list == nullptr) Rtl::Abort();
  if (OnMainThread()) Rtl::TThread::CheckSynchronize();

  std::vector<HANDLE> handles;
  {
    TObjectLock lock(list);
    for (_TCoreManagedThread* thread : list->Items) {
      handles.push_back(thread->Handle());
      thread->SignalTerminate();
    }
  }

  if (!handles.empty()) {
    if (OnMainThread()) Rtl::TThread::CheckSynchronize();
    WaitForAllThreads(handles, ManagedThreadShutdownSeams().WaitLimitMs);
  }

  {
    TObjectLock lock(list);
    // Taken out first: freeing a thread must not change the list being walked.
    const std::vector<_TCoreManagedThread*> threads = std::exchange(list->Items, {});
    for (_TCoreManagedThread* thread : threads) {
      if (ForceTerminate(*thread)) {
        // Forced termination completes asynchronously (under Wine the
        // thread runs on for a moment): the object goes only once it ended.
        ::WaitForSingleObject(thread->Handle(), INFINITE);
      } else {
        thread->Abandon();
      }
      delete thread;
    }
  }

  gList.reset();
}

}  // namespace Orn
