// The runtime's thread: what escapes Execute is kept, DoTerminate runs after
// it, the calling thread's object is known inside, and calls queued for the
// main thread run there while it waits.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/threads/Thread.h"

namespace {

// A thread whose Execute passes the thread itself to a given function, so that a test's lambda can
// ask it about its state. The tests read the noted fields after WaitFor.
class TLambdaThread : public Rtl::TThread {
 public:
  explicit TLambdaThread(std::function<void(TLambdaThread&)> body) : FBody(std::move(body)) {}
  // The wait belongs here and not in the base class: once this destructor is done, FBody and the
  // overrides are gone, and a thread still running would use them. The tests that call WaitFor
  // themselves therefore wait twice.
  ~TLambdaThread() override { WaitFor(); }
  bool DoTerminateRan = false;
  Rtl::TThread* SeenAsCurrent = nullptr;

 protected:
  void Execute() override {
    SeenAsCurrent = CurrentThread();
    FBody(*this);
  }
  void DoTerminate() override { DoTerminateRan = true; }

 private:
  std::function<void(TLambdaThread&)> FBody;
};

// "ClassName: Message" of a kept exception, or "none".
std::string Describe(const std::exception_ptr& raised) {
  // rethrow_exception must not be given a null pointer. An exception of neither kind caught below
  // would pass on to the caller.
  if (!raised) return "none";
  try {
    std::rethrow_exception(raised);
  } catch (const Rtl::Exception& e) {
    return Rtl::WideToUtf8(e.ClassName()) + ": " + Rtl::WideToUtf8(e.Message());
  } catch (const std::exception& e) {
    return std::string("std: ") + e.what();
  }
}

struct TKeptCase {
  const char* Name;
  std::function<void()> Body;
  const char* Kept;
};

TEST(Thread, KeepsWhatEscapesExecuteAndStillRunsDoTerminate) {
  const TKeptCase cases[] = {
      {"returns", [] {}, "none"},
      {"silent abort", [] { Rtl::Abort(); }, "EAbort: Operation aborted"},
      {"library error", [] { throw Rtl::EConvertError(L"bad number"); }, "EConvertError: bad number"},
      {"standard error", [] { throw std::runtime_error("no room"); }, "std: no room"},
  };
  for (const TKeptCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The thread lives for one turn of the loop and its destructor waits, so c outlasts the lambda
    // that refers to it.
    TLambdaThread thread([&c](TLambdaThread&) { c.Body(); });
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(thread.Finished());
    EXPECT_TRUE(thread.DoTerminateRan);
    EXPECT_EQ(Describe(thread.FatalException()), c.Kept);
    EXPECT_EQ(thread.SeenAsCurrent, &thread);
  }
}

TEST(Thread, IsNoThreadObjectOnTheMainThread) {
  EXPECT_EQ(Rtl::TThread::CurrentThread(), nullptr);
  EXPECT_EQ(::GetCurrentThreadId(), Rtl::MainThreadID());
}

// The main thread serves the queued calls from within WaitFor. What the second call throws there
// comes back out of Synchronize on the calling thread, which catches it, and so nothing is left
// for FatalException.
TEST(Thread, SynchronizedCallsRunOnTheMainThreadWhileItWaits) {
  // Both results are declared before the thread and so are destroyed after it has been waited for.
  DWORD ranOn = 0;
  std::string reRaised;
  TLambdaThread thread([&](TLambdaThread&) {
    Rtl::TThread::Synchronize([&] { ranOn = ::GetCurrentThreadId(); });
    try {
      Rtl::TThread::Synchronize([] { throw Rtl::EConvertError(L"on main"); });
    } catch (const Rtl::EConvertError& e) {
      reRaised = Rtl::WideToUtf8(e.Message());
    }
  });
  thread.Start();
  thread.WaitFor();
  EXPECT_EQ(ranOn, Rtl::MainThreadID());
  EXPECT_EQ(reRaised, "on main");
  EXPECT_EQ(Describe(thread.FatalException()), "none");
}

TEST(Thread, TerminateOnlySetsTheFlagThatExecuteReads) {
  // Both events are manual-reset and start unset: running tells the test that Execute has begun,
  // and go holds the body back until Terminate has been called.
  const HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(go, nullptr);
  Rtl::UniqueHandle owned(go);
  const HANDLE running = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(running, nullptr);
  Rtl::UniqueHandle ownedRunning(running);
  bool sawTerminated = false;
  TLambdaThread thread([&](TLambdaThread& self) {
    ::SetEvent(running);
    ::WaitForSingleObject(go, INFINITE);
    // Read only once go is set, which happens after Terminate, so the flag has to be seen here.
    sawTerminated = self.Terminated();
  });
  thread.Start();
  // Asked before Execute began, the thread would skip it altogether.
  ::WaitForSingleObject(running, INFINITE);
  thread.Terminate();
  // The body is still held by go, so a finished thread here would mean that Terminate had ended
  // it.
  EXPECT_FALSE(thread.Finished());
  ::SetEvent(go);
  thread.WaitFor();
  EXPECT_TRUE(sawTerminated);
}

// The test main turns console lines off for the whole run; each override
// puts back the answer it found.
TEST(IsConsole, EachTestOverridePutsBackTheAnswerItFound) {
  const bool before = Rtl::IsConsole();
  {
    const Rtl::TScopedIsConsoleForTesting outer(true);
    EXPECT_TRUE(Rtl::IsConsole());
    {
      const Rtl::TScopedIsConsoleForTesting inner(false);
      EXPECT_FALSE(Rtl::IsConsole());
    }
    // The inner override has to restore true, set by the outer one, whatever the answer was before
    // both.
    EXPECT_TRUE(Rtl::IsConsole());
  }
  EXPECT_EQ(Rtl::IsConsole(), before);
}

}  // namespace
