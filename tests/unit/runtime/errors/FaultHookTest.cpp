// Which codes count as faults of the running code, and the last-chance
// filter's chain: the capture hook sees a fault first, the earlier filter
// still gets it, and removing the hook puts the earlier filter back unless
// another was set on top since. The reports that faults give are tested
// with the report itself.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/errors/FaultHook.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"

namespace {

struct CodeCase {
  const char* name;
  DWORD code;
  bool reported;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class FaultCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FaultCodes, AreReportedOnlyWhenTheRunningCodeFaulted) {
  EXPECT_EQ(Rtl::IsReportedFault(GetParam().code), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Codes, FaultCodes,
                         ::testing::Values(CodeCase{"AccessViolation", EXCEPTION_ACCESS_VIOLATION, true},
                                           CodeCase{"IllegalInstruction", EXCEPTION_ILLEGAL_INSTRUCTION, true},
                                           CodeCase{"IntegerDivideByZero", EXCEPTION_INT_DIVIDE_BY_ZERO, true},
                                           CodeCase{"FloatInvalid", EXCEPTION_FLT_INVALID_OPERATION, true},
                                           CodeCase{"ThreadNaming", 0x406D1388, false},
                                           CodeCase{"DebugOutput", DBG_PRINTEXCEPTION_C, false},
                                           CodeCase{"CxxUnwinder", 0x20474343, false},
                                           CodeCase{"Breakpoint", EXCEPTION_BREAKPOINT, false},
                                           CodeCase{"GuardPage", EXCEPTION_GUARD_PAGE, false},
                                           CodeCase{"StackOverflow", EXCEPTION_STACK_OVERFLOW, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the hooks and filters of the child saw, in order.
std::string gSeen;

void* CaptureForTest(const EXCEPTION_RECORD* record, const Rtl::Exception* raised, const CONTEXT* fault) {
  gSeen += "capture(" + std::to_string(record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) +
           std::to_string(raised == nullptr) + std::to_string(fault != nullptr) + ") ";
  return &gSeen;
}
void CleanUpForTest(void* info) { gSeen += info == &gSeen ? "cleanup " : "cleanup(other) "; }

LONG WINAPI EarlierFilter(EXCEPTION_POINTERS*) {
  gSeen += "earlier ";
  return EXCEPTION_CONTINUE_SEARCH;
}
LONG WINAPI LaterFilter(EXCEPTION_POINTERS*) {
  gSeen += "later ";
  return EXCEPTION_CONTINUE_SEARCH;
}

LPTOP_LEVEL_EXCEPTION_FILTER TopFilter() {
  const LPTOP_LEVEL_EXCEPTION_FILTER top = ::SetUnhandledExceptionFilter(nullptr);
  ::SetUnhandledExceptionFilter(top);
  return top;
}

// Hands a made-up fault with the given code to the filter on top, as the
// system does with a fault that nothing handled.
void LastChance(DWORD code) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  CONTEXT context{};
  ::RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (const LPTOP_LEVEL_EXCEPTION_FILTER top = TopFilter()) top(&pointers);
  gSeen += "| ";
}

// Prints what was seen: a fault and a notification with the hook on, a fault
// after its removal, whether the earlier filter came back, then the same
// with a filter set on top of the hook before the removal.
ORN_TEST_CHILD(FaultHookChain) {
  Rtl::RemoveFaultHook();  // the one the program's start installed
  const Rtl::TScopedOverride<Rtl::GetExceptionStackInfoProc> capture(Rtl::StackInfoHooks::GetExceptionStackInfo,
                                                                     &CaptureForTest);
  const Rtl::TScopedOverride<Rtl::CleanUpStackInfoProc> cleanUp(Rtl::StackInfoHooks::CleanUpStackInfo,
                                                                &CleanUpForTest);
  ::SetUnhandledExceptionFilter(&EarlierFilter);
  Rtl::InstallFaultHook();
  Rtl::InstallFaultHook();
  LastChance(EXCEPTION_ACCESS_VIOLATION);
  LastChance(0x406D1388);
  Rtl::RemoveFaultHook();
  LastChance(EXCEPTION_ACCESS_VIOLATION);
  gSeen += TopFilter() == &EarlierFilter ? "back " : "not back ";

  Rtl::InstallFaultHook();
  ::SetUnhandledExceptionFilter(&LaterFilter);
  Rtl::RemoveFaultHook();
  gSeen += TopFilter() == &LaterFilter ? "kept " : "replaced ";
  LastChance(EXCEPTION_ACCESS_VIOLATION);
  OrnTest::WriteChildOutput(Rtl::String(gSeen.begin(), gSeen.end()));
  return 0;
}

TEST(FaultHook, CapturesFirstPassesOnAndStepsAsideWhenRemoved) {
  EXPECT_TRUE(
      OrnTest::ChildPrints(L"FaultHookChain",
                           // Installed twice, one filter: one capture, freed at once, then the earlier filter.
                           "capture(111) cleanup earlier | "
                           // A notification is no fault.
                           "earlier | "
                           // Removed: the earlier filter alone, and on top again.
                           "earlier | back "
                           // A filter set on top since stays; the hook, still in its chain, only passes on.
                           "kept later | "));
}

}  // namespace
