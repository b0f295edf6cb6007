/*
 * Builds a throwaway wrapper tree in the host's /tmp and runs the launcher in it through host
 * shell commands. SetUp makes the tree, MakeWrapper fills it, the run methods put a command line
 * together from LauncherEnvironment and the driver's or loader's call, and TearDown removes the
 * tree. A path in the tree has two forms built from FTreeName: TreeDos for Windows programs and
 * calls, TreeNative for the host's own tools. Drivers leave what they saw in record files in the
 * tree, which are read once the command has ended.
 */
#include "e2e/WrapperFixture.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHangGuard.h"
#include "support/TestHostShell.h"

namespace OrnTest {

namespace {

constexpr const wchar_t* kMarkerKey = L"Software\\Wine";
constexpr const wchar_t* kMarkerValue = L"OrnivoxTestedLXUtils";
constexpr const char* kSwVersStandIn =
    "#!/bin/sh\nprintf 'ProductName:\\tmacOS\\nProductVersion:\\t13.4\\nBuildVersion:\\t22F66\\n'\n";
// Another host has no sw_vers; one first on PATH that is missing its
// program stands for that also where the host (a Mac-shaped one) has one.
constexpr const char* kNoSwVers = "#!/bin/sh\necho 'sw_vers: not found' >&2\nexit 127\n";
// The hang guard; the driver inside gives up first, so that its record
// says which box it was still waiting for.
constexpr unsigned kLauncherRunMs = kHangGuardMs;

// The process id can come back in a later run and the tick count can stand still between two
// calls, so the counter sets apart names made by one process.
Rtl::String UniqueTreeName() {
  static LONG counter = 0;
  return L"orn-wrapper-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64()) +
         L"-" + std::to_wstring(::InterlockedIncrement(&counter));
}

// The test's own prefix, as the host knows it.
Rtl::String PrefixNative() {
  const Rtl::String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  if (prefix.empty()) throw std::runtime_error("WINEPREFIX is not set: not started by wine-run.sh");
  return prefix;
}

// The search starts at index 3 to skip the drive's root: "Z:\tmp\x\home" makes "Z:\tmp",
// "Z:\tmp\x" and then the whole path. Results are ignored because most parents exist already; a
// real failure shows when the folder is used. A backslash at the end does no harm, as the last
// call then meets the folder the loop made.
void MakeFolderPath(const Rtl::String& path) {
  for (std::size_t at = path.find(L'\\', 3); at != Rtl::String::npos; at = path.find(L'\\', at + 1))
    ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  ::CreateDirectoryW(path.c_str(), nullptr);
}

void WriteTreeFile(const Rtl::String& path, std::string_view bytes) {
  MakeFolderPath(path.substr(0, path.rfind(L'\\')));
  WriteFileBytes(path, bytes);
}

// A file in the prefix's own folder, as a DOS path on drive Z.
Rtl::String PrefixFileDos(const Rtl::String& name) {
  Rtl::String path = L"Z:" + PrefixNative() + L"/" + name;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// For commands that must succeed. A caller that wants to judge the exit code itself calls
// RunHostCommand.
void Host(const Rtl::String& command) {
  if (RunHostCommand(L"Z:\\tmp", command) != 0) throw std::runtime_error("a host command of the wrapper failed");
}

}  // namespace

std::string WrapperPlist(const std::vector<std::string>& entries, const std::string& lineEnd) {
  std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                                    "<plist version=\"1.0\">",
                                    "<dict>",
                                    "\t<key>CFBundleExecutable</key>",
                                    "\t<string>WineskinLauncher</string>",
                                    "\t<key>Program Name and Path</key>"};
  // The entries follow the key "Program Name and Path", so the first one should be that key's
  // value.
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.insert(lines.end(), {"</dict>", "</plist>"});
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

// The order matters: TreeDos needs FTreeName, and the temporary folder must exist before
// LinkServerFolder puts its link there. A tree that exists already raises an error, so a test does
// not start on another's leftovers.
void WrapperFixture::SetUp() {
  LauncherFixture::SetUp();
  FTreeName = UniqueTreeName();
  if (!::CreateDirectoryW(TreeDos().c_str(), nullptr)) Rtl::RaiseLastOSError();
  MakeFolderPath(HomePath());
  MakeFolderPath(TmpPath());
  LinkServerFolder();
  SetMarker(1);
}

// Debian's Wine keeps the server's socket in a folder under TMPDIR that the
// prefix's file "wineserver" names; a process with another TMPDIR would
// start a server of its own, with a registry of its own. The launcher's
// TMPDIR gets a link to the running server's folder.
void WrapperFixture::LinkServerFolder() {
  const std::string name = ReadFileBytes(PrefixFileDos(L"wineserver"));
  // Cuts the line end off the name: "abc\r\n" gives "abc". With nothing but blanks,
  // find_last_not_of gives npos, and npos + 1 is 0, which leaves an empty name.
  const Rtl::String folder = Rtl::Utf8ToWide(name.substr(0, name.find_last_not_of(" \r\n") + 1));
  Rtl::String hostTmp = Rtl::EnvironmentVariable(L"TMPDIR");
  if (hostTmp.empty()) hostTmp = L"/tmp";
  Host(L"ln -s " + ShellWord(hostTmp + L"/" + folder) + L" " + ShellWord(TreeNative() + L"tmp/" + folder));
}

void WrapperFixture::TearDown() {
  LauncherFixture::TearDown();
  // This link lies in the prefix, outside the tree. Left behind, it would dangle and make the next
  // MakeDriveD raise an error.
  if (FDriveD) Host(L"rm -f " + ShellWord(PrefixNative() + L"/dosdevices/d:"));
  // Only the host removes the prefix's link itself: Wine would empty the prefix.
  Host(L"rm -rf " + ShellWord(TreeNative()));
  // The marker lives in the prefix's registry and outlasts the tree, so a test that changed it
  // must not pass its value on.
  SetMarker(1);
}

void WrapperFixture::MakeWrapper(const WrapperLayout& layout) {
  const Rtl::String app = TreeDos() + L"Vantrel.app\\";
  // The link below needs its parent folder first.
  MakeFolderPath(app + L"Contents\\SharedSupport");
  Host(L"ln -s " + ShellWord(PrefixNative()) + L" " +
       ShellWord(TreeNative() + L"Vantrel.app/Contents/SharedSupport/prefix"));
  if (layout.infoPlist) WriteTreeFile(PlistPath(), *layout.infoPlist);
  // WriteTreeFile makes the missing folders itself, so without this file the wrapper has no
  // Wineskin.app folder at all.
  if (layout.wineskinPlist)
    WriteTreeFile(app + L"Wineskin.app\\Contents\\Info.plist",
                  WrapperPlist({"\t<key>CFBundleShortVersionString</key>", "\t<string>2.9.1</string>"}));
  if (layout.wineskinLauncher) WriteTreeFile(app + L"Contents\\MacOS\\WineskinLauncher", "#!/bin/sh\n");
  if (layout.engineVersion) WriteTreeFile(app + L"Contents\\SharedSupport\\wine\\version", *layout.engineVersion);
}

Rtl::String WrapperFixture::LauncherEnvironment(const WrapperRun& run) {
  const Rtl::String bin = TreeDos() + L"bin\\";
  MakeFolderPath(bin);
  WriteFileBytes(bin + L"sw_vers", run.macHost ? kSwVersStandIn : kNoSwVers);
  // The shell finds and runs sw_vers through PATH only if it has the execute bit.
  Host(L"chmod +x " + ShellWord(TreeNative() + L"bin/sw_vers"));
  // Both paths lead to the same prefix, so registry and files are shared; the launcher just sees a
  // different WINEPREFIX.
  const Rtl::String prefix =
      run.prefixInWrapper ? TreeNative() + L"Vantrel.app/Contents/SharedSupport/prefix" : PrefixNative();
  // Each trace line names its process: the driver and the product load
  // libraries too.
  const Rtl::String debug = run.traceLibraries ? L"WINEDEBUG=+pid,+loaddll " : L"WINEDEBUG=-all ";
  return L"PATH=" + ShellWord(TreeNative() + L"bin") + L":\"$PATH\" HOME=" + ShellWord(TreeNative() + L"home") +
         L" TMPDIR=" + ShellWord(TreeNative() + L"tmp/") + L" WINEPREFIX=" + ShellWord(prefix) + L" " + debug;
}

// A driver that did not finish, or failed, is named with its last steps:
// the host's processes alone do not tell where a run stood.
void WrapperFixture::RunDrivers(const Rtl::String& command, const std::vector<Rtl::String>& records) {
  // A driver without a progress file keeps the default text, so the report still covers the other
  // drivers.
  const auto lastSteps = [&records] {
    std::string steps;
    for (const Rtl::String& record : records) {
      std::string progress = "(none: the driver never started)";
      try {
        progress = ReadFileBytes(record + L".progress");
      } catch (const std::exception&) {
      }
      steps += "\n" + Rtl::WideToUtf8(record) + ":\n" + progress;
    }
    return steps;
  };
  int status = 0;
  // A run can fail in two ways: RunHostCommand raises an error, or the command ends with a status
  // other than 0. Both reports get the drivers' last steps.
  try {
    status = RunHostCommand(TreeDos(), command, kLauncherRunMs);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(e.what()) + "\nthe drivers' last steps:" + lastSteps());
  }
  if (status != 0)
    throw std::runtime_error("the message-box driver failed inside the wrapper; its last steps:" + lastSteps());
}

// The driver's limit is 30 seconds below the host's: a guard of 120000 ms would give it 90000. The
// guard must stay above 30000, since the subtraction is unsigned and would wrap.
Rtl::String WrapperFixture::DriverCommand(const Rtl::String& record) {
  return ShellWord(ORN_WINE_LOADER) + L" " + ShellWord(TestExeFolder() + L"MessageBoxDriver.exe") + L" --record " +
         ShellWord(record) + L" --timeout " + std::to_wstring(kLauncherRunMs - 30000) + L" " +
         ShellWord(LauncherPath());
}

std::vector<MessageBoxSeen> WrapperFixture::RunLaunchersTogether(int count, const WrapperRun& run) {
  const Rtl::String environment = LauncherEnvironment(run);
  // Assignments in front of a command hold for that command alone; export makes them hold for each
  // driver started in the background.
  Rtl::String command = L"export " + environment + L"; ";
  for (int i = 0; i < count; ++i)
    command += DriverCommand(TreeDos() + L"seen-" + std::to_wstring(i) + L".txt") + L" >/dev/null & ";
  std::vector<Rtl::String> records;
  for (int i = 0; i < count; ++i) records.push_back(TreeDos() + L"seen-" + std::to_wstring(i) + L".txt");
  // The closing wait keeps the shell until the background drivers have ended, so the records are
  // read after that.
  RunDrivers(command + L"wait", records);
  std::vector<MessageBoxSeen> seen;
  for (const Rtl::String& record : records) {
    seen.push_back(ParseSeenRecord(ReadFileBytes(record)));
    ::DeleteFileW(record.c_str());
  }
  return seen;
}

void WrapperFixture::RunLauncherKilledAfter(unsigned delayMs, const WrapperRun& run) {
  // Writes the milliseconds as seconds with three decimals for sleep, keeping the zeros: 1234
  // gives "1.234" and 50 gives "0.050".
  const Rtl::String delay = std::to_wstring(delayMs / 1000) + L"." + std::to_wstring(delayMs % 1000 / 100) +
                            std::to_wstring(delayMs % 100 / 10) + std::to_wstring(delayMs % 10);
  // $! is the process of the loader just put in the background. If it has ended already, kill
  // fails quietly; wait then collects it. The exit status is not looked at, since being killed is
  // an expected end.
  const Rtl::String command = LauncherEnvironment(run) + ShellWord(ORN_WINE_LOADER) + L" " +
                              ShellWord(LauncherPath()) + L" </dev/null >/dev/null 2>&1 & sleep " + delay +
                              L"; kill -9 $! 2>/dev/null; wait";
  RunHostCommand(TreeDos(), command, kLauncherRunMs);
}

MessageBoxSeen WrapperFixture::RunLauncherInWrapper(const WrapperRun& run) {
  const Rtl::String environment = LauncherEnvironment(run);
  const Rtl::String record = TreeDos() + L"seen.txt";
  ::DeleteFileW(record.c_str());
  // The shell writes this file, hence the native path; LauncherLibraries reads the same file by
  // its DOS path. The redirection empties it first, so it holds one run's trace.
  const Rtl::String errors = run.traceLibraries ? L" 2>" + ShellWord(TreeNative() + L"loaddll.txt") : L"";
  // No driver runs here, so just the exit code and exited are filled in. The timeout command
  // counts in seconds, not milliseconds, and answers 124 when it had to end the launcher, which is
  // why 124 is read as not exited.
  if (run.byWineLoader) {
    const Rtl::String command = environment + L"timeout " + std::to_wstring((kLauncherRunMs - 30000) / 1000) + L" " +
                                ShellWord(ORN_WINE_LOADER) + L" " + ShellWord(LauncherPath()) +
                                L" </dev/null >/dev/null" + errors;
    MessageBoxSeen seen;
    seen.exitCode = static_cast<DWORD>(RunHostCommand(TreeDos(), command, kLauncherRunMs));
    seen.exited = seen.exitCode != 124;
    return seen;
  }
  const Rtl::String command = environment + DriverCommand(record) + L" >/dev/null" + errors;
  RunDrivers(command, {record});
  return ParseSeenRecord(ReadFileBytes(record));
}

void WrapperFixture::SetMarker(std::optional<DWORD> value) {
  Rtl::UniqueRegKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kMarkerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    throw std::runtime_error("HKCU\\Software\\Wine could not be opened");
  // The result is ignored, so removing a marker that is not there is no error.
  if (!value) {
    ::RegDeleteValueW(key.get(), kMarkerValue);
    return;
  }
  if (::RegSetValueExW(key.get(), kMarkerValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                       sizeof *value) != ERROR_SUCCESS)
    throw std::runtime_error("the marker could not be written");
}

std::optional<DWORD> WrapperFixture::Marker() {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // Accepting any type here lets a marker of the wrong type reach the check below and raise an
  // error, apart from a missing one, which gives no value.
  const LONG result = ::RegGetValueW(HKEY_CURRENT_USER, kMarkerKey, kMarkerValue, RRF_RT_ANY, &type, &value, &size);
  if (result == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (result != ERROR_SUCCESS || type != REG_DWORD) throw std::runtime_error("the marker is no REG_DWORD");
  return value;
}

std::vector<std::string> WrapperFixture::LauncherLibraries() {
  // Lines such as
  //   0130:0134:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\user32.dll" at ...
  // the process id first; the launcher's process is the one that loads it.
  static const std::regex loaded(
      R"re(^([0-9a-f]+):[0-9a-f]+:trace:loaddll:build_module Loaded L"(?:[^"]*\\)?([^"\\]+)")re");
  std::istringstream trace(ReadFileBytes(TreeDos() + L"loaddll.txt"));
  // Loads are collected first and filtered afterwards, because the launcher's process is known
  // only once the line for its program appears, and lines before it may belong to it too.
  std::vector<std::pair<std::string, std::string>> loads;  // process, library
  std::string launcherProcess;
  for (std::string line; std::getline(trace, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, loaded)) continue;
    std::string library = match[2];
    std::transform(library.begin(), library.end(), library.begin(), [](unsigned char c) { return std::tolower(c); });
    if (launcherProcess.empty() && library == "wineskin_vantrel.exe") launcherProcess = match[1];
    loads.emplace_back(match[1], library);
  }
  std::vector<std::string> libraries;
  // If the launcher's program never appeared, launcherProcess is empty and matches no load, so the
  // list is empty.
  for (const auto& [process, library] : loads)
    if (process == launcherProcess) libraries.push_back(library);
  return libraries;
}

Rtl::String WrapperFixture::MakeDriveD() {
  const Rtl::String link = PrefixNative() + L"/dosdevices/d:";
  // -e follows links and so misses one whose target is gone; -L finds that one as well.
  if (RunHostCommand(L"Z:\\tmp", L"test ! -e " + ShellWord(link) + L" && test ! -L " + ShellWord(link)) != 0)
    throw std::runtime_error("the prefix has a drive D: already");
  MakeFolderPath(TreeDos() + L"drive_d");
  Host(L"ln -s " + ShellWord(TreeNative() + L"drive_d") + L" " + ShellWord(link));
  // Set only once the link is made, so TearDown never removes a drive D: that was there before.
  FDriveD = true;
  return L"D:\\";
}

bool WrapperFixture::ProductStarted(const Rtl::String& productPath) {
  // A product that is still running has not written its record yet; one
  // that has ended wrote it as its last act. So the list comes first.
  const Rtl::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) Rtl::RaiseLastOSError();
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
    if (_wcsicmp(entry.szExeFile, L"Vantrel.exe") == 0) return true;
  return ::GetFileAttributesW(ProductRecordPath(productPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Rtl::String WrapperFixture::PlistPath() const { return TreeDos() + L"Vantrel.app\\Contents\\Info.plist"; }
Rtl::String WrapperFixture::HomePath() const { return TreeDos() + L"home"; }
Rtl::String WrapperFixture::TmpPath() const { return TreeDos() + L"tmp"; }

// Both plists are filled in by calls at start-up, so a global in another source file must not be
// initialised from them; test bodies run later and can read them.
const std::string kPlist = WrapperPlist({"\t<string>/ProgramData/__/Vantrel.exe</string>"});
const std::string kPatchedPlist = WrapperPlist({"\t<string>/Program Files/Ornivox/Vantrel/Vantrel.exe</string>"});
// Must change together with kPatchedPlist, whose entry is this folder without "C:", with forward
// slashes and the program's name added.
const wchar_t* const kInstallFolder = L"C:\\Program Files\\Ornivox\\Vantrel";

}  // namespace OrnTest
