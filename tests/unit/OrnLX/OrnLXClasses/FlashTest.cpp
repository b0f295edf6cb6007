// The progress indicator: percentages and their rounding, positions and
// totals that move each other, the 25 ms throttle on the test's own clock,
// the remaining-seconds estimate, displays per thread and per indicator,
// levels of nested indicators, cancellation, the "please wait" brackets,
// the stop check off the main thread, and the console lines of a real
// console child.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "OrnLX/OrnLXClasses/Flash.h"
#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXUtils/progress/PleaseWait.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/threads/Thread.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;

// A display that writes down every call it gets.
class TRecordingDisplay : public Orn::IFlashExtender {
 public:
  explicit TRecordingDisplay(bool supportsCancel = true) : FSupportsCancel(supportsCancel) {}

  void PictureChanged(const Orn::TPicture* picture) override {
    Calls.push_back(L"picture " + (picture == nullptr ? String(L"none") : picture->Format()));
  }
  void MessageChanged(const String& message, int level) override {
    Calls.push_back(Rtl::Format(L"message %s %d", {message, level}));
  }
  void ProgressChanged(int position, int total, int level) override {
    Calls.push_back(Rtl::Format(L"progress %d/%d %d", {position, total, level}));
  }
  void CheckCancel() override {
    Calls.push_back(L"cancel?");
    if (Cancel) Rtl::Abort();
  }
  bool SupportsCancel() override { return FSupportsCancel; }

  std::vector<String> Take() { return std::exchange(Calls, {}); }

  std::vector<String> Calls;
  bool Cancel = false;

 private:
  bool FSupportsCancel;
};

DWORD gTicks = 0;
Rtl::TDateTime gNow = 0;
DWORD WINAPI TestTicks() { return gTicks; }
Rtl::TDateTime TestNow() { return gNow; }

constexpr Rtl::TDateTime kDay = 45000.0;
Rtl::TDateTime AtSecond(int second) { return kDay + second / 86400.0; }

// The main thread's display state, the clock and the console switch of
// the tests; all put back afterwards.
class Flash : public ::testing::Test {
 protected:
  void SetUp() override {
    gTicks = 1000000;
    gNow = kDay;
  }
  void TearDown() override {
    Orn::ThreadFlashExtender().reset();
    Orn::OnCreateFlashExtender() = nullptr;
  }

  // Gives every new indicator its own recording display.
  std::shared_ptr<TRecordingDisplay> OwnDisplays() {
    auto display = std::make_shared<TRecordingDisplay>();
    Orn::OnCreateFlashExtender() = [display](bool, Orn::IFlashExtenderPtr& extender) { extender = display; };
    return display;
  }

 private:
  Orn::TScopedFlashClockForTesting FClock{{&TestTicks, &TestNow}};
  Rtl::TScopedIsConsoleForTesting FConsoleLines{false};
};

TEST_F(Flash, ProgressTextRoundsAsMulDiv) {
  struct TCase {
    int Position, Total;
    const wchar_t* Text;
  };
  const TCase cases[] = {
      {0, 0, L"Copying"},
      {7, 0, L"Copying"},
      {1, 3, L"Copying  (33 %)"},
      {2, 3, L"Copying  (67 %)"},
      {1, 8, L"Copying  (13 %)"},   // 12.5: halves away from zero
      {1, 200, L"Copying  (1 %)"},  // 0.5
      {1, 201, L"Copying  (0 %)"},
      {3, 3, L"Copying  (100 %)"},
      {2147483647, 2147483647, L"Copying  (100 %)"},  // 64-bit intermediate
      {1073741824, 2147483647, L"Copying  (50 %)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Position << "/" << c.Total);
    EXPECT_EQ(Orn::ProgressText(L"Copying", c.Position, c.Total), c.Text);
  }
}

TEST_F(Flash, PositionAndTotalMoveEachOther) {
  struct TCase {
    const char* Name;
    std::function<void(Orn::IFlash&)> Steps;
    int Progress, Total, Pct;
  };
  const TCase cases[] = {
      {"a position without total makes it 100", [](Orn::IFlash& f) { f.set_Progress(5); }, 5, 100, 5},
      {"a position beyond the total raises it",
       [](Orn::IFlash& f) {
         f.set_ProgressTotal(100);
         f.set_Progress(150);
       },
       150, 150, 100},
      {"a total below the position lowers it",
       [](Orn::IFlash& f) {
         f.set_Progress(7);
         f.set_ProgressTotal(3);
       },
       3, 3, 100},
      {"total 0 clears both",
       [](Orn::IFlash& f) {
         f.set_Progress(7);
         f.set_ProgressTotal(0);
       },
       0, 0, 0},
      {"StepIt adds one",
       [](Orn::IFlash& f) {
         f.set_ProgressTotal(8);
         f.StepIt();
       },
       1, 8, 13},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto flash = std::make_shared<Orn::TFlash>(false);
    c.Steps(*flash);
    EXPECT_EQ(flash->get_Progress(), c.Progress);
    EXPECT_EQ(flash->get_ProgressTotal(), c.Total);
    EXPECT_EQ(flash->ProgressPct(), c.Pct);
  }
}

TEST_F(Flash, NegativePositionsAndTotalsFailTheAssertion) {
  const std::regex assertion("Assertion failure \\(lib\\\\OrnLX\\\\OrnLXClasses, line [0-9]+\\)");
  const std::function<void(Orn::IFlash&)> actions[] = {
      [](Orn::IFlash& f) { f.set_Progress(-1); },
      [](Orn::IFlash& f) { f.set_ProgressTotal(-1); },
  };
  for (const auto& action : actions) {
    auto flash = std::make_shared<Orn::TFlash>(false);
    const String message = OrnTest::RaisedMessage<Rtl::EAssertionFailed>([&] { action(*flash); });
    EXPECT_TRUE(std::regex_match(Rtl::WideToUtf8(message), assertion)) << Rtl::WideToUtf8(message);
  }
}

TEST_F(Flash, ThrottleSendsAtMostOnePercentChangePer25Milliseconds) {
  // Each step: the clock, the position (total 100), whether it is sent.
  struct TStep {
    DWORD Ticks;
    int Position;
    bool Sent;
  };
  const TStep steps[] = {
      {1000000, 1, true},                          // first broadcast
      {1000010, 2, false},                         // within 25 ms: dropped ...
      {1000100, 2, false},                         // ... and not sent later: the percentage did not change again
      {1000110, 3, true},    {1000135, 4, false},  // exactly 25 ms
      {1000136, 5, true},                          // 26 ms
      {1000137, 0, true},                          // position 0 is always sent
      {1000138, 100, true},                        // so is the total
      {1000139, 100, false},                       // no change of percentage
  };
  auto display = OwnDisplays();
  auto flash = Orn::CreateFlash(L"Copying", 100, false);
  display->Take();
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << step.Ticks << " " << step.Position);
    gTicks = step.Ticks;
    flash->set_Progress(step.Position);
    const std::vector<String> expected =
        step.Sent ? std::vector<String>{Rtl::Format(L"progress %d/100 1", {step.Position})} : std::vector<String>{};
    EXPECT_EQ(display->Take(), expected);
  }
}

TEST_F(Flash, AThousandPositionsSendNoMoreThanOnePerPercentAndNoneWithin25Ms) {
  auto display = OwnDisplays();
  auto flash = Orn::CreateFlash(L"Copying", 1000, false);
  display->Take();
  std::vector<DWORD> sentAt;
  for (int position = 1; position <= 1000; ++position) {
    gTicks += 1;
    flash->set_Progress(position);
    for (std::size_t i = 0; i < display->Take().size(); ++i) sentAt.push_back(gTicks);
  }
  ASSERT_FALSE(sentAt.empty());
  EXPECT_LE(sentAt.size(), 100u);
  EXPECT_EQ(flash->get_Progress(), 1000);
  for (std::size_t i = 1; i + 1 < sentAt.size(); ++i) EXPECT_GT(sentAt[i] - sentAt[i - 1], 25u) << i;
}

TEST_F(Flash, EstimatesTheSecondsLeftAfter15SecondsAndTenPositions) {
  struct TCase {
    int Second, Position, Remaining;
  };
  const TCase cases[] = {
      {15, 20, 0},    // not more than 15 whole seconds yet
      {16, 20, 64},   // 100 / 20 * 16 - 16
      {20, 10, 0},    // ten positions are too few
      {20, 11, 162},  // 161.8
      {40, 43, 53},   // 53.02
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Second << " s at " << c.Position);
    auto flash = std::make_shared<Orn::TFlash>(false);
    gNow = AtSecond(0);
    gTicks += 1000;
    flash->set_Progress(1);  // total 100; timing starts
    gNow = AtSecond(c.Second);
    gTicks += 1000;
    flash->set_Progress(c.Position);
    EXPECT_EQ(flash->SecsRemaining(), c.Remaining);
  }
}

TEST_F(Flash, APositionBeyondTheTotalRestartsTheTiming) {
  auto flash = std::make_shared<Orn::TFlash>(false);
  gNow = AtSecond(0);
  gTicks += 1000;
  flash->set_Progress(1);
  gNow = AtSecond(100);
  gTicks += 1000;
  flash->set_Progress(150);  // total 150, timing starts again here
  EXPECT_EQ(flash->SecsRemaining(), 0);
  gNow = AtSecond(120);
  gTicks += 1000;
  flash->set_Progress(30);
  EXPECT_EQ(flash->SecsRemaining(), 80);  // 150 / 30 * 20 - 20, not from second 0
}

TEST_F(Flash, SameMessageIsSentOnceThenOnlyChecksForCancel) {
  for (const bool cancellable : {false, true}) {
    SCOPED_TRACE(cancellable);
    auto display = OwnDisplays();
    auto flash = Orn::CreateFlash(L"Copying", 0, cancellable);
    flash->set_Message(L"Copying");
    flash->set_Message(L"Moving");
    const std::vector<String> expected =
        cancellable ? std::vector<String>{L"message Copying 1", L"cancel?", L"cancel?", L"message Moving 1"}
                    : std::vector<String>{L"message Copying 1", L"message Moving 1"};
    EXPECT_EQ(display->Take(), expected);
  }
}

TEST_F(Flash, CancellationGoesToTheDisplayAndItsErrorPassesOn) {
  auto display = OwnDisplays();
  auto cancellable = Orn::CreateCancellableFlash(L"Copying", 100);
  // The total leaves the percentage at 0, so it checks instead of sending;
  // then the creation's own check.
  EXPECT_EQ(display->Take(), (std::vector<String>{L"message Copying 1", L"cancel?", L"cancel?"}));
  gTicks += 1000;
  cancellable->set_Progress(1);  // a broadcast replaces the check
  cancellable->set_Progress(1);  // no change: the check
  EXPECT_EQ(display->Take(), (std::vector<String>{L"progress 1/100 1", L"cancel?"}));

  display->Cancel = true;
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([&] { cancellable->CheckCancel(); }), L"EAbort: Operation aborted");
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([] { Orn::CreateCancellableFlash(L"Next", 0); }),
            L"EAbort: Operation aborted");

  auto plain = Orn::CreateFlash(L"Copying", 0, false);
  EXPECT_EQ(OrnTest::RaisedClassAndMessage([&] { plain->CheckCancel(); }),
            L"EOrnInternalError: Internal Error: CheckCancel is not enabled.");
}

TEST_F(Flash, NestedIndicatorsKeepTheirLevelsAndTheThreadDisplayShowsTheNewest) {
  auto display = std::make_shared<TRecordingDisplay>();
  Orn::ThreadFlashExtender() = display;
  auto outer = std::make_shared<Orn::TFlash>(false);
  outer->set_Message(L"Outer");
  auto inner = std::make_shared<Orn::TFlash>(false);
  inner->get_Picture().SetImage(L"png", {1, 2, 3});
  inner->set_Message(L"Inner");
  EXPECT_EQ(outer->Level(), 1);
  EXPECT_EQ(inner->Level(), 2);
  // A change of the outer one shows the newest, the inner one.
  outer->set_Message(L"Outer again");
  EXPECT_EQ(display->Take(),
            (std::vector<String>{L"message Outer 1", L"picture png", L"message Inner 2", L"message Inner 2"}));

  outer.reset();
  EXPECT_EQ(inner->Level(), 2);
  EXPECT_EQ(display->Take(), (std::vector<String>{L"picture png", L"message Inner 2", L"progress 0/0 2"}));
  inner.reset();
  EXPECT_EQ(display->Take(), (std::vector<String>{L"picture none", L"message  0", L"progress 0/0 0"}));

  // The thread's list went with its last indicator: levels start again.
  auto next = std::make_shared<Orn::TFlash>(false);
  EXPECT_EQ(next->Level(), 1);
}

TEST_F(Flash, AThreadDisplayThatCannotCancelLeavesCancellableIndicatorsToTheFactory) {
  struct TCase {
    bool ThreadDisplaySupportsCancel;
    bool Cancellable;
    bool FactoryAsked;
  };
  const TCase cases[] = {
      {true, true, false},
      {false, false, false},
      {false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ThreadDisplaySupportsCancel << c.Cancellable);
    auto threadDisplay = std::make_shared<TRecordingDisplay>(c.ThreadDisplaySupportsCancel);
    Orn::ThreadFlashExtender() = threadDisplay;
    auto own = OwnDisplays();
    Orn::TFlash flash(c.Cancellable);
    flash.set_Message(L"Copying");
    EXPECT_EQ(own->Take().size(), c.FactoryAsked ? 1u : 0u);
    EXPECT_EQ(threadDisplay->Take().size(), c.FactoryAsked ? 0u : 1u);
  }
}

TEST_F(Flash, AFailingFactoryLeavesTheIndicatorWithoutADisplayOfItsOwn) {
  Orn::OnCreateFlashExtender() = [](bool, Orn::IFlashExtenderPtr&) { throw Rtl::EConvertError(L"no display"); };
  auto flash = Orn::CreateFlash(L"Copying", 10, false);
  flash->set_Progress(5);
  EXPECT_EQ(flash->get_Message(), L"Copying");
}

TEST_F(Flash, PicturesAreCopiedInAndTheirChangesSent) {
  auto display = OwnDisplays();
  auto flash = Orn::CreateFlash(L"Copying", 0, false);
  display->Take();
  Orn::TPicture picture;
  picture.SetImage(L"bmp", {7});
  flash->set_Picture(&picture);
  picture.SetImage(L"png", {8});  // a copy went in: the indicator keeps its own
  EXPECT_EQ(flash->get_Picture().Format(), L"bmp");
  EXPECT_EQ(flash->get_Picture().Data(), std::vector<std::uint8_t>{7});
  flash->get_Picture().Clear();
  flash->set_Picture(nullptr);
  EXPECT_EQ(display->Take(), (std::vector<String>{L"picture bmp", L"picture ", L"picture "}));
}

std::vector<String> gWaitCalls;
void BeginHook() { gWaitCalls.push_back(L"begin"); }
void EndHook() { gWaitCalls.push_back(L"end"); }

TEST_F(Flash, EachIndicatorIsAPleaseWaitAndHooksReplaceTheCounting) {
  const int depth = Orn::PleaseWaitDepth();
  {
    auto outer = Orn::CreateFlash(L"Outer", 0, false);
    auto inner = Orn::CreateFlash(L"Inner", 0, false);
    EXPECT_EQ(Orn::PleaseWaitDepth(), depth + 2);
  }
  EXPECT_EQ(Orn::PleaseWaitDepth(), depth);

  gWaitCalls.clear();
  Orn::PleaseWaitBeginHook() = &BeginHook;
  Orn::PleaseWaitEndHook() = &EndHook;
  Orn::CreateFlash(L"Hooked", 0, false);
  Orn::PleaseWaitBeginHook() = nullptr;
  Orn::PleaseWaitEndHook() = nullptr;
  EXPECT_EQ(gWaitCalls, (std::vector<String>{L"begin", L"end"}));
  EXPECT_EQ(Orn::PleaseWaitDepth(), depth);
}

// Off the main thread, a thread asked to stop is stopped by the first touch
// of its indicator; one not asked goes on.
class TIndicatorThread : public Rtl::TThread {
 public:
  TIndicatorThread(std::function<void(Orn::IFlash&)> touch, bool askToStop)
      : FTouch(std::move(touch)), FAskToStop(askToStop) {}
  ~TIndicatorThread() override { WaitFor(); }
  String Outcome;

 protected:
  void Execute() override {
    auto flash = Orn::CreateFlash(L"Working", 0, /*cancellable=*/true);
    if (FAskToStop) Terminate();
    Outcome = OrnTest::RaisedClassAndMessage([&] { FTouch(*flash); });
  }

 private:
  std::function<void(Orn::IFlash&)> FTouch;
  bool FAskToStop;
};

TEST_F(Flash, IndicatorsStopAThreadAskedToStop) {
  const std::pair<const char*, std::function<void(Orn::IFlash&)>> touches[] = {
      {"get_Message", [](Orn::IFlash& f) { f.get_Message(); }},
      {"set_Message", [](Orn::IFlash& f) { f.set_Message(L"Other"); }},
      {"set_Progress", [](Orn::IFlash& f) { f.set_Progress(1); }},
      {"set_ProgressTotal", [](Orn::IFlash& f) { f.set_ProgressTotal(9); }},
      {"StepIt", [](Orn::IFlash& f) { f.StepIt(); }},
      {"CheckCancel", [](Orn::IFlash& f) { f.CheckCancel(); }},
      {"set_Picture", [](Orn::IFlash& f) { f.set_Picture(nullptr); }},
  };
  for (const auto& [name, touch] : touches) {
    SCOPED_TRACE(name);
    for (const bool askToStop : {true, false}) {
      TIndicatorThread thread(touch, askToStop);
      thread.Start();
      thread.WaitFor();
      EXPECT_EQ(thread.Outcome, askToStop ? L"EAbort: Operation aborted" : L"no exception");
    }
  }
}

// Notes, when it is let go, how often that happened and which thread object
// its thread still knew then.
class TReleaseWitness {
 public:
  ~TReleaseWitness() {
    ++Releases;
    SeenThread = Rtl::TThread::CurrentThread();
  }
  static inline int Releases = 0;
  static inline Rtl::TThread* SeenThread = nullptr;
};

class TWitnessedDisplay : public TRecordingDisplay {
  TReleaseWitness FWitness;
};

// Installs a display and a factory for its own thread, uses an indicator,
// and ends with both still installed.
class TDisplayInstallingThread : public Rtl::TThread {
 public:
  ~TDisplayInstallingThread() override { WaitFor(); }

 protected:
  void Execute() override {
    Orn::ThreadFlashExtender() = std::make_shared<TWitnessedDisplay>();
    Orn::OnCreateFlashExtender() = [witness = std::make_shared<TReleaseWitness>()](bool, Orn::IFlashExtenderPtr&) {};
    Orn::CreateFlash(L"Working", 10, false)->set_Progress(5);
  }
};

TEST_F(Flash, AThreadsDisplayAndFactoryGoWithTheThreadWhileItIsStillItself) {
  TReleaseWitness::Releases = 0;
  TReleaseWitness::SeenThread = nullptr;
  TDisplayInstallingThread thread;
  thread.Start();
  thread.WaitFor();
  // Once each, at the thread's end, while its own per-thread values (here:
  // which thread object runs it) are still there.
  EXPECT_EQ(TReleaseWitness::Releases, 2);
  EXPECT_EQ(TReleaseWitness::SeenThread, &thread);
}

// The console lines, read from a console child's standard output.
ORN_TEST_CHILD(FlashConsoleLines) {
  // The test main switches console lines off; the console case wants them
  // until the units' shutdown, which may run a host script, and a slow one
  // shows a line of its own: only this child's indicators belong in its output.
  const Rtl::TScopedIsConsoleForTesting consoleLines(args.at(0) == L"console");
  std::vector<Orn::IFlashPtr> flashes;
  flashes.push_back(Orn::CreateFlash(L"Outer", 0, false));
  flashes.push_back(Orn::CreateFlash(L"Middle", 0, false));
  flashes.push_back(Orn::CreateFlash(L"Copying", 3, false));
  flashes.back()->set_Progress(1);
  flashes.back()->set_Picture(nullptr);  // pictures never go to the console
  for (int level = 4; level <= 8; ++level)
    flashes.push_back(Orn::CreateFlash(Rtl::Format(L"L%d", {level}), 0, false));
  flashes.back()->set_ProgressTotal(4);
  flashes.back()->set_Progress(3);
  flashes.clear();
  Orn::CreateFlash(L"Again", 0, false);
  return 0;
}

TEST(FlashConsole, IndentedLinesInAConsoleProgramOnly) {
  const OrnTest::ProcessResult console =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"FlashConsoleLines", {L"console"}));
  ASSERT_EQ(console.exitCode, 0u) << console.output;
  EXPECT_EQ(console.output,
            "Please Wait...\r\n"
            "  Outer\r\n"
            "    Middle\r\n"
            "      Copying\r\n"
            "      Copying  (33 %)\r\n"
            "        L4\r\n"
            "          L5\r\n"
            "            L6\r\n"
            "             L7\r\n"
            "             L8\r\n"
            "             L8  (75 %)\r\n"
            "Please Wait...\r\n"
            "  Again\r\n");

  const OrnTest::ProcessResult gui =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"FlashConsoleLines", {L"gui"}));
  ASSERT_EQ(gui.exitCode, 0u) << gui.output;
  EXPECT_EQ(gui.output, "");
}

// An indicator let go on another thread than its own: the program ends with
// the assertion's text, not with an access violation (which would end this
// child with exit code 7, before any crash handler of Wine's).
LONG CALLBACK EndOnAccessViolation(EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
    ::TerminateProcess(::GetCurrentProcess(), 7);
  return EXCEPTION_CONTINUE_SEARCH;
}

ORN_TEST_CHILD(FlashReleasedOnAnotherThread) {
  ::AddVectoredExceptionHandler(0, &EndOnAccessViolation);
  Orn::IFlashPtr flash = Orn::CreateFlash(L"Made on the main thread", 0, false);
  std::thread other([&flash] { flash.reset(); });
  other.join();
  return 0;
}

TEST(FlashRelease, OnAnotherThreadIsAClearError) {
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"FlashReleasedOnAnotherThread"));
  EXPECT_EQ(result.exitCode, 3u) << result.output;
  EXPECT_NE(result.output.find("Internal Error: A progress indicator must be released on the thread that made it."),
            std::string::npos)
      << result.output;
}

}  // namespace
