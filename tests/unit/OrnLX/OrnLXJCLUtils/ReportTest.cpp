// Exception reports as the event-log files hold them. Each scenario runs in a
// child of its own (a fresh report budget, its own data folder); the parent
// reads the child's log files back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <regex>
#include <thread>
#include <vector>

#include "OrnLX/OrnLXJCLUtils/Report.h"
#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/errors/FaultHook.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

#include <dbghelp.h>

#include "support/TestChild.h"
#include "support/TestFolders.h"

namespace ReportScenarios {

using Orn::String;

// Lines of the calls and raises that the traces must name.
constexpr int kLevel3RaiseLine = __LINE__ + 3;
__attribute__((noinline, noipa)) void RaiseLevel3(int depth) {
  asm volatile("");
  if (depth > 0) throw Rtl::Exception(L"three deep");
}
constexpr int kLevel2CallLine = __LINE__ + 2;
__attribute__((noinline, noipa)) void RaiseLevel2(int depth) {
  RaiseLevel3(depth);
  asm volatile("");
}
constexpr int kLevel1CallLine = __LINE__ + 2;
__attribute__((noinline, noipa)) void RaiseLevel1(int depth) {
  RaiseLevel2(depth);
  asm volatile("");
}

// The faults are made without undefined behaviour, which the checked build
// would trap (as an illegal instruction) before the processor faults.
constexpr int kAccessViolationLine = __LINE__ + 4;
__attribute__((noinline, noipa)) void FaultByAccessViolation() {
  // Not null, but in the first page, which is never mapped.
  volatile std::uintptr_t nowhere = 0x10;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
}
// An instruction before it: the routine's first address carries its first line.
constexpr int kIllegalInstructionLine = __LINE__ + 4;
__attribute__((noinline, noipa)) void FaultByIllegalInstruction() {
  volatile int before = 0;
  before = before + 1;
  asm volatile("ud2");
}
constexpr int kDivideByZeroLine = __LINE__ + 5;
__attribute__((noinline, noipa)) void FaultByDivideByZero() {
  volatile int zero = 0;
  int quotient = 1;
  const int divisor = zero;
  asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(divisor) : "edx");
  (void)quotient;
}

// A fault that nothing handles ends the child here, once the last-chance
// filter before this one (the report's) has seen it: no crash handler of
// Wine's gets involved.
LPTOP_LEVEL_EXCEPTION_FILTER gFilterBeforeEnding = nullptr;
LONG WINAPI EndAfterTheLastChance(EXCEPTION_POINTERS* pointers) {
  if (gFilterBeforeEnding) gFilterBeforeEnding(pointers);
  ::TerminateProcess(::GetCurrentProcess(), 7);
  return EXCEPTION_CONTINUE_SEARCH;
}
void EndOnUnhandledFaults() { gFilterBeforeEnding = ::SetUnhandledExceptionFilter(&EndAfterTheLastChance); }

// DbgHelp calls it while it reads a module's symbols, inside the naming of a
// frame.
BOOL CALLBACK FaultInsideDbgHelp(HANDLE, ULONG, ULONG64, ULONG64) {
  FaultByAccessViolation();
  return FALSE;
}

// The first report faults while it is written; the later ones are logged.
std::atomic<int> gWriterCalls{0};
void FaultOnceThenLog(const String& text) {
  if (++gWriterCalls == 1) FaultByAccessViolation();
  Orn::LogErrorEvent(text);
}

LONG CALLBACK ContinueAfterThreadName(EXCEPTION_POINTERS* pointers) {
  return pointers->ExceptionRecord->ExceptionCode == 0x406D1388 ? EXCEPTION_CONTINUE_EXECUTION
                                                                : EXCEPTION_CONTINUE_SEARCH;
}

constexpr int kHandleCallLine = __LINE__ + 3;
__attribute__((noinline)) void Handle(void (*action)()) {
  try {
    action();
  } catch (const Rtl::Exception&) {
  }
}

std::atomic<int> gWritten{0};
void CountReport(const String&) { ++gWritten; }

// Counts each report and keeps its first line, then logs it as usual.
String gLastHeader;
void CountAndLogReport(const String& text) {
  ++gWritten;
  gLastHeader = text.substr(0, text.find(L"\r\n"));
  Orn::LogErrorEvent(text);
}

}  // namespace ReportScenarios

// args: the data folder for the logs, then the scenario.
ORN_TEST_CHILD(RaiseForReport) {
  using namespace ReportScenarios;
  Orn::SetLocalAppDataDir(args.at(0));
  const String scenario = args.at(1);
  String out;
  if (scenario == L"ThreeDeep") {
    Handle([] { RaiseLevel1(1); });
  } else if (scenario == L"AccessViolation" || scenario == L"IllegalInstruction" || scenario == L"DivideByZero") {
    EndOnUnhandledFaults();
    if (scenario == L"AccessViolation") FaultByAccessViolation();
    if (scenario == L"IllegalInstruction") FaultByIllegalInstruction();
    if (scenario == L"DivideByZero") FaultByDivideByZero();
  } else if (scenario == L"ExtraInfoTwoLines") {
    Handle([] { throw Orn::EExtraInfoException(L"with extra", L"first line\r\nsecond line"); });
  } else if (scenario == L"ExtraInfoWithNul") {
    Handle([] { throw Orn::EExtraInfoException(L"with extra", String(L"it's\0B", 6)); });
  } else if (scenario == L"RaisedWhileHandling") {
    Handle([] {
      try {
        throw Rtl::Exception(L"first");
      } catch (const Rtl::Exception&) {
        throw Rtl::EConvertError(L"second");
      }
    });
  } else if (scenario == L"RaisedAgain") {
    Handle([] {
      try {
        throw Rtl::EConvertError(L"again");
      } catch (const Rtl::EConvertError& e) {
        throw e;
      }
    });
  } else if (scenario == L"ExplicitInner") {
    Handle([] {
      try {
        throw Rtl::Exception(L"inner");
      } catch (const Rtl::Exception&) {
        Rtl::EConvertError outer(L"outer");
        outer.SetInnerException(std::current_exception());
        throw outer;
      }
    });
  } else if (scenario == L"Budget") {
    Orn::SetReportWriter(&CountAndLogReport);
    for (int n = 1; n <= 1001; ++n) {
      try {
        throw Rtl::Exception(Rtl::Format(L"Report %d", {n}));
      } catch (const Rtl::Exception& e) {
        if (n == 1001) out += e.StackTrace().starts_with(L"Stack list, generated ") ? L"traced" : L"untraced";
      }
    }
    out += Rtl::Format(L"; written %d, the last %s", {gWritten.load(), gLastHeader});
  } else if (scenario == L"BudgetOnThreads") {
    Orn::SetReportWriter(&CountReport);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([] {
        for (int n = 0; n < 150; ++n) Handle([] { throw Rtl::Exception(L"on a thread"); });
      });
    for (std::thread& thread : threads) thread.join();
    out += Rtl::Format(L"written %d, left %d", {gWritten.load(), Orn::ReportsLeft()});
  } else if (scenario == L"Abort") {
    try {
      throw Rtl::EAbort(L"stop");
    } catch (const Rtl::EAbort& e) {
      out += Rtl::Format(
          L"%s; left %d",
          {e.StackTrace().starts_with(L"Stack list, generated ") ? L"traced" : L"untraced", Orn::ReportsLeft()});
    }
  } else if (scenario == L"ThreadName") {
    {
      const Rtl::UniqueVectoredHandler continuing(::AddVectoredExceptionHandler(0, &ContinueAfterThreadName));
      const ULONG_PTR info[4] = {0x1000, reinterpret_cast<ULONG_PTR>("named"), static_cast<ULONG_PTR>(-1), 0};
      ::RaiseException(0x406D1388, 0, 4, info);
      out += Rtl::Format(L"raised: left %d", {Orn::ReportsLeft()});
    }
    // The capture hook itself, given the notification and then a fault with
    // the same registers.
    Orn::SetReportWriter(&CountReport);
    CONTEXT context{};
    ::RtlCaptureContext(&context);
    for (const DWORD code : {DWORD{0x406D1388}, DWORD{EXCEPTION_ACCESS_VIOLATION}}) {
      EXCEPTION_RECORD record{};
      record.ExceptionCode = code;
      record.ExceptionAddress = reinterpret_cast<void*>(&FaultByAccessViolation);
      void* info = Rtl::StackInfoHooks::GetExceptionStackInfo(&record, nullptr, &context);
      out += Rtl::Format(L"; %.8x: %s, written %d",
                         {static_cast<unsigned>(code), info ? L"record" : L"none", gWritten.load()});
      if (info) Rtl::StackInfoHooks::CleanUpStackInfo(info);
    }
  } else if (scenario == L"CaughtBySystem") {
    // System routines that catch the fault they meet themselves.
    volatile std::uintptr_t nowhere = 0x10;
    const BOOL bad = ::IsBadReadPtr(reinterpret_cast<const void*>(nowhere), 4);
    const int length = ::lstrlenW(reinterpret_cast<const wchar_t*>(nowhere));
    out += Rtl::Format(L"bad %d, length %d; left %d", {bad, length, Orn::ReportsLeft()});
  } else if (scenario == L"FaultInsideNaming") {
    // A session of its own first, so that the callback is in place before
    // any module's symbols are read.
    Orn::CodeAddressText(nullptr, Orn::TCodeAddressKind::Instruction);
    if (!::SymRegisterCallback64(::GetCurrentProcess(), &FaultInsideDbgHelp, 0)) return 3;
    EndOnUnhandledFaults();
    Handle([] { RaiseLevel1(1); });
    out += L"the raise went on";
  } else if (scenario == L"FaultInsideWriting") {
    Orn::SetReportWriter(&FaultOnceThenLog);
    EndOnUnhandledFaults();
    Handle([] { RaiseLevel1(1); });
    out += L"the raise went on";
  }
  OrnTest::WriteChildOutput(out);
  return 0;
}

namespace {

using Orn::String;
using ReportScenarios::kAccessViolationLine;

struct TChildReports {
  std::string Output;
  DWORD ExitCode = 0;
  std::vector<std::vector<String>> Reports;  // oldest first, each as its lines
};

// Runs the scenario in a child (the program at exePath) and reads its logs.
TChildReports RunScenario(const String& scenario, const String& exePath = OrnTest::TestExePath()) {
  const OrnTest::TempFolder data;
  TChildReports result;
  const OrnTest::ProcessResult run =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLineOf(exePath, L"RaiseForReport", {data.Path(), scenario}),
                             OrnTest::kHangGuardMs, data.Path());
  result.Output = run.output;
  result.ExitCode = run.exitCode;
  String program = exePath.substr(exePath.find_last_of(L'\\') + 1);
  program.resize(program.size() - 4);
  const String logs = data.Path() + L"Ornivox\\" + program + L"\\EventLogs\\";
  std::vector<String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle search(::FindFirstFileW((logs + L"Log_*.txt").c_str(), &found));
  if (search) {
    do names.push_back(found.cFileName);
    while (::FindNextFileW(search.get(), &found));
  }
  std::sort(names.begin(), names.end());
  for (const String& name : names) {
    const std::string bytes = OrnTest::ReadFileBytes(logs + name);
    const String text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
    result.Reports.push_back(OrnTest::SplitLines(text, L"\r\n"));
  }
  return result;
}

const String kDashes32(32, L'-');
const String kDashes26(26, L'-');
const String kDashes100(100, L'-');
const std::wregex kFrame(LR"(\[[0-9A-F]{16}\]( \S.*)?)");

// "[address] Unit.Routine (Line n, "ReportTest.cpp")" for a routine of this file.
std::wregex NamedFrame(const wchar_t* routine, int line) {
  return std::wregex(Rtl::Format(
      LR"(\[[0-9A-F]{16}\] ReportTest\.(\S*::)?%s(\(.*\))? \(Line %d, "ReportTest\.cpp"\))", {routine, line}));
}

void ExpectStackListHeader(const String& line) {
  EXPECT_TRUE(line.starts_with(L"Stack list, generated ") && line.size() > 30) << Rtl::WideToUtf8(line);
}

TEST(ExceptionReport, NamesTheThreeRoutinesBelowTheRaiseWithTheirLines) {
  const TChildReports child = RunScenario(L"ThreeDeep");
  ASSERT_EQ(child.Reports.size(), 1u) << child.Output;
  const std::vector<String>& report = child.Reports[0];
  ASSERT_GE(report.size(), 8u);
  EXPECT_EQ(report[0], L"Exception: three deep");
  EXPECT_EQ(report[1], kDashes32);
  EXPECT_EQ(report[2], kDashes100);
  ExpectStackListHeader(report[3]);
  using namespace ReportScenarios;
  EXPECT_TRUE(std::regex_match(report[4], NamedFrame(L"RaiseLevel3", kLevel3RaiseLine)))
      << Rtl::WideToUtf8(report[4]);
  EXPECT_TRUE(std::regex_match(report[5], NamedFrame(L"RaiseLevel2", kLevel2CallLine)))
      << Rtl::WideToUtf8(report[5]);
  EXPECT_TRUE(std::regex_match(report[6], NamedFrame(L"RaiseLevel1", kLevel1CallLine)))
      << Rtl::WideToUtf8(report[6]);
  // The call is the first instruction of its try block: the frame names the
  // call's line, not the try's, which starts at the same address.
  EXPECT_TRUE(std::regex_match(report[7], NamedFrame(L"Handle", kHandleCallLine))) << Rtl::WideToUtf8(report[7]);
  for (std::size_t at = 4; at < report.size(); ++at)
    EXPECT_TRUE(std::regex_match(report[at], kFrame)) << Rtl::WideToUtf8(report[at]);
}

TEST(ExceptionReport, WithoutItsDebugFileAProgramWritesAddressOnlyFrames) {
  const OrnTest::TempFolder copy;
  const String exePath = copy / L"NoDebugInfo.exe";
  ASSERT_TRUE(::CopyFileW(OrnTest::TestExePath().c_str(), exePath.c_str(), TRUE)) << ::GetLastError();
  const TChildReports child = RunScenario(L"ThreeDeep", exePath);
  ASSERT_EQ(child.Reports.size(), 1u) << child.Output;
  const std::vector<String>& report = child.Reports[0];
  ASSERT_GE(report.size(), 7u);
  EXPECT_EQ(report[0], L"Exception: three deep");
  ExpectStackListHeader(report[3]);
  // The program's own frames (the three levels, the handler, the child's
  // main) are bare addresses; Wine's modules keep their names.
  const std::wregex bare(LR"(\[[0-9A-F]{16}\])");
  for (std::size_t at = 4; at < 9; ++at)
    EXPECT_TRUE(std::regex_match(report[at], bare)) << Rtl::WideToUtf8(report[at]);
  for (std::size_t at = 4; at < report.size(); ++at) {
    EXPECT_TRUE(std::regex_match(report[at], kFrame)) << Rtl::WideToUtf8(report[at]);
    EXPECT_EQ(report[at].find(L".cpp\""), String::npos) << Rtl::WideToUtf8(report[at]);
  }
}

struct FaultCase {
  const wchar_t* scenario;
  const wchar_t* code;
  const wchar_t* routine;
  int line;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.scenario); }

class ExceptionReportOfFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ExceptionReportOfFault, NamesTheCodeAndTheFaultingAddressOnItsOwnLine) {
  const FaultCase& c = GetParam();
  const TChildReports child = RunScenario(c.scenario);
  EXPECT_EQ(child.ExitCode, 7u) << child.Output;
  ASSERT_EQ(child.Reports.size(), 1u) << child.Output;
  const std::vector<String>& report = child.Reports[0];
  ASSERT_GE(report.size(), 6u);
  EXPECT_EQ(report[0], String(L"External Exception: ") + c.code);
  std::wsmatch address;
  ASSERT_TRUE(std::regex_match(report[1], address, std::wregex(LR"(Exception Address: ([0-9A-F]{16}))")))
      << Rtl::WideToUtf8(report[1]);
  EXPECT_EQ(report[2], kDashes32);
  ExpectStackListHeader(report[3]);
  EXPECT_TRUE(report[4].starts_with(L">> [" + address[1].str() + L"] ")) << Rtl::WideToUtf8(report[4]);
  EXPECT_TRUE(std::regex_match(report[4].substr(3), NamedFrame(c.routine, c.line))) << Rtl::WideToUtf8(report[4]);
  // Below the faulting routine: its caller, the child's main.
  EXPECT_NE(report[5].find(L"RaiseForReport"), String::npos) << Rtl::WideToUtf8(report[5]);
}

INSTANTIATE_TEST_SUITE_P(Faults, ExceptionReportOfFault,
                         ::testing::Values(FaultCase{L"AccessViolation", L"C0000005", L"FaultByAccessViolation",
                                                     ReportScenarios::kAccessViolationLine},
                                           FaultCase{L"IllegalInstruction", L"C000001D",
                                                     L"FaultByIllegalInstruction",
                                                     ReportScenarios::kIllegalInstructionLine},
                                           FaultCase{L"DivideByZero", L"C0000094", L"FaultByDivideByZero",
                                                     ReportScenarios::kDivideByZeroLine}));

struct ExtraInfoCase {
  const wchar_t* scenario;
  std::vector<String> shown;
};

void PrintTo(const ExtraInfoCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.scenario); }

class ExceptionReportExtraInfo : public ::testing::TestWithParam<ExtraInfoCase> {};

TEST_P(ExceptionReportExtraInfo, StandsBetweenItsMarkersBeforeTheSeparator) {
  const TChildReports child = RunScenario(GetParam().scenario);
  ASSERT_EQ(child.Reports.size(), 1u) << child.Output;
  std::vector<String> expected{L"EExtraInfoException: with extra", kDashes26, L"---- Extra Info BEGIN ----",
                               kDashes26};
  expected.insert(expected.end(), GetParam().shown.begin(), GetParam().shown.end());
  expected.insert(expected.end(), {kDashes26, L"----- Extra Info END -----", kDashes26, kDashes100});
  const std::vector<String>& report = child.Reports[0];
  ASSERT_GT(report.size(), expected.size());
  EXPECT_EQ(std::vector<String>(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  ExpectStackListHeader(report[expected.size()]);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExceptionReportExtraInfo,
                         ::testing::Values(ExtraInfoCase{L"ExtraInfoTwoLines", {L"first line", L"second line"}},
                                           ExtraInfoCase{L"ExtraInfoWithNul", {L"'it''s' + #0 + 'B'"}}));

TEST(ExceptionReportQuoting, QuotesOnlyTextsWithNul) {
  EXPECT_EQ(Orn::QuoteExtraInfo(L"it's plain"), L"it's plain");
  EXPECT_EQ(Orn::QuoteExtraInfo(String(L"A\0B", 3)), L"'A' + #0 + 'B'");
  EXPECT_EQ(Orn::QuoteExtraInfo(String(L"\0'\0", 3)), L"'' + #0 + '''' + #0 + ''");
}

// The lines of a report from the inner part's first line on, or none.
std::vector<String> InnerPart(const std::vector<String>& report) {
  const auto start = std::find(report.begin(), report.end(), L"    " + kDashes32);
  return std::vector<String>(start, report.end());
}

TEST(ExceptionReportInnerPart, HoldsTheExceptionBeingHandled) {
  const TChildReports child = RunScenario(L"RaisedWhileHandling");
  ASSERT_EQ(child.Reports.size(), 2u) << child.Output;
  EXPECT_TRUE(InnerPart(child.Reports[0]).empty());
  const std::vector<String>& second = child.Reports[1];
  EXPECT_EQ(second[0], L"EConvertError: second");
  const std::vector<String> inner = InnerPart(second);
  ASSERT_GE(inner.size(), 5u);
  EXPECT_EQ(inner[1], L"    Exception: first");
  EXPECT_EQ(inner[2], L"    " + kDashes32);
  ExpectStackListHeader(inner[3].substr(4));
  // The first exception's own trace, indented.
  const std::vector<String> first(child.Reports[0].begin() + 4, child.Reports[0].end());
  ASSERT_EQ(inner.size(), first.size() + 4);
  for (std::size_t at = 0; at < first.size(); ++at) EXPECT_EQ(inner[at + 4], L"    " + first[at]);
}

TEST(ExceptionReportInnerPart, OfARaiseAgainHoldsTheEarlierRaiseOnce) {
  const TChildReports child = RunScenario(L"RaisedAgain");
  ASSERT_EQ(child.Reports.size(), 2u) << child.Output;
  const std::vector<String> inner = InnerPart(child.Reports[1]);
  EXPECT_EQ(child.Reports[1][0], L"EConvertError: again");
  ASSERT_GE(inner.size(), 4u);
  EXPECT_EQ(inner[1], L"    EConvertError: again");
  EXPECT_EQ(std::count(inner.begin(), inner.end(), L"    EConvertError: again"), 1);
  const std::vector<String> first(child.Reports[0].begin() + 4, child.Reports[0].end());
  EXPECT_EQ(inner.size(), first.size() + 4);
}

TEST(ExceptionReportInnerPart, IsLeftOutForAnExplicitInnerException) {
  const TChildReports child = RunScenario(L"ExplicitInner");
  ASSERT_EQ(child.Reports.size(), 2u) << child.Output;
  EXPECT_EQ(child.Reports[1][0], L"EConvertError: outer");
  EXPECT_TRUE(InnerPart(child.Reports[1]).empty());
}

bool AnyReportStartsWith(const TChildReports& child, const String& header) {
  return std::any_of(child.Reports.begin(), child.Reports.end(),
                     [&](const std::vector<String>& report) { return !report.empty() && report[0] == header; });
}

TEST(ExceptionReportBudget, WritesNoReportAfterTheThousandth) {
  const TChildReports child = RunScenario(L"Budget");
  EXPECT_EQ(child.Output, "traced; written 1000, the last Exception: Report 1000");
  // The log keeps only some of them, and which ones depends on how many fell
  // into the same second (the file names carry the second and a number).
  EXPECT_FALSE(child.Reports.empty());
  EXPECT_FALSE(AnyReportStartsWith(child, L"Exception: Report 1001"));
}

TEST(ExceptionReportBudget, HoldsForSeveralRaisingThreads) {
  const TChildReports child = RunScenario(L"BudgetOnThreads");
  EXPECT_EQ(child.Output, "written 1000, left 0");
}

TEST(ExceptionReportBudget, TheSilentAbortIsTracedButNotReported) {
  const TChildReports child = RunScenario(L"Abort");
  EXPECT_EQ(child.Output, "traced; left 1000");
  EXPECT_TRUE(child.Reports.empty());
}

TEST(ExceptionReportBudget, TheThreadNamingNotificationIsNoError) {
  const TChildReports child = RunScenario(L"ThreadName");
  EXPECT_EQ(child.Output, "raised: left 1000; 406D1388: none, written 0; C0000005: record, written 1");
  EXPECT_TRUE(child.Reports.empty());
}

// Only a fault that reaches the program's own handling is reported; one
// that a system routine catches for itself is none of its business.
TEST(ExceptionReportCaughtFault, BySystemCodeIsNotReported) {
  const TChildReports child = RunScenario(L"CaughtBySystem");
  EXPECT_EQ(child.Output, "bad 1, length 0; left 1000");
  EXPECT_TRUE(child.Reports.empty());
}

// A fault inside the report itself, inside DbgHelp while the symbols are
// locked or in the writing: the child neither hangs nor recurses; the fault
// is reported without names (and the report it broke is lost).
class ExceptionReportFaultInside : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ExceptionReportFaultInside, IsReportedWithoutNames) {
  const TChildReports child = RunScenario(GetParam());
  EXPECT_EQ(child.ExitCode, 7u) << child.Output;
  ASSERT_EQ(child.Reports.size(), 1u) << child.Output;
  const std::vector<String>& report = child.Reports[0];
  ASSERT_GE(report.size(), 6u);
  EXPECT_EQ(report[0], L"External Exception: C0000005");
  EXPECT_EQ(report[2], kDashes32);
  ExpectStackListHeader(report[3]);
  EXPECT_TRUE(std::regex_match(report[4], std::wregex(LR"(>> \[[0-9A-F]{16}\])"))) << Rtl::WideToUtf8(report[4]);
  for (std::size_t at = 5; at < report.size(); ++at)
    EXPECT_TRUE(std::regex_match(report[at], std::wregex(LR"(\[[0-9A-F]{16}\])"))) << Rtl::WideToUtf8(report[at]);
}

INSTANTIATE_TEST_SUITE_P(Places, ExceptionReportFaultInside,
                         ::testing::Values(L"FaultInsideNaming", L"FaultInsideWriting"));

}  // namespace
