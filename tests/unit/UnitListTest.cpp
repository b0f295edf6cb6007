// The unit starter: units start in order; a unit whose start-up raised is
// shut down too, so that it undoes what it began; the threads of all units
// stop before any unit shuts down; the units shut down in reverse. Three
// made-up units record what happens to them. And the program's own list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrnLX/OrnLXCRC32/Unit.h"
#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXClasses/Unit.h"
#include "OrnLX/OrnLXJCLUtils/Unit.h"
#include "OrnLX/OrnLXUtils/Unit.h"
#include "UnitList.h"
#include "core/OrnSysUtils/Unit.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"

namespace {

std::vector<std::string> gLog;
int gFailingUnit = -1;

template <int N>
void Start() {
  gLog.push_back("start " + std::to_string(N));
  if (N == gFailingUnit) throw Rtl::Exception(L"start-up failed");
}

template <int N>
void Stop() noexcept {
  gLog.push_back("stop " + std::to_string(N));
}

template <int N>
void StopThreads() noexcept {
  gLog.push_back("threads " + std::to_string(N));
}

constexpr Orn::TUnit kUnits[] = {
    {L"One", &Start<1>, &Stop<1>},
    {L"Two", &Start<2>, &Stop<2>, &StopThreads<2>},
    {L"Three", &Start<3>, &Stop<3>, &StopThreads<3>},
};

struct StarterCase {
  const char* name;
  int failingUnit;  // -1: every start-up succeeds
  std::vector<std::string> log;
};

void PrintTo(const StarterCase& c, std::ostream* os) { *os << c.name; }

class UnitStarter : public ::testing::TestWithParam<StarterCase> {
 protected:
  void SetUp() override {
    gLog.clear();
    gFailingUnit = GetParam().failingUnit;
  }
};

TEST_P(UnitStarter, StopsTheThreadsThenInReverseTheUnitsThatBeganToStart) {
  {
    Orn::TUnitStarter starter(kUnits);
    try {
      starter.StartAll();
      EXPECT_EQ(GetParam().failingUnit, -1) << "the failing start-up did not pass its error on";
    } catch (const Rtl::Exception& e) {
      EXPECT_EQ(e.Message(), L"start-up failed");
    }
    gLog.push_back("running");
  }
  EXPECT_EQ(gLog, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, UnitStarter,
    ::testing::Values(StarterCase{"AllStart",
                                  -1,
                                  {"start 1", "start 2", "start 3", "running", "threads 3", "threads 2", "stop 3",
                                   "stop 2", "stop 1"}},
                      StarterCase{"FirstFails", 1, {"start 1", "running", "stop 1"}},
                      StarterCase{
                          "SecondFails", 2, {"start 1", "start 2", "running", "threads 2", "stop 2", "stop 1"}},
                      StarterCase{"LastFails",
                                  3,
                                  {"start 1", "start 2", "start 3", "running", "threads 3", "threads 2", "stop 3",
                                   "stop 2", "stop 1"}}));

TEST(UnitStarterStop, StopsOnceWhenAskedBeforeItGoes) {
  gLog.clear();
  gFailingUnit = -1;
  {
    Orn::TUnitStarter starter(std::span(kUnits, 2));
    starter.StartAll();
    starter.StopAll();
    gLog.push_back("stopped");
    starter.StopAll();
  }
  EXPECT_EQ(gLog, (std::vector<std::string>{"start 1", "start 2", "threads 2", "stop 2", "stop 1", "stopped"}));
}

// The program's own list, in the order the units depend on each other, each
// name with its own unit's routines.
TEST(ProgramUnitList, StartsTheSystemUnitFirstAndTheUtilityUnitLast) {
  const Orn::TUnit expected[] = {
      {L"OrnSysUtils", &Orn::OrnSysUtils::Initialize, &Orn::OrnSysUtils::Finalize},
      {L"OrnLXJCLUtils", &Orn::OrnLXJCLUtils::Initialize, &Orn::OrnLXJCLUtils::Finalize},
      {L"OrnLXClasses", &Orn::OrnLXClasses::Initialize, &Orn::OrnLXClasses::Finalize,
       &Orn::OrnLXClasses::StopThreads},
      {L"OrnLXCRC32", &Orn::OrnLXCRC32::Initialize, &Orn::OrnLXCRC32::Finalize},
      {L"OrnLXUtils", &Orn::OrnLXUtils::Initialize, &Orn::OrnLXUtils::Finalize},
  };
  const std::span<const Orn::TUnit> units = Orn::ProgramUnits();
  ASSERT_EQ(units.size(), std::size(expected));
  for (std::size_t index = 0; index < units.size(); ++index) {
    SCOPED_TRACE(Rtl::WideToUtf8(expected[index].Name));
    EXPECT_EQ(Rtl::WideToUtf8(units[index].Name), Rtl::WideToUtf8(expected[index].Name));
    EXPECT_EQ(units[index].Initialize, expected[index].Initialize);
    EXPECT_EQ(units[index].Finalize, expected[index].Finalize);
    EXPECT_EQ(units[index].StopThreads, expected[index].StopThreads);
  }
}

// A managed thread that notes, when the shutdown asks it to stop, whether the
// utility unit's objects (the lock of ThreadSafeRandom, say) are still there.
class TUnitWitnessThread : public Orn::_TCoreManagedThread {
 public:
  explicit TUnitWitnessThread(std::wstring file) : FFile(std::move(file)) {}

  void SignalTerminate() override {
    OrnTest::WriteFileBytes(FFile,
                            Orn::OrnLXUtils::RandomLock() != nullptr ? "utility unit up" : "utility unit down");
    _TCoreManagedThread::SignalTerminate();
  }

 protected:
  void Execute() override {
    while (!Terminated()) ::Sleep(1);
  }

 private:
  std::wstring FFile;
};

// Leaves its thread to the units' shutdown, which the test main runs after.
ORN_TEST_CHILD(ThreadLeftToTheShutdown) {
  (new TUnitWitnessThread(args.at(0)))->Start();
  return 0;
}

TEST(ProgramUnitList, StopsTheManagedThreadsBeforeAnyUnitShutsDown) {
  OrnTest::TempFolder folder;
  const std::wstring file = folder / L"witness.txt";
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"ThreadLeftToTheShutdown", {file}));
  ASSERT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_EQ(OrnTest::ReadFileBytes(file), "utility unit up");
}

}  // namespace
