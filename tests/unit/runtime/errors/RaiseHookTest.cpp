// The raise hook: every raised exception of the class library passes the
// installed capture hook as it is thrown, and its stack information is
// cleaned up with the exception.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/WinApi.h"

namespace {

// Stack-information hooks as a diagnostics unit would install them.
struct HookLog {
  int captures = 0;
  int cleanUps = 0;
  DWORD code = 0;
  Rtl::String raisedClass;
};
HookLog gHookLog;

void* CaptureForTest(const EXCEPTION_RECORD* record, const Rtl::Exception* raised, const CONTEXT*) {
  ++gHookLog.captures;
  gHookLog.code = record->ExceptionCode;
  gHookLog.raisedClass = raised ? raised->ClassName() : L"";
  return new Rtl::String(L"trace of " + gHookLog.raisedClass);
}
Rtl::String TextForTest(void* info) { return *static_cast<Rtl::String*>(info); }
void CleanUpForTest(void* info) {
  ++gHookLog.cleanUps;
  delete static_cast<Rtl::String*>(info);
}

// Puts other hooks in place of those the program installed, and the
// program's back afterwards.
class ScopedStackInfoHooks {
 public:
  ScopedStackInfoHooks(Rtl::GetExceptionStackInfoProc capture, Rtl::GetStackInfoStringProc text,
                       Rtl::CleanUpStackInfoProc cleanUp)
      : FCapture(Rtl::StackInfoHooks::GetExceptionStackInfo, capture),
        FText(Rtl::StackInfoHooks::GetStackInfoString, text),
        FCleanUp(Rtl::StackInfoHooks::CleanUpStackInfo, cleanUp) {}

 private:
  Rtl::TScopedOverride<Rtl::GetExceptionStackInfoProc> FCapture;
  Rtl::TScopedOverride<Rtl::GetStackInfoStringProc> FText;
  Rtl::TScopedOverride<Rtl::CleanUpStackInfoProc> FCleanUp;
};

class StackInfoHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { gHookLog = {}; }
  ScopedStackInfoHooks FHooks{&CaptureForTest, &TextForTest, &CleanUpForTest};
};

TEST_F(StackInfoHooksTest, CaptureRunsAtThrowWithTheRaisedClass) {
  try {
    throw Rtl::EConvertError(L"x");
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(gHookLog.captures, 1);
    EXPECT_EQ(gHookLog.code, Rtl::cLanguageExceptionCode);
    EXPECT_EQ(gHookLog.raisedClass, L"EConvertError");
    EXPECT_EQ(e.StackTrace(), L"trace of EConvertError");
    EXPECT_EQ(gHookLog.cleanUps, 0);
  }
  EXPECT_EQ(gHookLog.cleanUps, 1);
}

TEST_F(StackInfoHooksTest, ForeignExceptionsPassWithoutCapture) {
  EXPECT_THROW(throw std::runtime_error("x"), std::runtime_error);
  EXPECT_EQ(gHookLog.captures, 0);
}

TEST(StackInfoWithoutHooks, TraceIsEmpty) {
  const ScopedStackInfoHooks none(nullptr, nullptr, nullptr);
  try {
    throw Rtl::Exception(L"x");
  } catch (const Rtl::Exception& e) {
    EXPECT_EQ(e.StackInfo(), nullptr);
    EXPECT_TRUE(e.StackTrace().empty());
  }
}

}  // namespace
