// Script round trip: Wine_RunScript of "echo abc" (the shell already tested)
// against the least possible round trip, one CreateProcessW of the same host
// shell on a ready script that writes the same marker, waited for through a
// change notification on its folder. Runs alternate; prints both medians and
// the ratio (goal: at most 1.5).
//   ScriptRoundTripBench.exe [RUNS]
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "BenchClock.h"
#include "OrnLX/OrnLXUtils.h"
#include "UnitList.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace {

using Rtl::String;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool Exists(const String& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteText(const String& path, const std::string& text) {
  Rtl::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// One bare round trip: start the shell, wait for its marker.
double BareRoundTrip(const String& folder, const String& commandLine) {
  const String marker = folder + L"final.txt";
  ::DeleteFileW(marker.c_str());
  const double start = Bench::Seconds();
  const Rtl::UniqueChangeNotification change(
      ::FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  String line = commandLine;
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return -1;
  const Rtl::UniqueProcessInfo process = Orn::AdoptStartedProcess(info);
  while (!Exists(marker)) {
    if (::WaitForSingleObject(change.get(), 10) == WAIT_OBJECT_0) ::FindNextChangeNotification(change.get());
  }
  return Bench::Seconds() - start;
}

double RunnerRoundTrip() {
  String output;
  const double start = Bench::Seconds();
  Orn::Wine_RunScript(L"Bench", L"echo abc", L"", output);
  return Bench::Seconds() - start;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 101;
  Orn::TUnitStarter units(Orn::ProgramUnits());
  units.StartAll();
  String output;
  Orn::Wine_RunScript(L"Warm", L"echo abc", L"", output);  // the shell test

  const String folder = L"Z:\\tmp\\orn-script-bench-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  const String native = L"/tmp/orn-script-bench-" + std::to_wstring(::GetCurrentProcessId()) + L"/";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  WriteText(folder + L"script.sh",
            Rtl::WideToUtf8(L"#!" + Orn::GetShellPath() + L"\nexec 1>\"" + native +
                            L"output.txt\"\nexec 2>&1\necho abc\necho abc > \"" + native + L"final.txt\"\n"));
  const String commandLine = Orn::GetShellPath() + L" \"" + native + L"script.sh\"";

  std::vector<double> bare, runner;
  for (int i = 0; i < runs; ++i) {
    bare.push_back(BareRoundTrip(folder, commandLine));
    runner.push_back(RunnerRoundTrip());
  }
  for (const wchar_t* name : {L"script.sh", L"output.txt", L"final.txt"}) ::DeleteFileW((folder + name).c_str());
  ::RemoveDirectoryW(folder.c_str());

  const double bareMedian = Median(bare) * 1000, runnerMedian = Median(runner) * 1000;
  std::printf(
      "runs: %d\nbare CreateProcessW round trip, median: %.2f ms\nWine_RunScript round trip, median: %.2f ms\n"
      "ratio: %.2f (goal: at most 1.5)\n",
      runs, bareMedian, runnerMedian, runnerMedian / bareMedian);
  return 0;
}
