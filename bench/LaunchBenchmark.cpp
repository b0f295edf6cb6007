// Launcher start to product start: the real launcher against the least
// possible launcher (MinimalLauncher), in the same prefix, runs alternating.
//   LaunchBenchmark.exe LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH [RUNS] [FIRST_RUNS]
// The product sets the event named by ORN_PRODUCT_STARTED_EVENT as its first
// act; the time from creating the launcher process to that event is one
// sample. Warm runs find the shell self-test's marker set; first runs remove
// it before each launcher start, so that the launcher runs the self-test.
// Prints the medians and the ratios against the least possible launcher.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Unique.h"
#include "runtime/WinApi.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

bool WaitForFile(const std::wstring& path) {
  for (DWORD waited = 0; waited < kTimeoutMs; waited += 5) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ::Sleep(5);
  }
  return false;
}

// One start: answers milliseconds from process creation to the product's
// start, or a negative number on failure. Waits until launcher and product
// are done, so that runs do not overlap.
double TimeOneStart(const std::wstring& commandLine, const std::wstring& recordPath, int run) {
  const std::wstring eventName = L"OrnLaunchBenchmark_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                                 std::to_wstring(run);
  Rtl::UniqueHandle started(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
  if (!started) return -1;
  ::SetEnvironmentVariableW(L"ORN_PRODUCT_STARTED_EVENT", eventName.c_str());
  ::DeleteFileW(recordPath.c_str());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring mutableLine = commandLine;
  LARGE_INTEGER before, after;
  ::QueryPerformanceCounter(&before);
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return -1;
  Rtl::UniqueProcessInfo launcher = Rtl::UniqueProcessInfo::Adopt(info);
  const DWORD signalled = ::WaitForSingleObject(started.get(), kTimeoutMs);
  ::QueryPerformanceCounter(&after);

  ::WaitForSingleObject(launcher.Process.get(), kTimeoutMs);
  // The record is the product's last act before it ends.
  const bool productDone = WaitForFile(recordPath);
  ::Sleep(20);
  if (signalled != WAIT_OBJECT_0 || !productDone) return -1;
  return Milliseconds(after.QuadPart - before.QuadPart);
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// As a prefix where the launcher never ran: the self-test is due again.
void ForgetSelfTest() {
  Rtl::UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
    ::RegDeleteValueW(key.get(), L"OrnivoxTestedLXUtils");
}

struct Medians {
  double launcher;
  double minimal;
};

// Pairs of starts, alternating which goes first so that neither always
// follows the other; before each launcher start, prepare runs. Medians of
// the pairs after the warm-ups; negative when a start failed.
Medians MeasurePairs(const std::wstring& launcher, const std::wstring& minimal, const std::wstring& recordPath,
                     int warmUps, int runs, void (*prepare)(), int& eventNumber) {
  std::vector<double> launcherSamples, minimalSamples;
  for (int run = 0; run < warmUps + runs; ++run) {
    const bool launcherFirst = run % 2 == 0;
    double launcherMs = 0, minimalMs = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == launcherFirst) {
        if (prepare) prepare();
        launcherMs = TimeOneStart(launcher, recordPath, eventNumber++);
      } else {
        minimalMs = TimeOneStart(minimal, recordPath, eventNumber++);
      }
    }
    if (launcherMs < 0 || minimalMs < 0) {
      std::fprintf(stderr, "run %d failed: the product did not start\n", run);
      return {-1, -1};
    }
    if (run < warmUps) continue;
    launcherSamples.push_back(launcherMs);
    minimalSamples.push_back(minimalMs);
  }
  return {Median(launcherSamples), Median(minimalSamples)};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: LaunchBenchmark LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH [RUNS] [FIRST_RUNS]\n", stderr);
    return 2;
  }
  const std::wstring launcher = Quoted(argv[1]);
  const std::wstring minimal = Quoted(argv[2]) + L" " + Quoted(argv[3]);
  const std::wstring product = argv[3];
  const std::wstring recordPath = product.substr(0, product.rfind(L'.')) + L".record.txt";
  const int runs = argc > 4 ? std::max(1, _wtoi(argv[4])) : 31;
  const int firstRuns = argc > 5 ? std::max(1, _wtoi(argv[5])) : 7;
  constexpr int kWarmUps = 3;

  int eventNumber = 0;
  // The warm-ups' first launcher start passes the self-test and sets the marker.
  const Medians warm = MeasurePairs(launcher, minimal, recordPath, kWarmUps, runs, nullptr, eventNumber);
  if (warm.launcher < 0) return 1;
  const Medians first = MeasurePairs(launcher, minimal, recordPath, 0, firstRuns, &ForgetSelfTest, eventNumber);
  if (first.launcher < 0) return 1;

  std::printf("warm runs (marker set):      %d each, alternating (after %d warm-up pairs)\n", runs, kWarmUps);
  std::printf("  Wineskin_Vantrel -> product: median %.1f ms\n", warm.launcher);
  std::printf("  MinimalLauncher  -> product: median %.1f ms\n", warm.minimal);
  std::printf("  ratio of medians:            %.3f (goal: at most 1.1)\n", warm.launcher / warm.minimal);
  std::printf("first runs (self-test):      %d each, alternating, the marker removed before each\n", firstRuns);
  std::printf("  Wineskin_Vantrel -> product: median %.1f ms\n", first.launcher);
  std::printf("  MinimalLauncher  -> product: median %.1f ms\n", first.minimal);
  std::printf("  ratio of medians:            %.3f\n", first.launcher / first.minimal);
  return 0;
}
