#include "support/TestHostShell.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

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

// The host's path of a DOS path, as Wine maps it; raises std::runtime_error
// when Wine gives none.
std::string HostPathOf(const String& dosPath) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  static const auto unixFileName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixFileName ? unixFileName(dosPath.c_str()) : nullptr;
  if (!name) throw std::runtime_error("Wine names no host path for " + Rtl::WideToUtf8(dosPath));
  std::string path(name);
  ::HeapFree(::GetProcessHeap(), 0, name);
  return path;
}

// Runs the command and answers true with its status, or false when it did
// not finish in time. The shell enters the folder itself and the marker's
// path is absolute: Wine once started the shell in /tmp instead of the
// working folder given (a new test process, a loaded machine), and the
// marker, written there, was waited for until the time limit.
bool TryRunHostCommand(const String& folder, const String& command, unsigned timeoutMs, int& status) {
  static LONG counter = 0;
  const String marker = L".host-done-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                        std::to_wstring(::InterlockedIncrement(&counter));
  const String markerPath = WithBackslash(folder) + marker;
  const String hostFolder = Rtl::Utf8ToWide(HostPathOf(WithBackslash(folder)));
  const String hostMarker = ShellWord(hostFolder + L"/" + marker);
  // The status goes to a side file first, so the marker appears complete.
  String commandLine =
      L"/bin/sh -c " + QuoteArgument(L"cd -- " + ShellWord(hostFolder) + L" && (" + command + L"); echo $? > " +
                                     hostMarker + L".tmp && mv " + hostMarker + L".tmp " + hostMarker);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
    throw std::runtime_error("the host shell could not be started");
  // Wine hands back no process handle for a host program: nothing to wait for.
  const Rtl::UniqueProcessInfo process = Orn::AdoptStartedProcess(info);

  if (!WaitForFile(markerPath, timeoutMs)) return false;
  status = std::atoi(ReadFileBytes(markerPath).c_str());
  ::DeleteFileW(markerPath.c_str());
  return true;
}

// Every host process as "pid ppid state command line", read from /proc so
// that no tool beyond the shell is needed; a note when even that fails.
std::string HostProcesses(const String& folder) {
  const String listing = L".host-processes-" + std::to_wstring(::GetCurrentProcessId()) + L".txt";
  try {
    int status = 0;
    if (!TryRunHostCommand(folder,
                           // The state and the parent from stat by the shell
                           // itself: one process start less per process, on a
                           // machine that may be loaded when a command hangs.
                           L"for d in /proc/[0-9]*; do "
                           L"read -r s <\"$d/stat\" 2>/dev/null || continue; s=${s##*) }; p=${s#* }; "
                           L"printf '%s %s %s %s \\n' \"${d#/proc/}\" \"${p%% *}\" \"${s%% *}\" "
                           L"\"$(tr '\\0' ' ' <\"$d/cmdline\")\"; "
                           L"done >" +
                               ShellWord(listing) + L" 2>/dev/null",
                           30000, status))
      throw std::runtime_error("the listing did not finish");
    const std::string processes = ReadFileBytes(WithBackslash(folder) + listing);
    ::DeleteFileW((WithBackslash(folder) + listing).c_str());
    return processes;
  } catch (const std::exception&) {
    return "(the host's processes could not be listed)\n";
  }
}

}  // namespace

int RunHostCommand(const String& folder, const String& command, unsigned timeoutMs) {
  int status = 0;
  if (!TryRunHostCommand(folder, command, timeoutMs, status))
    throw std::runtime_error("the host command did not finish within " + std::to_string(timeoutMs) +
                             " ms: " + Rtl::WideToUtf8(command) + "\nhost processes:\n" + HostProcesses(folder));
  return status;
}

String ShellWord(const String& text) {
  String quoted = L"'";
  for (wchar_t c : text) quoted += c == L'\'' ? String(L"'\\''") : String(1, c);
  return quoted + L"'";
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
  // Wine cannot start a program in a folder past MAX_PATH: ln runs in the
  // nearest folder above that is short enough, and names the link from there.
  String start = WithBackslash(folder);
  String way;
  while (start.size() >= MAX_PATH) {
    const std::size_t separator = start.rfind(L'\\', start.size() - 2);
    way = start.substr(separator + 1) + way;
    start.resize(separator + 1);
  }
  for (wchar_t& c : way)
    if (c == L'\\') c = L'/';
  if (RunHostCommand(start, L"ln -s " + ShellWord(target) + L" " + ShellWord(way + linkName)) != 0)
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

// The commands run in /tmp: a host command leaves its end marker in its
// working folder.
ImmutableFolder::ImmutableFolder(const HostTempFolder& folder) : FFolder(folder.NativePath()) {
  FImmutable = RunHostCommand(L"Z:\\tmp", L"chattr +i " + ShellWord(FFolder) + L" 2>/dev/null") == 0;
}

ImmutableFolder::~ImmutableFolder() {
  if (FImmutable) RunHostCommand(L"Z:\\tmp", L"chattr -i " + ShellWord(FFolder));
}

}  // namespace OrnTest
