// The unit starter: units start in order, stop in reverse, and only those
// that started stop. Three made-up units record what happens to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitList.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"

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

constexpr Orn::TUnit kUnits[] = {
    {L"One", &Start<1>, &Stop<1>},
    {L"Two", &Start<2>, &Stop<2>},
    {L"Three", &Start<3>, &Stop<3>},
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

TEST_P(UnitStarter, StopsInReverseOnlyTheUnitsThatStarted) {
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
    ::testing::Values(
        StarterCase{"AllStart", -1, {"start 1", "start 2", "start 3", "running", "stop 3", "stop 2", "stop 1"}},
        StarterCase{"FirstFails", 1, {"start 1", "running"}},
        StarterCase{"SecondFails", 2, {"start 1", "start 2", "running", "stop 1"}},
        StarterCase{"LastFails", 3, {"start 1", "start 2", "start 3", "running", "stop 2", "stop 1"}}));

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
  EXPECT_EQ(gLog, (std::vector<std::string>{"start 1", "start 2", "stop 2", "stop 1", "stopped"}));
}

// The program's own list, in the order the units depend on each other.
TEST(ProgramUnitList, StartsTheSystemUnitFirstAndTheUtilityUnitLast) {
  std::vector<std::string> names;
  for (const Orn::TUnit& unit : Orn::ProgramUnits()) names.push_back(Rtl::WideToUtf8(unit.Name));
  EXPECT_EQ(names, (std::vector<std::string>{"OrnSysUtils", "OrnLXJCLUtils", "OrnLXClasses", "OrnLXCRC32",
                                             "OrnLXUtils"}));
}

}  // namespace
