// Stands in for the installed product: records how it was started and ends.
//
// It writes "<its own file name>.record.txt" next to itself, UTF-8, three
// lines: its command line, its working folder, and the value of the variable
// ORN_PRODUCT_TAG (which shows whether it inherited its starter's
// environment). When ORN_PRODUCT_STARTED_EVENT names an event, it sets that
// event first, so that a benchmark can take the time of its start.
#include <string>

#include "runtime/TextConvert.h"
#include "runtime/Unique.h"
#include "runtime/WinApi.h"

namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

void SignalStarted() {
  const std::wstring eventName = EnvironmentValue(L"ORN_PRODUCT_STARTED_EVENT");
  if (eventName.empty()) return;
  Rtl::UniqueHandle started(::OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName.c_str()));
  if (started) ::SetEvent(started.get());
}

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring WorkingFolder() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  folder.resize(::GetCurrentDirectoryW(size, folder.data()));
  return folder;
}

// Written beside and then renamed, so that a reader that sees the record
// sees all of it.
bool WriteRecord(const std::wstring& path, const std::wstring& text) {
  const std::string bytes = Rtl::WideToUtf8(text);
  const std::wstring partPath = path + L".part";
  {
    Rtl::UniqueHandle file(::CreateFileW(partPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
      return false;
  }
  return ::MoveFileExW(partPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  SignalStarted();
  std::wstring recordPath = ModulePath();
  recordPath = recordPath.substr(0, recordPath.rfind(L'.')) + L".record.txt";
  const std::wstring record = std::wstring(::GetCommandLineW()) + L"\n" + WorkingFolder() + L"\n" +
                              EnvironmentValue(L"ORN_PRODUCT_TAG") + L"\n";
  return WriteRecord(recordPath, record) ? 0 : 1;
}
