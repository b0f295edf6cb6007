// The least a launcher can do: start the product it is given, in the
// product's folder, and end. The benchmark measures the real launcher
// against it.
//   MinimalLauncher.exe [--round-trips=warm|first] PRODUCT_PATH
// With --round-trips it is the least launcher that first asks the host what
// the real one must ask under Wine, each question one script on drive Z whose
// marker is polled every millisecond: warm, the shell test ("echo abc") and
// sw_vers; first, the shell test, the home script and sw_vers, as a start
// that runs the self-test does.
#include <string>
#include <vector>

#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

#include <shellapi.h>

namespace {

constexpr DWORD kScriptTimeoutMs = 30000;

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  Rtl::UniqueHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The host's temporary folder as the launcher's scripts use it: TMPDIR or
// /tmp, native and on drive Z.
std::string NativeTempFolder() {
  std::string folder = Rtl::WideToUtf8(Rtl::EnvironmentVariable(L"TMPDIR"));
  if (folder.empty()) folder = "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::wstring OnDriveZ(const std::string& nativePath) {
  std::wstring path = L"Z:" + Rtl::Utf8ToWide(nativePath);
  for (wchar_t& ch : path)
    if (ch == L'/') ch = L'\\';
  return path;
}

// One host round trip: a script folder, the script with its output
// redirected and its marker as the last line, the shell started through
// Wine (no handle to wait on), the marker polled every millisecond, the
// output read, the folder removed. False when the shell did not start or
// the marker never came.
bool RunHostScript(const std::string& shell, const std::string& lines, int number) {
  const std::string folder = NativeTempFolder() + "/MinimalLauncher_" + std::to_string(::GetCurrentProcessId()) +
                             "_" + std::to_string(number);
  const std::wstring dosFolder = OnDriveZ(folder);
  const std::wstring script = dosFolder + L"\\script.sh", output = dosFolder + L"\\output.txt",
                     marker = dosFolder + L"\\final.txt";
  if (!::CreateDirectoryW(dosFolder.c_str(), nullptr)) return false;
  const std::string text = "#!" + shell + "\nexec 1>\"" + folder + "/output.txt\"\nexec 2>&1\n" + lines +
                           "\necho abc > \"" + folder + "/final.txt\"\n";
  bool ended = WriteBytes(script, text);
  if (ended) {
    std::wstring commandLine = Rtl::Utf8ToWide(shell + " \"" + folder + "/script.sh\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Wine gives a host program no handles: the record is left alone.
    ended = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             nullptr, &startup, &info) != FALSE;
    DWORD waited = 0;
    while (ended && !(Exists(marker) && Exists(output))) {
      if (waited++ > kScriptTimeoutMs) ended = false;
      ::Sleep(1);
    }
  }
  // What the script printed is read, as the launcher reads its answers.
  Rtl::UniqueHandle answer(
      ::CreateFileW(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  char buffer[4096];
  DWORD read = 0;
  if (answer) ::ReadFile(answer.get(), buffer, sizeof buffer, &read, nullptr);
  answer.reset();
  for (const std::wstring& file : {script, output, marker}) ::DeleteFileW(file.c_str());
  ::RemoveDirectoryW(dosFolder.c_str());
  return ended;
}

bool AskHost(const std::wstring& roundTrips) {
  std::vector<std::string> questions{"echo abc"};
  if (roundTrips == L"first") questions.push_back("cd ~\npwd -P");
  questions.push_back("sw_vers");
  const std::string shell = Exists(L"Z:\\bin\\bash") ? "/bin/bash" : "/bin/sh";
  int number = 0;
  for (const std::string& question : questions)
    if (!RunHostScript(shell, question, number++)) return false;
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv) return 2;
  std::vector<std::wstring> args(argv + 1, argv + argc);
  ::LocalFree(argv);
  std::wstring roundTrips;
  constexpr std::wstring_view kRoundTrips = L"--round-trips=";
  if (!args.empty() && args.front().starts_with(kRoundTrips)) {
    roundTrips = args.front().substr(kRoundTrips.size());
    args.erase(args.begin());
  }
  if (args.empty()) return 2;
  if (!roundTrips.empty() && !AskHost(roundTrips)) return 1;

  const std::wstring& product = args.front();
  std::wstring commandLine = L"\"" + product + L"\"";
  const std::wstring folder = product.substr(0, product.rfind(L'\\'));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        folder.c_str(), &startup, &info))
    return 1;
  Rtl::UniqueProcessInfo::Adopt(info);
  return 0;
}
