// One object per thread, made on first use and freed when its thread ends.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/threads/ThreadOwned.h"

namespace {

// Atomic because objects are made and destroyed on more than one thread.
std::atomic<int> gAlive{0};

struct Counted {
  Counted() { ++gAlive; }
  ~Counted() { --gAlive; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int Value = 0;
};

Rtl::TThreadOwned<Counted>& Owned() {
  static Rtl::TThreadOwned<Counted> owned;
  return owned;
}

TEST(ThreadOwned, EachThreadHasItsOwnObjectFreedWhenTheThreadEnds) {
  Owned().Get().Value = 1;
  // Taken after the first Get, so this thread's own object is already in the count.
  const int aliveBefore = gAlive;
  int otherValue = -1;
  bool otherStartedWithout = false;
  std::thread other([&] {
    // Must come before the first Get on this thread, which makes the object.
    otherStartedWithout = Owned().Find() == nullptr;
    otherValue = Owned().Get().Value;
    Owned().Get().Value = 2;
  });
  // After the join the plain locals written by the other thread can be read without a race.
  other.join();
  EXPECT_TRUE(otherStartedWithout);
  EXPECT_EQ(otherValue, 0) << "a fresh object, not this thread's";
  EXPECT_EQ(Owned().Get().Value, 1) << "the other thread's write went to its own";
  EXPECT_EQ(gAlive, aliveBefore) << "the other thread's object went with it";
  EXPECT_EQ(Owned().Find(), &Owned().Get());
}

}  // namespace
