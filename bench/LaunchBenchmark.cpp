// Launcher start to the product's first instruction, side by side in one run:
// the real launcher, the least possible launcher (one CreateProcessW) and the
// round-trip floor (the least launcher that first asks the host what the real
// one must ask: MinimalLauncher --round-trips), inside the
// demo wrapper and outside it, warm and on a first run.
//   LaunchBenchmark.exe LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH OUTSIDE_PREFIX [RUNS] [FIRST_RUNS]
// The product writes the performance counter it reads first into the file
// that ORN_PRODUCT_CLOCK_FILE names; one sample is the time from just before
// the launcher's creation to that reading. Outside the wrapper the launcher
// sees WINEPREFIX = OUTSIDE_PREFIX (a link to the same prefix) and the demo's
// sw_vers stand-in answers as on a host without it (ORN_DEMO_NO_SW_VERS).
// Warm runs find the self-test's marker set; first runs remove it before each
// start of the launcher, and their floor asks the home as well. Each round
// starts every program in both places once, in an order that rotates from
// round to round. Prints medians, the ratios, and when the launcher ended
// after the product's start.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/system/Environment.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr int kWarmUpRounds = 2;

enum class TProgram { Launcher, Least, Floor };
enum class TPlace { InWrapper, Outside };
enum class TStart { Warm, First };

constexpr TProgram kPrograms[] = {TProgram::Launcher, TProgram::Least, TProgram::Floor};
constexpr TPlace kPlaces[] = {TPlace::InWrapper, TPlace::Outside};

struct TSetup {
  std::wstring Launcher;
  std::wstring Minimal;
  std::wstring Product;
  std::wstring InsidePrefix;
  std::wstring OutsidePrefix;
  std::wstring RecordPath;
  std::wstring ClockPath;
};

struct TSample {
  double ProductStartMs;
  double ExitAfterProductMs;  // the starter's own end, after the product's start
};

double Milliseconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Clock() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

bool WaitForFile(const std::wstring& path) {
  for (DWORD waited = 0; waited < kTimeoutMs; waited += 5) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ::Sleep(5);
  }
  return false;
}

std::optional<LONGLONG> ReadClockFile(const std::wstring& path) {
  Rtl::UniqueHandle file(
      ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  char text[64] = {};
  DWORD read = 0;
  if (!file || !::ReadFile(file.get(), text, sizeof text - 1, &read, nullptr) || read == 0) return std::nullopt;
  return std::strtoll(text, nullptr, 10);
}

// The host's load average (Linux), as "1.02 0.87 0.75"; "?" elsewhere.
std::string LoadAverage() {
  Rtl::UniqueHandle file(
      ::CreateFileW(L"Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  char text[128] = {};
  DWORD read = 0;
  if (!file || !::ReadFile(file.get(), text, sizeof text - 1, &read, nullptr) || read == 0) return "?";
  // The first three fields: the averages over 1, 5 and 15 minutes.
  const std::string fields(text);
  std::size_t end = fields.find(' ');
  for (int field = 1; field < 3 && end != std::string::npos; ++field) end = fields.find(' ', end + 1);
  return fields.substr(0, end);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring CommandLine(const TSetup& setup, TProgram program, TStart start) {
  switch (program) {
    case TProgram::Launcher: return Quoted(setup.Launcher);
    case TProgram::Least: return Quoted(setup.Minimal) + L" " + Quoted(setup.Product);
    case TProgram::Floor:
      return Quoted(setup.Minimal) + (start == TStart::Warm ? L" --round-trips=warm " : L" --round-trips=first ") +
             Quoted(setup.Product);
  }
  return {};
}

// The environment the started program inherits: the place it runs in.
void EnterPlace(const TSetup& setup, TPlace place) {
  const bool inside = place == TPlace::InWrapper;
  ::SetEnvironmentVariableW(L"WINEPREFIX", (inside ? setup.InsidePrefix : setup.OutsidePrefix).c_str());
  ::SetEnvironmentVariableW(L"ORN_DEMO_NO_SW_VERS", inside ? nullptr : L"1");
}

// As a prefix where the launcher never ran: the self-test is due again.
void ForgetSelfTest() {
  Rtl::UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_SET_VALUE, key.put()) == ERROR_SUCCESS)
    ::RegDeleteValueW(key.get(), L"OrnivoxTestedLXUtils");
}

// One start; waits until starter and product are done, so that starts do not
// overlap. Nothing when the product did not start.
std::optional<TSample> TimeOneStart(const TSetup& setup, const std::wstring& commandLine) {
  ::DeleteFileW(setup.RecordPath.c_str());
  ::DeleteFileW(setup.ClockPath.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring mutableLine = commandLine;
  const LONGLONG before = Clock();
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return std::nullopt;
  Rtl::UniqueProcessInfo starter = Rtl::UniqueProcessInfo::Adopt(info);
  if (::WaitForSingleObject(starter.Process.get(), kTimeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  const LONGLONG ended = Clock();
  // The record is the product's last act before it ends.
  if (!WaitForFile(setup.RecordPath)) return std::nullopt;
  const std::optional<LONGLONG> productStart = ReadClockFile(setup.ClockPath);
  ::Sleep(50);
  if (!productStart) return std::nullopt;
  return TSample{Milliseconds(*productStart - before), Milliseconds(ended - *productStart)};
}

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

struct TSeries {
  std::vector<double> ProductStart;
  std::vector<double> ExitAfterProduct;
};

struct TResults {
  TSeries Series[3][2];  // program, place
  TSeries& Of(TProgram program, TPlace place) { return Series[static_cast<int>(program)][static_cast<int>(place)]; }
};

// Rounds of one start of every program in every place; the order rotates
// so that no start always follows the same one. False when a start failed.
bool MeasureRounds(const TSetup& setup, TStart start, int warmUps, int rounds, TResults& results) {
  struct TSlot {
    TProgram Program;
    TPlace Place;
  };
  std::vector<TSlot> slots;
  for (const TPlace place : kPlaces)
    for (const TProgram program : kPrograms) slots.push_back({program, place});
  for (int round = 0; round < warmUps + rounds; ++round) {
    for (std::size_t turn = 0; turn < slots.size(); ++turn) {
      const TSlot& slot = slots[(turn + round) % slots.size()];
      EnterPlace(setup, slot.Place);
      if (start == TStart::First && slot.Program == TProgram::Launcher) ForgetSelfTest();
      const std::optional<TSample> sample = TimeOneStart(setup, CommandLine(setup, slot.Program, start));
      if (!sample) {
        std::fwprintf(stderr, L"round %d failed: %ls did not start the product\n", round,
                      CommandLine(setup, slot.Program, start).c_str());
        return false;
      }
      if (round < warmUps) continue;
      TSeries& series = results.Of(slot.Program, slot.Place);
      series.ProductStart.push_back(sample->ProductStartMs);
      series.ExitAfterProduct.push_back(sample->ExitAfterProductMs);
    }
  }
  return true;
}

void PrintResults(TResults& results) {
  auto start = [&](TProgram program, TPlace place) { return Median(results.Of(program, place).ProductStart); };
  auto row = [&](const char* label, auto value) {
    std::printf("  %-50s", label);
    for (const TPlace place : kPlaces) std::printf("  %9.1f", value(place));
    std::printf("\n");
  };
  auto ratioRow = [&](const char* label, TProgram base, const char* goal) {
    std::printf("  %-50s", label);
    for (const TPlace place : kPlaces) std::printf("  %9.3f", start(TProgram::Launcher, place) / start(base, place));
    std::printf("%s\n", goal);
  };
  std::printf("  %-50s  %9s  %9s\n", "", "wrapper", "outside");
  row("Wineskin_Vantrel -> product (ms)", [&](TPlace place) { return start(TProgram::Launcher, place); });
  row("least launcher -> product (ms)", [&](TPlace place) { return start(TProgram::Least, place); });
  row("round-trip floor -> product (ms)", [&](TPlace place) { return start(TProgram::Floor, place); });
  ratioRow("ratio to the round-trip floor", TProgram::Floor, "  (goal: at most 1.1 warm)");
  ratioRow("ratio to the least launcher", TProgram::Least, "");
  // Negative where the starter was gone before the product ran its first instruction.
  row("Wineskin_Vantrel's end - the product's start (ms)",
      [&](TPlace place) { return Median(results.Of(TProgram::Launcher, place).ExitAfterProduct); });
  row("round-trip floor's end - the product's start (ms)",
      [&](TPlace place) { return Median(results.Of(TProgram::Floor, place).ExitAfterProduct); });
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fputs("usage: LaunchBenchmark LAUNCHER MINIMAL_LAUNCHER PRODUCT_PATH OUTSIDE_PREFIX [RUNS] [FIRST_RUNS]\n",
               stderr);
    return 2;
  }
  TSetup setup;
  setup.Launcher = argv[1];
  setup.Minimal = argv[2];
  setup.Product = argv[3];
  setup.OutsidePrefix = argv[4];
  setup.InsidePrefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  const std::wstring productBase = setup.Product.substr(0, setup.Product.rfind(L'.'));
  setup.RecordPath = productBase + L".record.txt";
  setup.ClockPath = productBase + L".clock.txt";
  ::SetEnvironmentVariableW(L"ORN_PRODUCT_CLOCK_FILE", setup.ClockPath.c_str());
  const int runs = argc > 5 ? std::max(1, _wtoi(argv[5])) : 21;
  const int firstRuns = argc > 6 ? std::max(1, _wtoi(argv[6])) : 7;

  const std::string loadBefore = LoadAverage();
  // The warm-ups' first launcher start passes the self-test and sets the marker.
  TResults warm, first;
  if (!MeasureRounds(setup, TStart::Warm, kWarmUpRounds, runs, warm)) return 1;
  if (!MeasureRounds(setup, TStart::First, 0, firstRuns, first)) return 1;
  ::DeleteFileW(setup.ClockPath.c_str());

  std::printf(
      "Launch to the product's first instruction, medians; every program in both places once a round,\n"
      "in rotating order. Round-trip floor: the least launcher that first makes the launcher's host round\n"
      "trips, each a script on drive Z polled every 1 ms.\n\n");
  std::printf("warm (the self-test's marker set; floor: \"echo abc\", then sw_vers): %d rounds after %d warm-ups\n",
              runs, kWarmUpRounds);
  PrintResults(warm);
  std::printf(
      "\nfirst run (the marker removed before each launcher start; floor: \"echo abc\", the home, "
      "sw_vers): %d rounds\n",
      firstRuns);
  PrintResults(first);
  std::printf("\nhost load average: %s before the runs, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
  return 0;
}
