// Routines bound on first use: binding, and the process-wide failure hook
// that a missing library or routine goes to first.
#include <gtest/gtest.h>

#include "runtime/errors/Exceptions.h"
#include "runtime/system/DelayLoad.h"
#include "runtime/win32/WinApi.h"
#include "support/TestRaised.h"

namespace {

using NoArguments = DWORD WINAPI();

TEST(DelayedRoutine, BindsAPresentRoutineOnce) {
  Rtl::TDelayedRoutine<decltype(::GetCurrentProcessId)> routine("kernel32.dll", "GetCurrentProcessId");
  EXPECT_EQ(routine(), ::GetCurrentProcessId());
  // The casts to void* leave just the addresses to compare, as GetProcAddress answers a FARPROC
  // whatever the routine's own type is.
  EXPECT_EQ(reinterpret_cast<void*>(routine.Get()),
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetCurrentProcessId")));
}

// Swaps the process's failure hook for one test.
class FailureHookSwap : public ::testing::Test {
 protected:
  void TearDown() override { Rtl::SetDliFailureHook(FSaved); }

 private:
  // Read while the fixture is built, which GoogleTest does anew for each test and before its body,
  // so this is the hook from before the test's own change.
  Rtl::DelayLoadFailureHook FSaved = Rtl::DliFailureHook();
};

TEST_F(FailureHookSwap, WithoutAHookTheOsErrorIsRaised) {
  Rtl::SetDliFailureHook(nullptr);
  // kernel32.dll is there but has no such export, so the code must be the one for a missing
  // routine, not for a missing library.
  Rtl::TDelayedRoutine<NoArguments> routine("kernel32.dll", "OrnNoSuchRoutine");
  const OrnTest::Raised<Rtl::EOSError> raised([&] { routine(); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

DWORD WINAPI StandIn() { return 4711; }

TEST_F(FailureHookSwap, AReplacementFromTheHookIsCalled) {
  // The hook ignores both arguments and answers StandIn's address, which is then called in place
  // of the missing routine.
  Rtl::SetDliFailureHook([](unsigned, const Rtl::TDelayLoadInfo&) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&StandIn));
  });
  Rtl::TDelayedRoutine<NoArguments> routine("kernel32.dll", "OrnNoSuchRoutine");
  EXPECT_EQ(routine(), 4711u);
}

}  // namespace
