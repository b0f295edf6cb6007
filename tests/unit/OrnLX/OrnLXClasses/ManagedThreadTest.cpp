// Managed threads and the shutdown that stops them: threads that stop when
// asked, threads that ignore it (ended by force after the wait limit, which a
// seam shortens, and kept), more threads than one system wait takes, a worker
// blocked on a call for the main thread, an extended stop request, stop
// requests and log writes that raise, a thread started during the shutdown,
// forced terminations that fail (read back from the event log of a child),
// and the stop check on every kind of thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <regex>
#include <thread>
#include <vector>

#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHangGuard.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;

// What a test thread leaves behind once the shutdown has freed it.
struct TRecord {
  std::atomic<bool> EndedByItself{false};  // DoTerminate ran
  std::atomic<bool> Freed{false};
  std::atomic<int> StopRequests{0};
  std::atomic<DWORD> SynchronizedOn{0};
  // Set when Execute begins: a thread asked to stop before that skips it.
  Rtl::UniqueHandle Running{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  bool WaitUntilRunning() const {
    return ::WaitForSingleObject(Running.get(), OrnTest::kHangGuardMs) == WAIT_OBJECT_0;
  }
  bool Ran() const { return ::WaitForSingleObject(Running.get(), 0) == WAIT_OBJECT_0; }
  // StartsAnotherWhenAsked: what starting the other thread gave, and its record.
  String StartOutcome;
  std::shared_ptr<TRecord> Other;
};

enum class TBehaviour {
  StopsWhenAsked,          // polls CheckTerminated
  LingersThenStops,        // when asked, takes 50 ms more before it stops
  IgnoresTheRequest,       // blocked for ever
  WakesOnItsOwnSignal,     // blocked until its extended SignalTerminate wakes it
  SynchronizesFirst,       // a call on the main thread, then as StopsWhenAsked
  BusyForEver,             // works on its own members without ever looking up
  StartsAnotherWhenAsked,  // when asked, starts another managed thread, then stops
};

class TTestThread : public Orn::_TCoreManagedThread {
 public:
  TTestThread(TBehaviour behaviour, std::shared_ptr<TRecord> record)
      : FBehaviour(behaviour), FRecord(std::move(record)), FWake(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~TTestThread() override { FRecord->Freed = true; }

  // The stop request then raises what raise raises.
  void RaiseWhenAsked(void (*raise)()) { FRaiseWhenAsked = raise; }

  void SignalTerminate() override {
    ++FRecord->StopRequests;
    _TCoreManagedThread::SignalTerminate();
    if (FBehaviour == TBehaviour::WakesOnItsOwnSignal) ::SetEvent(FWake.get());
    if (FRaiseWhenAsked != nullptr) FRaiseWhenAsked();
  }

 protected:
  void Execute() override {
    ::SetEvent(FRecord->Running.get());
    switch (FBehaviour) {
      case TBehaviour::SynchronizesFirst:
        Synchronize([this] { FRecord->SynchronizedOn = ::GetCurrentThreadId(); });
        [[fallthrough]];
      case TBehaviour::StopsWhenAsked:
        for (;;) {
          Orn::CheckTerminated();
          ::Sleep(1);
        }
      case TBehaviour::LingersThenStops:
        while (!Terminated()) ::Sleep(1);
        ::Sleep(50);
        Orn::CheckTerminated();
        return;
      case TBehaviour::IgnoresTheRequest:
      case TBehaviour::WakesOnItsOwnSignal:
        ::WaitForSingleObject(FWake.get(), INFINITE);
        Orn::CheckTerminated();
        return;
      case TBehaviour::BusyForEver:
        for (;;) ++FSpins;
      case TBehaviour::StartsAnotherWhenAsked:
        while (!Terminated()) ::Sleep(1);
        StartAnother();
        return;
    }
  }
  void DoTerminate() override { FRecord->EndedByItself = true; }

 private:
  void StartAnother() {
    FRecord->Other = std::make_shared<TRecord>();
    auto* other = new TTestThread(TBehaviour::StopsWhenAsked, FRecord->Other);
    FRecord->StartOutcome = OrnTest::RaisedClassAndMessage([other] { other->Start(); });
    // Listed, the list owns it; refused, it never ran.
    if (other->Handle() == nullptr) delete other;
  }

  TBehaviour FBehaviour;
  std::shared_ptr<TRecord> FRecord;
  Rtl::UniqueHandle FWake;
  void (*FRaiseWhenAsked)() = nullptr;
  std::atomic<unsigned long long> FSpins{0};
};

// Each test runs the shutdown itself; the list is there again afterwards
// for the rest of the run.
class ManagedThreadShutdown : public ::testing::Test {
 protected:
  void SetUp() override { Orn::CreateManagedThreadList(); }
  void TearDown() override { Orn::CreateManagedThreadList(); }

  // Starts a thread and answers its record and a handle of its own to it.
  std::shared_ptr<TRecord> StartThread(TBehaviour behaviour, Rtl::UniqueHandle* handle = nullptr,
                                       void (*raiseWhenAsked)() = nullptr) {
    auto record = std::make_shared<TRecord>();
    auto* thread = new TTestThread(behaviour, record);
    thread->RaiseWhenAsked(raiseWhenAsked);
    thread->Start();
    if (handle != nullptr) {
      ::DuplicateHandle(::GetCurrentProcess(), thread->Handle(), ::GetCurrentProcess(), handle->put(), SYNCHRONIZE,
                        FALSE, 0);
    }
    EXPECT_TRUE(record->WaitUntilRunning());
    return record;
  }
};

// A thread ended by force ends soon after, not at once.
bool Ended(const Rtl::UniqueHandle& thread) {
  return ::WaitForSingleObject(thread.get(), OrnTest::kHangGuardMs) == WAIT_OBJECT_0;
}

TEST_F(ManagedThreadShutdown, WithNoThreadsFreesTheListAndAgainRaisesTheSilentAbort) {
  Orn::ShutdownManagedThreads();
  EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([] { Orn::ShutdownManagedThreads(); }), L"EAbort: Operation aborted");
}

TEST_F(ManagedThreadShutdown, ThreadsThatStopEndByThemselvesAndThoseThatDoNotAreEndedAndKept) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 500});
  struct TCase {
    TBehaviour Behaviour;
    bool EndsByItself;
  };
  const TCase cases[] = {
      {TBehaviour::StopsWhenAsked, true},
      {TBehaviour::IgnoresTheRequest, false},
      {TBehaviour::WakesOnItsOwnSignal, true},
      {TBehaviour::StopsWhenAsked, true},
  };
  std::vector<std::shared_ptr<TRecord>> records;
  std::vector<Rtl::UniqueHandle> handles(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) records.push_back(StartThread(cases[i].Behaviour, &handles[i]));

  Orn::ShutdownManagedThreads();

  EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Ended(handles[i]));
    EXPECT_EQ(records[i]->EndedByItself, cases[i].EndsByItself);
    // A thread ended by force may still run in its object for a moment.
    EXPECT_EQ(records[i]->Freed, cases[i].EndsByItself);
    // An extended stop request is made once, before the wait (or the thread
    // would not have ended by itself).
    EXPECT_EQ(records[i]->StopRequests, 1);
  }
}

TEST_F(ManagedThreadShutdown, ABusyThreadEndedByForceKeepsItsObject) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 200});
  Rtl::UniqueHandle handle;
  const std::shared_ptr<TRecord> record = StartThread(TBehaviour::BusyForEver, &handle);

  Orn::ShutdownManagedThreads();

  EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
  EXPECT_TRUE(Ended(handle));
  EXPECT_FALSE(record->EndedByItself);
  EXPECT_FALSE(record->Freed);
}

void RaiseRuntimeError() { throw Orn::EOrnGeneralError(L"The stop request failed."); }
void RaiseOutOfMemory() { throw std::bad_alloc(); }

TEST_F(ManagedThreadShutdown, AStopRequestThatRaisesKeepsNoOtherThreadFromItsEnd) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 60000});
  for (void (*raise)() : {&RaiseRuntimeError, &RaiseOutOfMemory}) {
    SCOPED_TRACE(raise == &RaiseRuntimeError ? "runtime error" : "out of memory");
    Orn::CreateManagedThreadList();
    // Each raises after its stop request took effect, so all can end by themselves.
    const std::shared_ptr<TRecord> records[] = {
        StartThread(TBehaviour::StopsWhenAsked),
        StartThread(TBehaviour::StopsWhenAsked, nullptr, raise),
        StartThread(TBehaviour::StopsWhenAsked, nullptr, raise),
        StartThread(TBehaviour::StopsWhenAsked),
    };

    EXPECT_EQ(OrnTest::RaisedClassAndMessage([] { Orn::ShutdownManagedThreads(); }), L"no exception");

    EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
    for (const std::shared_ptr<TRecord>& record : records) {
      EXPECT_EQ(record->StopRequests, 1);
      EXPECT_TRUE(record->EndedByItself);
      EXPECT_TRUE(record->Freed);
    }
  }
}

// Forced terminations that fail, each failure's log write running out of memory.
std::atomic<int> gTerminationAttempts{0};
BOOL WINAPI CountAndFailToTerminate(HANDLE, DWORD) {
  ++gTerminationAttempts;
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
void LogOutOfMemory(const String&) { throw std::bad_alloc(); }

TEST_F(ManagedThreadShutdown, ALogWriteThatRaisesKeepsNoThreadFromItsEnd) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 60000,
                                                              .RetryPauseMs = 0,
                                                              .ForceTerminate = &CountAndFailToTerminate,
                                                              .LogError = &LogOutOfMemory});
  gTerminationAttempts = 0;
  const std::shared_ptr<TRecord> records[] = {StartThread(TBehaviour::StopsWhenAsked),
                                              StartThread(TBehaviour::StopsWhenAsked)};

  EXPECT_EQ(OrnTest::RaisedClassAndMessage([] { Orn::ShutdownManagedThreads(); }), L"no exception");

  EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
  EXPECT_EQ(gTerminationAttempts, 6);
  for (const std::shared_ptr<TRecord>& record : records) EXPECT_TRUE(record->Freed);
}

TEST_F(ManagedThreadShutdown, AThreadStartedDuringTheShutdownDoesNotRun) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 60000});
  Rtl::UniqueHandle handle;
  const std::shared_ptr<TRecord> record = StartThread(TBehaviour::StartsAnotherWhenAsked, &handle);

  Orn::ShutdownManagedThreads();

  ASSERT_TRUE(record->EndedByItself);
  EXPECT_EQ(record->StartOutcome, L"EOrnInternalError: Internal Error: The list of managed threads does not exist.");
  ASSERT_NE(record->Other, nullptr);
  EXPECT_FALSE(record->Other->Ran());
  EXPECT_EQ(Orn::ManagedThreadList(), nullptr);
}

TEST_F(ManagedThreadShutdown, WaitsForMoreThreadsThanOneSystemWaitTakes) {
  // Each thread stops 50 ms after it was asked: only a wait that covers all
  // of them lets every one end by itself before the forced terminations.
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 60000});
  std::vector<std::shared_ptr<TRecord>> records;
  for (int i = 0; i < 70; ++i) records.push_back(StartThread(TBehaviour::LingersThenStops));

  Orn::ShutdownManagedThreads();

  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(records[i]->EndedByItself);
    EXPECT_TRUE(records[i]->Freed);
  }
}

TEST_F(ManagedThreadShutdown, ReleasesAWorkerWaitingForACallOnTheMainThread) {
  const Orn::TScopedManagedThreadShutdownForTesting shutdown({.WaitLimitMs = 60000});
  const std::shared_ptr<TRecord> record = StartThread(TBehaviour::SynchronizesFirst);
  // The call is queued once the queue's event is set.
  ASSERT_EQ(::WaitForSingleObject(Rtl::TThread::SyncEvent(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(record->SynchronizedOn, 0u);

  Orn::ShutdownManagedThreads();

  EXPECT_EQ(record->SynchronizedOn, Rtl::MainThreadID());
  EXPECT_TRUE(record->EndedByItself);
}

TEST_F(ManagedThreadShutdown, AThreadFreedByItsOwnerLeavesTheList) {
  auto record = std::make_shared<TRecord>();
  auto* thread = new TTestThread(TBehaviour::StopsWhenAsked, record);
  thread->Start();
  ASSERT_EQ(Orn::ManagedThreadList()->Items, std::vector<Orn::_TCoreManagedThread*>{thread});
  thread->SignalTerminate();
  thread->WaitFor();
  delete thread;
  EXPECT_TRUE(Orn::ManagedThreadList()->Items.empty());
  Orn::ShutdownManagedThreads();
  EXPECT_EQ(record->StopRequests, 1);
}

TEST_F(ManagedThreadShutdown, AThreadCannotStartWithoutTheList) {
  Orn::ShutdownManagedThreads();
  auto record = std::make_shared<TRecord>();
  TTestThread thread(TBehaviour::StopsWhenAsked, record);
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([&] { thread.Start(); }),
            L"EOrnInternalError: Internal Error: The list of managed threads does not exist.");
  EXPECT_EQ(thread.Handle(), nullptr);
}

// The wait at its real limit: a thread that ignores the request is ended by
// force all the same, and kept.
TEST(ManagedThreadShutdownAtTheRealLimit, EndsAThreadBlockedForEver) {
  ASSERT_EQ(Orn::ManagedThreadShutdownSeams().WaitLimitMs, 15000u);
  auto record = std::make_shared<TRecord>();
  auto* thread = new TTestThread(TBehaviour::IgnoresTheRequest, record);
  thread->Start();
  Rtl::UniqueHandle handle;
  ::DuplicateHandle(::GetCurrentProcess(), thread->Handle(), ::GetCurrentProcess(), handle.put(), SYNCHRONIZE, FALSE,
                    0);
  ASSERT_TRUE(record->WaitUntilRunning());
  Orn::ShutdownManagedThreads();
  Orn::CreateManagedThreadList();
  EXPECT_TRUE(Ended(handle));
  EXPECT_FALSE(record->Freed);
  EXPECT_FALSE(record->EndedByItself);
}

// Forced terminations that fail: the child's event log (files under Wine)
// gets one entry per failed attempt, and the thread is freed anyway.
BOOL WINAPI FailToTerminate(HANDLE, DWORD) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

ORN_TEST_CHILD(ManagedThreadResistsTermination) {
  Orn::SetLocalAppDataDir(args.at(0));
  const Orn::TScopedManagedThreadShutdownForTesting shutdown(
      {.RetryPauseMs = 0, .ForceTerminate = &FailToTerminate});
  auto record = std::make_shared<TRecord>();
  (new TTestThread(TBehaviour::StopsWhenAsked, record))->Start();
  Orn::ShutdownManagedThreads();
  OrnTest::WriteChildOutput(record->Freed ? L"freed" : L"kept");
  return 0;
}

TEST(ManagedThreadForcedTermination, EachFailedAttemptIsLoggedAndTheThreadFreedAnyway) {
  OrnTest::TempFolder data;
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"ManagedThreadResistsTermination", {data.Path()}));
  ASSERT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_EQ(result.output, "freed");

  const String logs = data / L"Ornivox\\OrnTests\\EventLogs\\";
  std::vector<String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle search(::FindFirstFileW((logs + L"Log_*.txt").c_str(), &found));
  ASSERT_TRUE(search);
  do {
    names.push_back(found.cFileName);
  } while (::FindNextFileW(search.get(), &found));
  // The names sort by time and number, so in the order written.
  std::sort(names.begin(), names.end());
  std::vector<String> texts;
  for (const String& name : names) {
    const std::string bytes = OrnTest::ReadFileBytes(logs + name);
    // After the byte-order mark FF FE.
    texts.emplace_back(reinterpret_cast<const wchar_t*>(bytes.data()) + 1, bytes.size() / 2 - 1);
  }
  EXPECT_EQ(texts, (std::vector<String>{
                       L"A thread of class TTestThread could not be terminated on the first try.\r\n",
                       L"A thread of class TTestThread could not be terminated on the second try.\r\n",
                       L"A thread of class TTestThread could not be terminated on the third try.\r\n",
                   }));
}

// The stop check on each kind of thread: only a thread asked to stop that a
// thread object runs is stopped.
class TCheckingThread : public Rtl::TThread {
 public:
  ~TCheckingThread() override { WaitFor(); }
  String Outcome;

 protected:
  void Execute() override {
    Terminate();
    Outcome = OrnTest::RaisedClassAndMessage([] { Orn::CheckTerminated(); });
  }
};

class TCheckingManagedThread : public Orn::_TCoreManagedThread {
 public:
  String Outcome;
  int Checks = 0;
  void DoCheckTerminated() override {
    ++Checks;
    _TCoreManagedThread::DoCheckTerminated();
  }

 protected:
  void Execute() override {
    Outcome = OrnTest::RaisedClassAndMessage([] { Orn::CheckTerminated(); });
    Terminate();
    Outcome += L" / " + OrnTest::RaisedClassAndMessage([] { Orn::CheckTerminated(); });
  }
};

TEST(CheckTerminated, StopsOnlyThreadObjectsAskedToStop) {
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([] { Orn::CheckTerminated(); }), L"no exception");

  String onForeignThread;
  std::thread foreign([&] { onForeignThread = OrnTest::RaisedClassAndMessage([] { Orn::CheckTerminated(); }); });
  foreign.join();
  EXPECT_EQ(onForeignThread, L"no exception");

  TCheckingThread plain;
  plain.Start();
  plain.WaitFor();
  EXPECT_EQ(plain.Outcome, L"EAbort: Operation aborted");

  auto* managed = new TCheckingManagedThread;
  managed->Start();
  managed->WaitFor();
  EXPECT_EQ(managed->Outcome, L"no exception / EAbort: Operation aborted");
  EXPECT_EQ(managed->Checks, 2);
  EXPECT_FALSE(managed->Quiet());
  EXPECT_FALSE(Orn::IsQuiet(managed));
  EXPECT_FALSE(Orn::IsQuiet(&plain));
  delete managed;
}

TEST(ManagedThreadClassName, IsTheClassWithoutItsNamespaces) {
  auto record = std::make_shared<TRecord>();
  TTestThread thread(TBehaviour::StopsWhenAsked, record);
  EXPECT_EQ(Orn::ThreadClassName(thread), L"TTestThread");
}

}  // namespace
