// Launcher start to product start: the real launcher against the least
// possible launcher (MinimalLauncher), in the same prefix, runs alternating.
//   LaunchBenchmark.exe LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH [RUNS]
// The product sets the event named by ORN_PRODUCT_STARTED_EVENT as its first
// act; the time from creating the launcher process to that event is one
// sample. Prints both medians and their ratio.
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fputs("usage: LaunchBenchmark LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH [RUNS]\n", stderr);
    return 2;
  }
  const std::wstring launcher = Quoted(argv[1]);
  const std::wstring minimal = Quoted(argv[2]) + L" " + Quoted(argv[3]);
  const std::wstring product = argv[3];
  const std::wstring recordPath = product.substr(0, product.rfind(L'.')) + L".record.txt";
  const int runs = argc > 4 ? std::max(1, _wtoi(argv[4])) : 31;
  constexpr int kWarmUps = 3;

  std::vector<double> launcherSamples, minimalSamples;
  for (int run = 0; run < kWarmUps + runs; ++run) {
    // Alternate which goes first, so that neither always follows the other.
    const bool launcherFirst = run % 2 == 0;
    const double first = TimeOneStart(launcherFirst ? launcher : minimal, recordPath, 2 * run);
    const double second = TimeOneStart(launcherFirst ? minimal : launcher, recordPath, 2 * run + 1);
    const double launcherMs = launcherFirst ? first : second;
    const double minimalMs = launcherFirst ? second : first;
    if (launcherMs < 0 || minimalMs < 0) {
      std::fprintf(stderr, "run %d failed: the product did not start\n", run);
      return 1;
    }
    if (run < kWarmUps) continue;
    launcherSamples.push_back(launcherMs);
    minimalSamples.push_back(minimalMs);
  }

  const double launcherMedian = Median(launcherSamples);
  const double minimalMedian = Median(minimalSamples);
  const double ratio = launcherMedian / minimalMedian;
  std::printf("runs:                        %d each, alternating (after %d warm-up pairs)\n", runs, kWarmUps);
  std::printf("Wineskin_Vantrel -> product: median %.1f ms\n", launcherMedian);
  std::printf("MinimalLauncher  -> product: median %.1f ms\n", minimalMedian);
  std::printf("ratio of medians:            %.3f (goal: at most 1.2)\n", ratio);
  return 0;
}
