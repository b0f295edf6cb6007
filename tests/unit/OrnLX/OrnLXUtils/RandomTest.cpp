/*
 * Checks the random number function from three sides: the range and spread of its values, its
 * behaviour when threads share it, and whether separate processes begin differently. The threads
 * meet at the unit's random lock, which one test holds itself to see a draw wait. Since a process
 * has only one first draw, that comparison starts a child twice and compares the printed numbers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Unit.h"
#include "support/TestChild.h"

namespace {

// The largest value allowed, itself included: 2^31 - 2, one below the largest 32-bit int.
constexpr int kLargest = 2147483646;

ORN_TEST_CHILD(PrintFirstRandom) {
  std::printf("%d", Orn::ThreadSafeRandom());
  return 0;
}

TEST(ThreadSafeRandom, StaysWithinItsRange) {
  // The set drops repeats: of 100000 draws up to 999 may repeat, while an even spread over the
  // range would give only two or three.
  std::set<int> seen;
  for (int i = 0; i < 100000; ++i) {
    const int value = Orn::ThreadSafeRandom();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kLargest);
    seen.insert(value);
  }
  // Spread over the range, not stuck on a few values.
  EXPECT_GT(seen.size(), 99000u);
}

TEST(ThreadSafeRandom, ConcurrentCallsAllSucceed) {
  constexpr int kThreads = 8;
  constexpr int kCalls = 20000;
  std::atomic<int> outOfRange{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i) {
        // An exception that leaves a thread's function ends the whole process, so it is counted
        // here instead.
        try {
          const int value = Orn::ThreadSafeRandom();
          if (value < 0 || value > kLargest) ++outOfRange;
        } catch (...) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(outOfRange.load(), 0);
}

TEST(ThreadSafeRandom, WaitsForTheUnitsRandomLock) {
  Rtl::TMonitor* lock = Orn::OrnLXUtils::RandomLock();
  ASSERT_NE(lock, nullptr) << "the unit's start-up creates the lock";
  ASSERT_TRUE(lock->Enter(INFINITE));
  std::atomic<bool> drawn{false};
  std::thread drawer([&] {
    Orn::ThreadSafeRandom();
    drawn = true;
  });
  ::Sleep(200);
  // EXPECT and not ASSERT: returning here would leave the lock held and destroy a joinable thread,
  // which ends the process.
  EXPECT_FALSE(drawn.load()) << "drew a number while another thread held the lock";
  // Must come before the join, or the drawer would wait for the lock and this thread for the
  // drawer.
  lock->Exit();
  drawer.join();
  EXPECT_TRUE(drawn.load());
}

TEST(ThreadSafeRandom, SeedsFromTheClockInEachProcess) {
  const OrnTest::ProcessResult first = OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"PrintFirstRandom"));
  const OrnTest::ProcessResult second = OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"PrintFirstRandom"));
  ASSERT_EQ(first.exitCode, 0u);
  ASSERT_EQ(second.exitCode, 0u);
  ASSERT_FALSE(first.output.empty());
  EXPECT_NE(first.output, second.output) << "two processes drew the same first number";
}

}  // namespace
