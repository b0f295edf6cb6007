#include "support/TestHostShell.h"

#include <cstdlib>
#include <stdexcept>

#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"

namespace OrnTest {

namespace {

String WithBackslash(const String& folder) {
  return !folder.empty() && folder.back() == L'\\' ? folder : folder + L'\\';
}

}  // namespace

String ShellWord(const String& text) {
  String quoted = L"'";
  for (wchar_t c : text) quoted += c == L'\'' ? String(L"'\\''") : String(1, c);
  return quoted + L"'";
}

int RunHostCommand(const String& folder, const String& command, unsigned timeoutMs) {
  static LONG counter = 0;
  const String marker = L".host-done-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                        std::to_wstring(::InterlockedIncrement(&counter));
  const String markerPath = WithBackslash(folder) + marker;
  // The status goes to a side file first, so the marker appears complete.
  String commandLine =
      L"/bin/sh -c " + QuoteArgument(L"(" + command + L"); echo $? > " + ShellWord(marker + L".tmp") + L" && mv " +
                                     ShellWord(marker + L".tmp") + L" " + ShellWord(marker));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
    throw std::runtime_error("the host shell could not be started");
  // Wine hands back no process handle for a host program: nothing to wait for.
  const Rtl::UniqueProcessInfo process = Orn::AdoptStartedProcess(info);

  if (!WaitForFile(markerPath, timeoutMs)) throw std::runtime_error("the host command did not finish");
  const std::string status = ReadFileBytes(markerPath);
  ::DeleteFileW(markerPath.c_str());
  return std::atoi(status.c_str());
}

String HostCommandOutput(const String& command) {
  TempFolder folder;
  if (RunHostCommand(folder.Path(), L"(" + command + L") > answer.txt") != 0)
    throw std::runtime_error("the host command failed");
  String answer = Rtl::Utf8ToWide(ReadFileBytes(folder.Path() + L"answer.txt"));
  if (!answer.empty() && answer.back() == L'\n') answer.pop_back();
  return answer;
}

void MakeHostSymlink(const String& folder, const String& target, const String& linkName) {
  if (RunHostCommand(folder, L"ln -s " + ShellWord(target) + L" " + ShellWord(linkName)) != 0)
    throw std::runtime_error("the host link was not made");
}

String SessionPrefixPath(const String& name) {
  const String session = Rtl::EnvironmentVariable(L"ORN_WINE_SESSION");
  if (session.empty()) throw std::runtime_error("not started by wine-run.sh: ORN_WINE_SESSION is not set");
  return session + L"/prefixes/" + name;
}

LinkTempFolder::~LinkTempFolder() {
  try {
    RunHostCommand(Path(), L"find . -type l -exec rm -f {} +");
  } catch (const std::exception&) {
    // The folder is removed as far as Wine can.
  }
}

}  // namespace OrnTest
