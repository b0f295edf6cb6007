// The program's unit start-up and shutdown, and the one path by which an
// unhandled error ends it: a child runs three stand-in units and a body that
// fails as each case says; the test answers the child's box as a user would
// and reads the child's log of what ran.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RunWithUnits.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "driver/MessageBoxDriver.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"

namespace OrnTest {

// An error type of the test's own: its readable name carries the namespace.
struct ChildFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace OrnTest

namespace {

using Rtl::String;

// The child's case and log; the stand-in units are plain functions.
String gCase;
String gLog;
wchar_t gFailingUnit = 0;

template <wchar_t Name>
void StartUnit() {
  if (gFailingUnit == Name) throw Orn::EOrnGeneralError(String(L"Unit ") + Name + L" could not start.");
  gLog += String(1, Name) + L" started\n";
}

template <wchar_t Name>
void StopUnit() noexcept {
  gLog += String(1, Name) + L" stopped\n";
}

constexpr Orn::TUnit kStandInUnits[] = {
    {L"A", &StartUnit<L'A'>, &StopUnit<L'A'>},
    {L"B", &StartUnit<L'B'>, &StopUnit<L'B'>},
    {L"C", &StartUnit<L'C'>, &StopUnit<L'C'>},
};

void Body() {
  gLog += L"body\n";
  if (gCase == L"RuntimeError") throw Orn::EOrnInternalError(L"Internal Error: The flow went wrong.");
  if (gCase == L"StandardError") throw std::length_error("vector::_M_default_append");
  if (gCase == L"OwnStandardError") throw OrnTest::ChildFailure("the disk is full");
  if (gCase == L"NotAnError") throw 42;
}

// Args: the case, and the file that receives the log. Answers what
// RunWithUnits answered.
ORN_TEST_CHILD(RunStandInUnits) {
  if (args.size() != 2) return 2;
  gCase = args[0];
  if (gCase.starts_with(L"UnitFails")) gFailingUnit = gCase.back();
  const int exitCode = Launcher::RunWithUnits(kStandInUnits, &Body);
  OrnTest::WriteFileBytes(args[1], Rtl::WideToUtf8(gLog));
  return exitCode;
}

struct UnhandledCase {
  const char* name;
  bool boxShown;
  const wchar_t* text;  // of the box
  DWORD exitCode;
  const char* log;
};

void PrintTo(const UnhandledCase& c, std::ostream* os) { *os << c.name; }

class ProgramEnd : public ::testing::TestWithParam<UnhandledCase> {};

TEST_P(ProgramEnd, ShowsTheErrorAndShutsDownTheStartedUnits) {
  const UnhandledCase& c = GetParam();
  OrnTest::TempFolder folder;
  const String log = folder / L"log.txt";

  const OrnTest::MessageBoxSeen seen =
      OrnTest::RunAndAnswerMessageBox(OrnTest::ChildCommandLine(L"RunStandInUnits", {Rtl::Utf8ToWide(c.name), log}));

  ASSERT_TRUE(seen.exited);
  ASSERT_EQ(seen.shown, c.boxShown) << Rtl::WideToUtf8(seen.text);
  if (c.boxShown) {
    EXPECT_EQ(seen.caption, L"Application Error");
    EXPECT_EQ(seen.text, c.text);
  }
  EXPECT_EQ(seen.exitCode, c.exitCode);
  EXPECT_EQ(OrnTest::ReadFileBytes(log), c.log);
}

constexpr const char* kAllRanAndStopped = "A started\nB started\nC started\nbody\nC stopped\nB stopped\nA stopped\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramEnd,
    ::testing::Values(
        UnhandledCase{"Success", false, L"", 0, kAllRanAndStopped},
        UnhandledCase{"RuntimeError", true, L"EOrnInternalError: Internal Error: The flow went wrong.", 1,
                      kAllRanAndStopped},
        UnhandledCase{"StandardError", true, L"std::length_error: vector::_M_default_append", 1, kAllRanAndStopped},
        UnhandledCase{"OwnStandardError", true, L"OrnTest::ChildFailure: the disk is full", 1, kAllRanAndStopped},
        UnhandledCase{"NotAnError", true, L"Exception: Unknown exception", 1, kAllRanAndStopped},
        // A unit whose start-up raised is shut down too, to undo what it began.
        UnhandledCase{"UnitFailsA", true, L"EOrnGeneralError: Unit A could not start.", 1, "A stopped\n"},
        UnhandledCase{"UnitFailsC", true, L"EOrnGeneralError: Unit C could not start.", 1,
                      "A started\nB started\nC stopped\nB stopped\nA stopped\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
