#include "OrnLX/OrnLXUtils/ScriptRunner.h"

#include <vector>

#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXClasses/Flash.h"
#include "OrnLX/OrnLXClasses/TextFile.h"
#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/FileOps.h"
#include "OrnLX/OrnLXUtils/Host.h"
#include "OrnLX/OrnLXUtils/Links.h"
#include "OrnLX/OrnLXUtils/HostShell.h"
#include "OrnLX/OrnLXUtils/NativeDirs.h"
#include "OrnLX/OrnLXUtils/PathConversion.h"
#include "OrnLX/OrnLXUtils/PathHelpers.h"
#include "OrnLX/OrnLXUtils/Process.h"
#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/TempCleanup.h"
#include "OrnLX/OrnLXUtils/TempFolders.h"
#include "OrnLibStrings.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/Encoding.h"
#include "runtime/Environment.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/HandleStream.h"
#include "runtime/Resources.h"
#include "runtime/Trim.h"
#include "runtime/Unique.h"
#include "runtime/WinApi.h"

namespace Orn {

namespace {

constexpr const wchar_t* kCaption = L"Ornivox Error";
constexpr DWORD kProgressAfterMs = 275;
constexpr DWORD kPollMs = 10;

// Plain flags: scripts run from the main thread.
bool gShellTested = false;
bool gShellTesting = false;
bool gPathExtDone = false;

// Ends the process at once: a host that cannot run scripts leaves the
// program nothing sensible to do, finalisation included.
[[noreturn]] void EndForHostProblem(const String& text) {
  ::MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK);
  ::ExitProcess(0);
}

class TShellTesting {
 public:
  TShellTesting() noexcept { gShellTesting = true; }
  TShellTesting(const TShellTesting&) = delete;
  TShellTesting& operator=(const TShellTesting&) = delete;
  ~TShellTesting() { gShellTesting = false; }
};

void TestShell(const String& name) {
  TShellTesting testing;
  if (IsChromeOS())
    EndForHostProblem(Rtl::Format(L"This program tried to run script \"%s\" on Chome OS.", {name}));
  if (!ShellExists())
    EndForHostProblem(
        L"This program needs to be able to run /bin/bash or /bin/sh.\r\nEnsure that /bin/bash or /bin/sh exists.");
  String output;
  Wine_RunScript(L"TestScript", L"echo abc", String(), output);
  const String answer = Rtl::Trim(output);
  if (answer == L"abc") {
    gShellTested = true;
    return;
  }
  EndForHostProblem(L"This program needs to be able to run basic shell commands.\r\n" +
                    Rtl::Format(L"%s \"echo abc\" returned \"%s\".", {GetShellPath(), answer}) +
                    L"\r\nEnsure that /bin/bash or /bin/sh are installed correctly.");
}

String Quoted(const String& nativePath) { return L"\"" + ShellQuote(nativePath) + L"\""; }

String NativeOf(const String& dosPath) { return Wine_ConvertDosPathToNative(dosPath, /*escapeQuotes=*/false); }

// The marker of an early end: the script's last line writes "abc", this
// writes "exit <status>" (through a rename, so it is never seen half
// written). Set up before the caller's lines, it also catches an exit, a
// syntax error and the usual signals; DisarmEarlyEndMarker ends it before
// the last line, since the runner may delete the marker before the shell
// has exited.
void AddEarlyEndMarker(TOrnStringList& lines, const String& finalFile) {
  const String final = Quoted(NativeOf(finalFile));
  const String part = Quoted(NativeOf(finalFile + L".part"));
  lines.Add(L"orn_script_end() { orn_status=$?; if [ ! -e " + final + L" ]; then echo \"exit $orn_status\" > " +
            part + L" && mv -f " + part + L" " + final + L"; fi; }");
  lines.Add(L"trap orn_script_end EXIT");
  lines.Add(L"trap 'exit 129' HUP");
  lines.Add(L"trap 'exit 130' INT");
  lines.Add(L"trap 'exit 143' TERM");
}

void DisarmEarlyEndMarker(TOrnStringList& lines) { lines.Add(L"trap - EXIT HUP INT TERM"); }

// Writes the script as UTF-8 without a byte-order mark, LF line breaks; when
// the file cannot be created, a temporary .sh file in the ANSI code page
// takes its place. Gives the path written.
String WriteScriptFile(const String& script, const String& scriptFile, const String& outputFile,
                       const String& finalFile) {
  TOrnStringList body;
  body.SetText(script);
  TOrnStringList lines;
  lines.Add(L"#!" + GetShellPath());
  lines.Add(L"exec 1>" + Quoted(NativeOf(outputFile)));
  lines.Add(L"exec 2>&1");
  AddEarlyEndMarker(lines, finalFile);
  for (const String& line : body) lines.Add(line);
  DisarmEarlyEndMarker(lines);
  lines.Add(L"echo abc > " + Quoted(NativeOf(finalFile)));
  lines.SetLineBreak(L"\n");
  lines.SetWriteBOM(false);
  try {
    lines.SaveToFile(scriptFile, Rtl::TEncoding::UTF8());
    return scriptFile;
  } catch (const Rtl::EFCreateError&) {
    const String fallback = MakeTempFileName(L".sh");
    lines.SaveToFile(fallback, Rtl::TEncoding::Default());
    return fallback;
  }
}

// Waits up to ms for a change in the script's folder; the plain pause where
// no change notification could be had.
void Pause(const Rtl::UniqueChangeNotification& change, DWORD ms) {
  if (!change) {
    ::Sleep(ms);
    return;
  }
  if (::WaitForSingleObject(change.get(), ms) == WAIT_OBJECT_0) ::FindNextChangeNotification(change.get());
}

bool ScriptEnded(const String& finalFile, const String& outputFile) {
  return FileExistsLong(finalFile, /*followLink=*/true) && FileExistsLong(outputFile, /*followLink=*/true);
}

void WaitForScript(DWORD start, const Rtl::UniqueChangeNotification& change, const String& name,
                   const String& progressText, const String& finalFile, const String& outputFile) {
  ::Sleep(1);
  IFlashPtr progress;
  while (!ScriptEnded(finalFile, outputFile)) {
    Pause(change, kPollMs);
    if (TicksSince(start) > kProgressAfterMs) {
      // Made afresh each pass, as the class library's runner does; the new
      // one joins before the old one goes, so the wait stays open.
      progress = CreateCancellableFlash(
          progressText.empty() ? Rtl::Format(Rtl::LoadResString(IDS_ORN_RUNNING_SCRIPT), {name}) : progressText,
          /*total=*/0);
      ::Sleep(50);
      progress->CheckCancel();
      ::Sleep(75);
    }
    if (progress) progress->CheckCancel();
  }
}

// Deletes the script's files and folder, ignoring failures.
void RemoveScriptFolder(const String& folder, const String& scriptFile, const String& outputFile,
                        const String& finalFile) {
  DeleteFileLong(scriptFile);
  DeleteFileLong(outputFile);
  DeleteFileLong(finalFile);
  RemoveDirLong(folder);
}

String ReadIfExists(const String& path, const Rtl::TEncoding* encoding) {
  String text;
  if (FileExistsLong(path, /*followLink=*/true)) ReadTextFile(path, encoding, text);
  return text;
}

// The exit status an early end wrote into the marker; empty after the
// script's own last line.
String EarlyExitStatus(const String& finalFile) {
  const String marker = Rtl::Trim(ReadIfExists(finalFile, Rtl::TEncoding::UTF8()));
  return StartsStr(marker, L"exit ") ? marker.substr(5) : String();
}

[[noreturn]] void RaiseUnfinished(const String& name, const String& script, const String& commandLine,
                                  const String& scriptFile, const String& outputFile, const String& exitStatus) {
  String extra = commandLine;
  if (!exitStatus.empty()) extra += L"\r\n EXIT STATUS: " + exitStatus;
  extra += L"\r\n SCRIPT FILE: " + scriptFile + L"\r\n SCRIPT: " + name + L"\r\n" + Rtl::Trim(script) +
           L"\r\n OUTPUT FILE: " + outputFile + L"\r\n OUTPUT: " + ReadIfExists(outputFile, nullptr);
  throw EExtraInfoException(
      Rtl::Format(L"Internal Error: The script \"%s\" failed to complete within a timely manner.", {name}), extra);
}

}  // namespace

void Wine_RunScript(const String& name, const String& script, const String& progressText, String& output) {
  const DWORD start = ::GetTickCount();
  Check(IsWine(), L"Internal Error: Can only run script under Wine.");
  EnsurePathExtDot();
  if (!gShellTested && !gShellTesting) TestShell(name);
  CheckFmt(!IsChromeOS(), L"Internal Error: cannot run script \"%s\" on Chrome OS.", {name});

  const String tempDir = GetTempDir();
  const String folder = tempDir + name + L"_" + Rtl::IntToHex(StringCRC32(script), 8) + L"_" +
                        Rtl::IntToHex(static_cast<std::uint32_t>(ThreadSafeRandom()), 8);
  ForceFolder(folder);
  CheckFmt(StartsText(tempDir, L"Z:"), L"Internal Error: Temp Path is not on Z: drive (%s).", {tempDir});
  String scriptFile = folder + L"\\script.sh";
  const String outputFile = folder + L"\\output.txt";
  const String finalFile = folder + L"\\final.txt";

  scriptFile = WriteScriptFile(script, scriptFile, outputFile, finalFile);
  const String commandLine = Rtl::Format(GetShellPath() + L" \"%s\"", {NativeOf(scriptFile)});
  DeleteFileIfExists(outputFile);
  DeleteFileIfExists(finalFile);

  // Watched before the start, so that the marker's arrival is not missed.
  const Rtl::UniqueChangeNotification change(
      ::FindFirstChangeNotificationW(folder.c_str(), /*bWatchSubtree=*/FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
  RunProcessAndCheck(commandLine, String(), SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS, String(), String(), nullptr,
                     String());
  // A cancel passes on and leaves the folder to the clean-up of temporary
  // folders: the script may still be writing into it.
  WaitForScript(start, change, name, progressText, finalFile, outputFile);

  const String exitStatus = EarlyExitStatus(finalFile);
  if (!ScriptEnded(finalFile, outputFile) || !exitStatus.empty())
    RaiseUnfinished(name, script, commandLine, scriptFile, outputFile, exitStatus);
  ForceFileExists(finalFile, TForceMessageType::fmInternal);
  ForceFileExists(outputFile, TForceMessageType::fmInternal);
  output.clear();
  ReadTextFile(outputFile, Rtl::TEncoding::UTF8(), output);

  RemoveScriptFolder(folder, scriptFile, outputFile, finalFile);
}

void SetEnvVar(const String& name, const String& value, bool persist, bool broadcast) {
  if (persist) RegWriteString(HKEY_CURRENT_USER, L"Environment", name, value);
  if (!::SetEnvironmentVariableW(name.c_str(), value.c_str())) Rtl::RaiseLastOSError();
  if (broadcast && RunsInProgramItself())
    ::SendMessageW(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
}

void EnsurePathExtDot() {
  if (gPathExtDone) return;
  const String pathExt = Rtl::EnvironmentVariable(L"PATHEXT");
  TOrnStringList entries;
  entries.SetDelimiter(L';');
  entries.SetDelimitedText(pathExt);
  if (entries.IndexOf(L".") == -1) SetEnvVar(L"PATHEXT", pathExt + L";.", /*persist=*/true, /*broadcast=*/false);
  gPathExtDone = true;
}

}  // namespace Orn
