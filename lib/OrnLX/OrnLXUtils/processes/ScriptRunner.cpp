#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXClasses/Flash.h"
#include "OrnLX/OrnLXClasses/TextFile.h"
#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/Random.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/host/HostShell.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "OrnLX/OrnLXUtils/processes/ScriptLifeline.h"
#include "OrnLX/OrnLXUtils/storage/TempCleanup.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "OrnLX/OrnLibStrings.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/system/Environment.h"
#include "runtime/system/Resources.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/Format.h"
#include "runtime/text/Trim.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

namespace {

constexpr const wchar_t* kCaption = L"Ornivox Error";
constexpr DWORD kProgressAfterMs = 275;
constexpr DWORD kPollMs = 10;
// Before a progress indicator could show, the marker is looked for every
// millisecond: most scripts end within a few.
constexpr DWORD kQuickPollMs = 1;
// Meanwhile the connection is asked at every eighth look only: each question
// is several calls to Wine's server, where the marker's look is one file
// test, and they competed with the script's start for the processor
// (measured: 1 to 2 ms more per script).
constexpr int kLooksPerConnectionCheck = 8;

// Plain flags: scripts run from the main thread.
bool gShellTested = false;
bool gShellTesting = false;
bool gPathExtDone = false;
bool gShortScripts = false;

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
  if (IsChromeOS()) EndForHostProblem(Rtl::Format(L"This program tried to run script \"%s\" on Chome OS.", {name}));
  if (!ShellExists())
    EndForHostProblem(
        L"This program needs to be able to run /bin/bash or /bin/sh.\r\nEnsure that /bin/bash or /bin/sh exists.");
  String output;
  {
    const TScopedScriptDeadline quickQuestion(kQuickAnswerMs);
    Wine_RunScript(L"TestScript", L"echo abc", String(), output);
  }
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

}  // namespace

// Another code page than UTF-8 would turn characters such as the fullwidth
// quotation mark into the ASCII ones that end a quoted value.
String WriteScriptFile(const String& script, const String& scriptFile, const String& outputFile,
                       const String& finalFile) {
  TOrnStringList body;
  body.SetText(script);
  TOrnStringList lines;
  lines.Add(L"#!" + GetShellPath());
  lines.Add(L"exec 1>" + Quoted(NativeOf(outputFile)));
  lines.Add(L"exec 2>&1");
  for (const String& line : body) lines.Add(line);
  lines.Add(L"echo abc > " + Quoted(NativeOf(finalFile)));
  lines.SetLineBreak(L"\n");
  lines.SetWriteBOM(false);
  try {
    lines.SaveToFile(scriptFile, Rtl::TEncoding::UTF8());
    return scriptFile;
  } catch (const Rtl::EFCreateError&) {
    const String fallback = MakeTempFileName(L".sh");
    lines.SaveToFile(fallback, Rtl::TEncoding::UTF8());
    return fallback;
  }
}

namespace {

// The argument as the host program receives it through Wine, which splits
// a command line by the Windows rules: in double quotes, with the
// backslashes before a quote (and at the end) doubled.
String QuotedArgument(const String& argument) {
  String quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t ch : argument) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += ch;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The shell that Wine starts holds the connection as its standard output.
// It runs the script as its child in the foreground, with the script's
// ordinary signals: the script's own shell, which tells its process id on a
// copy of the connection and closes that copy before it reads the script,
// so that nothing the script leaves running holds the connection. That
// shell reads the script with ".", its $0 the script file as if it had been
// started on it: one shell start per script, not two. Once the child is
// gone the supervisor writes the marker of an early end, "exit <status>",
// unless the script wrote its own, then the status on the connection.
// The child's output is appended: the script truncates output.txt itself,
// and a line that the supervisor adds about the child's end (sh says
// "Terminated") must not overwrite what the script wrote.
// The runner may have let the connection go by then: that last word fails
// without a complaint on the program's own error output.
// Positional: $0 the script's shell, $1 the script file, $2 output.txt,
// $3 final.txt.
constexpr const wchar_t* kSupervisor =
    L"\"$0\" -c 'echo \"pid $$\" >&3; exec 3>&-; . \"$0\"' \"$1\" 3>&1 </dev/null >>\"$2\" 2>&1; "
    L"orn_status=$?; "
    L"if [ ! -e \"$3\" ]; then { echo \"exit $orn_status\" >\"$3.part\" && mv -f \"$3.part\" \"$3\"; } 2>/dev/null; "
    L"fi; "
    L"echo \"exit $orn_status\" 2>/dev/null";

// A short script (the shell test's, or one run under TScopedShortScripts)
// starts nothing that outlives it, so nothing it starts can hold the
// connection for long: its own shell keeps it (on 3, once the script's first
// line has taken 1) and no supervisor is started, one host process less.
// Its end is told by the connection's end, an early end without a status.
// $0 is the script file.
constexpr const wchar_t* kUnsupervised = L"echo \"pid $$\"; exec 3>&1 </dev/null; . \"$0\"";

// The supervisor runs in /bin/sh where it exists: bash starts several times
// slower than a plain sh (measured: about 30 ms against 3 per start on a
// loaded Linux host), and the script itself still runs in GetShellPath's
// shell.
String SupervisorShellPath() {
  static const String shell =
      FileExistsLong(L"Z:\\bin\\sh", /*followLink=*/true) ? String(L"/bin/sh") : GetShellPath();
  return shell;
}

// Without a connection the supervisor tells what it would say there in a
// file beside the marker (the script's process id, for ending it), and
// nothing tells the runner when it has gone. So where the answer was taken
// (the runner deletes the script file first) it removes the folder itself,
// which a shell still at work after the answer may have kept.
constexpr const wchar_t* kSupervisorSayingInFile =
    L"exec >\"$3.said\"; "
    L"\"$0\" -c 'echo \"pid $$\" >&3; exec 3>&-; . \"$0\"' \"$1\" 3>&1 </dev/null >>\"$2\" 2>&1; "
    L"orn_status=$?; "
    L"if [ ! -e \"$3\" ]; then "
    L"if [ -e \"$1\" ]; then { echo \"exit $orn_status\" >\"$3.part\" && mv -f \"$3.part\" \"$3\"; } 2>/dev/null; "
    L"else rm -f \"$3.said\"; rmdir \"${3%/*}\" 2>/dev/null; fi; "
    L"fi; "
    L"echo \"exit $orn_status\"";
constexpr const wchar_t* kSaidFileSuffix = L".said";

String SupervisedCommandLine(const String& scriptFile, const String& outputFile, const String& finalFile,
                             bool saidInFile) {
  const String supervisor = SupervisorShellPath();
  const String text = saidInFile ? kSupervisorSayingInFile : kSupervisor;
  return supervisor + L" -c " + QuotedArgument(text) + L" " + QuotedArgument(GetShellPath()) + L" " +
         QuotedArgument(NativeOf(scriptFile)) + L" " + QuotedArgument(NativeOf(outputFile)) + L" " +
         QuotedArgument(NativeOf(finalFile));
}

String UnsupervisedCommandLine(const String& scriptFile) {
  return GetShellPath() + L" -c " + QuotedArgument(kUnsupervised) + L" " + QuotedArgument(NativeOf(scriptFile));
}

// Starts the shell that the command line names, holding the connection
// where there is one (null: the script's files tell its end then).
void StartScriptShell(const String& commandLine, TScriptLifeline* lifeline) {
  STARTUPINFOW startupInfo = InitStartupInfo(SW_SHOWNORMAL);
  if (lifeline) {
    startupInfo.dwFlags |= STARTF_USESTDHANDLES;
    startupInfo.hStdOutput = lifeline->ShellEnd();
  }
  // Wine starts a host program without a process handle: there is nothing
  // to keep but the connection. Wine 8 hands a host program /dev/null
  // instead of its standard handles when the program would get a console of
  // its own, which is what a start without DETACHED_PROCESS asks for in a
  // process that has none (the launcher, as the Wine loader starts it from
  // the wrapper's host program).
  LaunchProcess(startupInfo, commandLine, String(), NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, String(), String(),
                nullptr, String());
  if (lifeline) lifeline->ReleaseShellEnd();
}

// The name is new: one creation is the usual case, and ForceFolder makes
// what is missing above it or raises.
void MakeScriptFolder(const String& folder) {
  if (!::CreateDirectoryW(LongFileName(folder, /*resolveLink=*/false).c_str(), nullptr)) ForceFolder(folder);
}

// A script that has not ended by then is given up where no display can
// offer the cancel: a long rm -rf is legitimate work, a hang is not.
constexpr DWORD kAbandonAfterMs = 5 * 60 * 1000;
unsigned long gAbandonAfterMs = kAbandonAfterMs;
// The caller's own deadline, kept whether or not a display could cancel;
// 0 where the caller set none.
unsigned long gCallerDeadlineMs = 0;

// How long the wait may last; 0 for no limit (a display offers the cancel).
unsigned long WaitLimitMs(bool cancellable) {
  if (gCallerDeadlineMs != 0) return gCallerDeadlineMs;
  return cancellable ? 0 : gAbandonAfterMs;
}

bool ScriptEnded(const String& finalFile, const String& outputFile) {
  return FileExistsLong(finalFile, /*followLink=*/true) && FileExistsLong(outputFile, /*followLink=*/true);
}

String ReadIfExists(const String& path, const Rtl::TEncoding* encoding) {
  String text;
  if (FileExistsLong(path, /*followLink=*/true)) ReadTextFile(path, encoding, text);
  return text;
}

// The script's own last line has run: its answer is complete and its shell
// has nothing left to do but end. The connection's end comes a few
// milliseconds later, once that shell and its supervisor have gone.
bool MarkerWritten(const String& finalFile) {
  return Rtl::Trim(ReadIfExists(finalFile, Rtl::TEncoding::UTF8())) == L"abc";
}

// What the supervisor said so far: on the connection, or in its file.
std::string SupervisorSaid(const TScriptLifeline* lifeline, const String& finalFile) {
  if (lifeline) return lifeline->Received();
  std::string said;
  for (const wchar_t ch : ReadIfExists(finalFile + kSaidFileSuffix, Rtl::TEncoding::UTF8()))
    said += ch < 0x80 ? static_cast<char>(ch) : '?';
  return said;
}

// The script's process id, as its shell told it; 0 while it has not.
unsigned long ScriptProcessId(const std::string& received) {
  if (received.rfind("pid ", 0) != 0) return 0;
  unsigned long id = 0;
  for (std::size_t i = 4; i < received.size() && received[i] >= '0' && received[i] <= '9'; ++i)
    id = id * 10 + static_cast<unsigned long>(received[i] - '0');
  return id;
}

// How long a script that is given up may take to tell its process id.
constexpr DWORD kProcessIdWaitMs = 5000;

// Whether the supervisor has gone: the connection's end, or its word in
// the file ("exit ...").
bool SupervisorEnded(TScriptLifeline* lifeline, const String& finalFile) {
  if (lifeline) return lifeline->Ended();
  return SupervisorSaid(nullptr, finalFile).find("exit ") != std::string::npos;
}

// Ends the script (TERM), and with it the wait of its supervising shell;
// nothing is raised, and the script's end is not waited for.
void EndScript(TScriptLifeline* lifeline, const String& finalFile) noexcept {
  try {
    const DWORD start = ::GetTickCount();
    while (ScriptProcessId(SupervisorSaid(lifeline, finalFile)) == 0 && !SupervisorEnded(lifeline, finalFile) &&
           TicksSince(start) < kProcessIdWaitMs) {
      if (lifeline)
        lifeline->WaitForEnd(kPollMs);
      else
        ::Sleep(kPollMs);
    }
    const unsigned long id = ScriptProcessId(SupervisorSaid(lifeline, finalFile));
    if (id == 0 || SupervisorEnded(lifeline, finalFile)) return;
    RunProcess(SupervisorShellPath() + L" -c \"kill -TERM " + std::to_wstring(id) + L"\"", String(), SW_SHOWNORMAL,
               NORMAL_PRIORITY_CLASS, String(), String(), nullptr, String());
  } catch (...) {
    // The script runs on; its folder is left to the clean-up all the same.
  }
}

// How a wait for a script ended.
enum class TScriptWaitEnd {
  MarkerWritten,  // the script's own last line has run
  ShellEnded,     // seen on the connection, or the files are there
  GivenUp,        // gAbandonAfterMs passed where nothing could cancel
};

// Whether the wait is over: the marker or the shell's end, seen on the
// connection (or, where there is none, the script's files: the supervisor's
// marker, or the folder gone, where no marker can come any more).
bool WaitIsOver(const TScriptLifeline* lifeline, const String& folder, const String& finalFile,
                const String& outputFile, TScriptWaitEnd& end) {
  if (!lifeline) {
    end = TScriptWaitEnd::ShellEnded;
    if (!DirectoryExistsLong(folder, /*followLink=*/false)) return true;
    // The script's marker may be seen made but not yet written; the
    // supervisor's comes whole (moved into place).
    const String marker = Rtl::Trim(ReadIfExists(finalFile, Rtl::TEncoding::UTF8()));
    if (marker == L"abc") {
      end = TScriptWaitEnd::MarkerWritten;
      return FileExistsLong(outputFile, /*followLink=*/true);
    }
    return StartsStr(marker, L"exit ");
  }
  end = lifeline->Ended() ? TScriptWaitEnd::ShellEnded : TScriptWaitEnd::MarkerWritten;
  return lifeline->Ended() || MarkerWritten(finalFile);
}

// The pause before the next look at the marker; looks at the connection
// too, at every kLooksPerConnectionCheck-th look until the progress could
// show, at each look after that (a wait on it, woken when the shell writes
// or ends).
void PauseBetweenLooks(TScriptLifeline* lifeline, DWORD start, int& looks) {
  if (!lifeline)
    ::Sleep(kPollMs);
  else if (TicksSince(start) >= kProgressAfterMs)
    lifeline->WaitForEnd(kPollMs);
  else if (++looks % kLooksPerConnectionCheck == 0)
    lifeline->WaitForEnd(0);
  else
    ::Sleep(kQuickPollMs);
}

// Waits for the script. A cancel passes on, after the script is ended where
// it can be; a script still running at the wait's limit is ended and given up.
TScriptWaitEnd WaitForScript(DWORD start, TScriptLifeline* lifeline, const String& name, const String& progressText,
                             const String& folder, const String& finalFile, const String& outputFile) {
  // The files' poll gives the shell a moment first.
  if (!lifeline) ::Sleep(1);
  const unsigned long limitMs = WaitLimitMs(CancellableDisplayInstalled());
  IFlashPtr progress;
  TScriptWaitEnd end = TScriptWaitEnd::ShellEnded;
  int looks = 0;
  try {
    while (!WaitIsOver(lifeline, folder, finalFile, outputFile, end)) {
      PauseBetweenLooks(lifeline, start, looks);
      if (limitMs != 0 && TicksSince(start) > limitMs) {
        EndScript(lifeline, finalFile);
        return TScriptWaitEnd::GivenUp;
      }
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
  } catch (...) {
    EndScript(lifeline, finalFile);
    throw;
  }
  return end;
}

// How long the supervisor is given to go once the script's marker is seen.
constexpr DWORD kSupervisorEndMs = 5000;

// Waits, kSupervisorEndMs at most, until the supervisor has gone.
void WaitForSupervisor(TScriptLifeline& lifeline) {
  const DWORD start = ::GetTickCount();
  while (!lifeline.Ended() && TicksSince(start) < kSupervisorEndMs) lifeline.WaitForEnd(kPollMs);
}

// The supervisor's marker, written after the script's was deleted, and the
// folder it kept.
void RemoveLateMarker(const String& folder, const String& finalFile) {
  DeleteFileLong(finalFile + L".part");
  DeleteFileLong(finalFile);
  RemoveDirLong(folder);
}

// Deletes the script's files and folder, ignoring failures. A wait that
// ended on the script's marker may meet the supervisor still at work: one
// that looks for the marker just after its deletion writes its own into the
// folder, and Wine then leaves the folder in place though the removal was
// answered with success. A folder still there is emptied of that marker
// once the supervisor has gone; anything else the script left is for the
// clean-up of temporary folders.
void RemoveScriptFolder(const String& folder, const String& scriptFile, const String& outputFile,
                        const String& finalFile, TScriptLifeline* lifeline) {
  // The script file goes first: a supervisor without a connection takes
  // that as the answer taken (see kSupervisorSayingInFile).
  DeleteFileLong(scriptFile);
  DeleteFileLong(outputFile);
  DeleteFileLong(finalFile);
  if (!lifeline) DeleteFileLong(finalFile + kSaidFileSuffix);
  RemoveDirLong(folder);
  if (!DirectoryExistsLong(folder, /*followLink=*/false)) return;
  if (lifeline) {
    WaitForSupervisor(*lifeline);
    RemoveLateMarker(folder, finalFile);
    return;
  }
  // Without a connection only the folder tells: tried again until it goes,
  // kSupervisorEndMs at most; the supervisor removes it after that.
  const DWORD start = ::GetTickCount();
  while (DirectoryExistsLong(folder, /*followLink=*/false) && TicksSince(start) < kSupervisorEndMs) {
    ::Sleep(kPollMs);
    RemoveLateMarker(folder, finalFile);
  }
}

// The exit status of an early end: what the supervising shell said on the
// connection, else what the marker holds; empty after the script's own last
// line, and when neither tells (the supervisor itself was ended).
String EarlyExitStatus(const TScriptLifeline* lifeline, const String& finalFile) {
  const String marker = Rtl::Trim(ReadIfExists(finalFile, Rtl::TEncoding::UTF8()));
  if (marker == L"abc") return String();
  if (lifeline) {
    const std::string& received = lifeline->Received();
    const std::size_t at = received.rfind("exit ");
    if (at != std::string::npos && (at == 0 || received[at - 1] == '\n')) {
      String status;
      for (std::size_t i = at + 5; i < received.size() && received[i] >= '0' && received[i] <= '9'; ++i)
        status += static_cast<wchar_t>(received[i]);
      if (!status.empty()) return status;
    }
  }
  return StartsStr(marker, L"exit ") ? marker.substr(5) : String();
}

// The marker that ended the wait is not read twice.
bool ScriptCompleted(TScriptWaitEnd end, const String& finalFile, const String& outputFile) {
  switch (end) {
    case TScriptWaitEnd::MarkerWritten: return FileExistsLong(outputFile, /*followLink=*/true);
    case TScriptWaitEnd::ShellEnded: return ScriptEnded(finalFile, outputFile) && MarkerWritten(finalFile);
    case TScriptWaitEnd::GivenUp: break;
  }
  return false;
}

// The report carries the output, so the folder goes once it is read: a
// process's first scripts run in the host's temporary folder, where no
// clean-up of the program's looks.
[[noreturn]] void RaiseUnfinished(const String& name, const String& script, const String& commandLine,
                                  const String& folder, const String& scriptFile, const String& outputFile,
                                  const String& finalFile, TScriptLifeline* lifeline, const String& exitStatus) {
  String extra = commandLine;
  if (!exitStatus.empty()) extra += L"\r\n EXIT STATUS: " + exitStatus;
  extra += L"\r\n SCRIPT FILE: " + scriptFile + L"\r\n SCRIPT: " + name + L"\r\n" + Rtl::Trim(script) +
           L"\r\n OUTPUT FILE: " + outputFile + L"\r\n OUTPUT: " + ReadIfExists(outputFile, nullptr);
  RemoveScriptFolder(folder, scriptFile, outputFile, finalFile, lifeline);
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
  MakeScriptFolder(folder);
  CheckFmt(StartsText(tempDir, L"Z:"), L"Internal Error: Temp Path is not on Z: drive (%s).", {tempDir});
  String scriptFile = folder + L"\\script.sh";
  const String outputFile = folder + L"\\output.txt";
  const String finalFile = folder + L"\\final.txt";

  scriptFile = WriteScriptFile(script, scriptFile, outputFile, finalFile);
  // Without a connection only the supervisor's marker tells an early end,
  // so every script is supervised then, short ones too.
  const std::unique_ptr<TScriptLifeline> lifeline = TScriptLifeline::TryMake();
  const String commandLine = (gShellTesting || gShortScripts) && lifeline
                                 ? UnsupervisedCommandLine(scriptFile)
                                 : SupervisedCommandLine(scriptFile, outputFile, finalFile, !lifeline);
  DeleteFileIfExists(outputFile);
  DeleteFileIfExists(finalFile);

  StartScriptShell(commandLine, lifeline.get());
  // A cancel passes on and leaves the folder to the clean-up of temporary
  // folders: the supervising shell may still write its marker there.
  const TScriptWaitEnd end = WaitForScript(start, lifeline.get(), name, progressText, folder, finalFile, outputFile);

  if (!ScriptCompleted(end, finalFile, outputFile))
    RaiseUnfinished(name, script, commandLine, folder, scriptFile, outputFile, finalFile, lifeline.get(),
                    end == TScriptWaitEnd::GivenUp ? String() : EarlyExitStatus(lifeline.get(), finalFile));
  ForceFileExists(finalFile, TForceMessageType::fmInternal);
  ForceFileExists(outputFile, TForceMessageType::fmInternal);
  output.clear();
  ReadTextFile(outputFile, Rtl::TEncoding::UTF8(), output);

  RemoveScriptFolder(folder, scriptFile, outputFile, finalFile, lifeline.get());
}

TScopedShortScripts::TScopedShortScripts() noexcept : TScopedOverride(gShortScripts, true) {}

TScopedScriptDeadlineForTesting::TScopedScriptDeadlineForTesting(unsigned long ms) noexcept
    : TScopedOverride(gAbandonAfterMs, ms) {}

TScopedScriptDeadline::TScopedScriptDeadline(unsigned long ms) noexcept : TScopedOverride(gCallerDeadlineMs, ms) {}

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
