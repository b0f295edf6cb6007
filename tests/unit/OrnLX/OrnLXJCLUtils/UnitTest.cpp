// The report unit's start gives every raised exception its stack trace; its
// stop takes that away again, and a new start brings it back. Run in a
// child, whose units the test program started.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXJCLUtils/Unit.h"
#include "runtime/errors/Exceptions.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"

namespace {

__attribute__((noinline, noipa)) Rtl::String TraceOfARaise() {
  try {
    throw Rtl::Exception(L"traced");
  } catch (const Rtl::Exception& e) {
    return e.StackTrace().empty() ? L"no trace" : L"trace";
  }
}

ORN_TEST_CHILD(ReportUnitStartAndStop) {
  Rtl::String seen = L"started: " + TraceOfARaise();
  Orn::OrnLXJCLUtils::Finalize();
  seen += L" | stopped: " + TraceOfARaise();
  Orn::OrnLXJCLUtils::Initialize();
  seen += L" | started again: " + TraceOfARaise();
  OrnTest::WriteChildOutput(seen);
  return 0;
}

TEST(ReportUnit, StartGivesRaisedExceptionsTheirTraceAndStopTakesItAway) {
  EXPECT_TRUE(
      OrnTest::ChildPrints(L"ReportUnitStartAndStop", "started: trace | stopped: no trace | started again: trace"));
}

}  // namespace
