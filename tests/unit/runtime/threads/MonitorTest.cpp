// The runtime's per-object lock: re-entrant on its owner, timed elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/threads/Monitor.h"
#include "runtime/win32/WinApi.h"

namespace {

// Whether another thread gets in within timeoutMs (and leaves again).
bool OtherThreadEnters(Rtl::TMonitor& monitor, DWORD timeoutMs) {
  bool entered = false;
  std::thread other([&] {
    entered = monitor.Enter(timeoutMs);
    if (entered) monitor.Exit();
  });
  other.join();
  return entered;
}

TEST(Monitor, TheOwnerEntersAgainAndOthersWaitUntilTheLastExit) {
  Rtl::TMonitor monitor;
  ASSERT_TRUE(monitor.Enter(0));
  ASSERT_TRUE(monitor.Enter(0)) << "the owner does not wait for itself";
  EXPECT_FALSE(OtherThreadEnters(monitor, 50));
  monitor.Exit();
  EXPECT_FALSE(OtherThreadEnters(monitor, 50)) << "one level is still held";
  monitor.Exit();
  EXPECT_TRUE(OtherThreadEnters(monitor, 0));
}

TEST(Monitor, AWaitingThreadGetsInOnlyWhenTheOwnerLeaves) {
  Rtl::TMonitor monitor;
  ASSERT_TRUE(monitor.Enter(INFINITE));
  std::atomic<bool> released{false};
  bool enteredAfterRelease = false;
  std::thread other([&] {
    if (!monitor.Enter(INFINITE)) return;
    enteredAfterRelease = released;
    monitor.Exit();
  });
  // Time for the other thread to come in, were the lock not held.
  ::Sleep(50);
  released = true;
  monitor.Exit();
  other.join();
  EXPECT_TRUE(enteredAfterRelease);
}

TEST(MonitorExit, LeavesAtTheEndOfTheScope) {
  Rtl::TMonitor monitor;
  {
    ASSERT_TRUE(monitor.Enter(0));
    const Rtl::TMonitorExit leave(monitor);
    EXPECT_FALSE(OtherThreadEnters(monitor, 0));
  }
  EXPECT_TRUE(OtherThreadEnters(monitor, 0));
}

}  // namespace
