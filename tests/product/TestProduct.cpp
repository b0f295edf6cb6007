// Stands in for the installed product: records how it was started and ends.
//
// It writes "<its own file name>.record.txt" next to itself, UTF-8, three
// lines: its command line, its working folder, and the value of the variable
// ORN_PRODUCT_TAG (which shows whether it inherited its starter's
// environment). When ORN_PRODUCT_CLOCK_FILE names a file, it writes there
// the performance counter it read as its first act, in decimal, so that a
// benchmark can tell when it started (the counter is the same in every
// process of the machine).
//
// Its start can take a while, as a real product's does: ORN_PRODUCT_START_MS
// milliseconds without a look at its messages. With ORN_PRODUCT_READY_MS set
// it then writes "<its own file name>.ready.txt" and waits that long for
// input, which is what tells a starter that it is ready.
#include <string>

#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"

namespace {

LONGLONG Clock() {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::wstring ModulePath() {
  std::wstring path;
  return Rtl::TryModuleFileName(nullptr, path) ? path : std::wstring();
}

std::wstring WorkingFolder() {
  std::wstring folder;
  return Rtl::TryCurrentFolder(folder) ? folder : std::wstring();
}

// Written beside and then renamed, so that a reader that sees the record
// sees all of it.
bool WriteRecord(const std::wstring& path, const std::wstring& text) {
  const std::string bytes = Rtl::WideToUtf8(text);
  const std::wstring partPath = path + L".part";
  {
    Rtl::UniqueHandle file(
        ::CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
      return false;
  }
  return ::MoveFileExW(partPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

DWORD MillisecondsFrom(const wchar_t* variable) {
  const std::wstring text = Rtl::EnvironmentVariable(variable);
  return text.empty() ? 0 : static_cast<DWORD>(std::stoul(text));
}

// Asks for its messages with none there: the system counts it as waiting
// for input from then on.
void WaitForInput(DWORD ms) {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const LONGLONG started = Clock();
  const std::wstring clockPath = Rtl::EnvironmentVariable(L"ORN_PRODUCT_CLOCK_FILE");
  if (!clockPath.empty() && !WriteRecord(clockPath, std::to_wstring(started))) return 1;
  const std::wstring module = ModulePath();
  const std::wstring base = module.substr(0, module.rfind(L'.'));
  ::Sleep(MillisecondsFrom(L"ORN_PRODUCT_START_MS"));
  if (const DWORD readyMs = MillisecondsFrom(L"ORN_PRODUCT_READY_MS")) {
    if (!WriteRecord(base + L".ready.txt", L"ready\n")) return 1;
    WaitForInput(readyMs);
  }
  const std::wstring recordPath = base + L".record.txt";
  const std::wstring record = std::wstring(::GetCommandLineW()) + L"\n" + WorkingFolder() + L"\n" +
                              Rtl::EnvironmentVariable(L"ORN_PRODUCT_TAG") + L"\n";
  return WriteRecord(recordPath, record) ? 0 : 1;
}
