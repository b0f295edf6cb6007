// Cost of exception reports under Wine: the median time of one raised and
// handled exception that writes its report (after a first one has loaded the
// symbols), and of one raised when the budget of reports is spent. Goals: a
// report at most 2 ms, a raise without report at most 50 microseconds.
//
//   ReportBench.exe [raises]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "OrnLX/OrnLXJCLUtils/Report.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "UnitList.h"
#include "runtime/errors/Exceptions.h"

namespace {

__attribute__((noinline, noipa)) void RaiseAndHandle() {
  try {
    throw Rtl::Exception(L"measured");
  } catch (const Rtl::Exception&) {
  }
}

// Median seconds of count raises, each timed alone.
double MedianRaise(int count) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const double start = Bench::Seconds();
    RaiseAndHandle();
    times.push_back(Bench::Seconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int raises = argc > 1 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 200;
  if (raises <= 0 || raises > 900) {
    std::printf("usage: ReportBench.exe [raises 1..900]\n");
    return 2;
  }
  Orn::TUnitStarter units(Orn::ProgramUnits());
  units.StartAll();
  // The logs go to a folder of the run's own, not the host's.
  Orn::SetLocalAppDataDir(Orn::GetSystemTempDir() + L"ReportBench");

  const double firstStart = Bench::Seconds();
  RaiseAndHandle();
  const double first = Bench::Seconds() - firstStart;
  const double reported = MedianRaise(raises);
  while (Orn::ReportsLeft() > 0) RaiseAndHandle();
  const double unreported = MedianRaise(raises);

  std::printf("first report (symbols loaded): %8.3f ms\n", first * 1e3);
  std::printf("one report, median:            %8.3f ms (goal: at most 2 ms)\n", reported * 1e3);
  std::printf("raise without report, median:  %8.1f us (goal: at most 50 us)\n", unreported * 1e6);
  units.StopAll();
  return 0;
}
