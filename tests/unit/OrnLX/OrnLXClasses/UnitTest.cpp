// The thread unit's start makes the list of managed threads; its stop asks
// every listed thread to stop, waits for it and takes the list away, so no
// managed thread starts after it. Run in a child, whose units the test
// program started.
#include <gtest/gtest.h>

#include <atomic>

#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXClasses/Unit.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestRaised.h"

namespace {

std::atomic<bool> gThreadEnded{false};
const Rtl::UniqueHandle gRunning(::CreateEventW(nullptr, TRUE, FALSE, nullptr));

// Runs until it is asked to stop.
class TRunningThread : public Orn::_TCoreManagedThread {
 protected:
  void Execute() override {
    ::SetEvent(gRunning.get());
    while (!Terminated()) ::Sleep(5);
    gThreadEnded = true;
  }
};

ORN_TEST_CHILD(ThreadUnitStartAndStop) {
  Rtl::String seen = Orn::ManagedThreadList() ? L"list" : L"no list";
  auto* running = new TRunningThread;  // the list owns it once started
  running->Start();
  if (::WaitForSingleObject(gRunning.get(), OrnTest::kHangGuardMs) != WAIT_OBJECT_0) return 2;
  Orn::OrnLXClasses::StopThreads();
  seen += gThreadEnded ? L" | stopped" : L" | still running";
  seen += Orn::ManagedThreadList() ? L" | list" : L" | no list";
  TRunningThread late;
  seen += L" | " + OrnTest::RaisedClassAndMessage([&] { late.Start(); });
  Orn::OrnLXClasses::Initialize();
  seen += Orn::ManagedThreadList() ? L" | list again" : L" | no list";
  Orn::OrnLXClasses::Finalize();
  OrnTest::WriteChildOutput(seen);
  return 0;
}

TEST(ThreadUnit, StopEndsTheManagedThreadsAndStartMakesTheListAgain) {
  EXPECT_TRUE(OrnTest::ChildPrints(
      L"ThreadUnitStartAndStop",
      "list | stopped | no list | EOrnInternalError: Internal Error: The list of managed threads does not "
      "exist. | list again"));
}

}  // namespace
