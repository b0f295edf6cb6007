// The loopback pair whose end of file tells the runner that the host shell
// has gone. Here this process plays the shell's part; the scripts' own tests
// give the shell's end to real host shells.
#include <gtest/gtest.h>

#include <memory>

#include "OrnLX/OrnLXUtils/processes/ScriptLifeline.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"

namespace {

bool Inheritable(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
}

SOCKET ShellSocket(const Orn::TScriptLifeline& lifeline) { return reinterpret_cast<SOCKET>(lifeline.ShellEnd()); }

class ScriptLifeline : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Lifeline) << "no loopback pair"; }

  std::unique_ptr<Orn::TScriptLifeline> Lifeline = Orn::TScriptLifeline::TryMake();
};

TEST_F(ScriptLifeline, KeepsWhatTheShellWritesAndEndsWithTheShellsEnd) {
  const char said[] = "pid 42\n";
  ASSERT_EQ(::send(ShellSocket(*Lifeline), said, sizeof said - 1, 0), static_cast<int>(sizeof said - 1));
  EXPECT_FALSE(Lifeline->WaitForEnd(1000));
  EXPECT_EQ(Lifeline->Received(), "pid 42\n");

  Lifeline->ReleaseShellEnd();
  while (!Lifeline->WaitForEnd(1000)) {
  }
  EXPECT_TRUE(Lifeline->Ended());
  EXPECT_EQ(Lifeline->Received(), "pid 42\n");
}

TEST_F(ScriptLifeline, AQuietShellIsNotTakenForEnded) {
  EXPECT_FALSE(Lifeline->WaitForEnd(20));
  EXPECT_FALSE(Lifeline->Ended());
  EXPECT_TRUE(Lifeline->Received().empty());
}

// No Windows program started meanwhile may hold the shell's end: the
// runner would never see the shell's end of file.
TEST_F(ScriptLifeline, TheShellsEndIsNotInheritable) { EXPECT_FALSE(Inheritable(Lifeline->ShellEnd())); }

// The host profiles without a working loopback (lo down, or dropping every
// packet) make no pair, and a profile that makes one is no such profile.
TEST(ScriptLifelineInTheProfile, IsMadeOnlyWhereTheLoopbackConnects) {
  EXPECT_EQ(Orn::TScriptLifeline::TryMake() == nullptr, OrnTest::HostHasNoLoopback());
  EXPECT_EQ(Orn::TScriptLifeline::TryMake() == nullptr, OrnTest::HostHasNoLoopback());
}

}  // namespace
