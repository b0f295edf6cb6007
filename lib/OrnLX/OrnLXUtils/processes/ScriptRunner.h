// Host shell scripts run through Wine: the script goes into a folder of its
// own on drive Z, the host shell runs it, and since Wine gives back no
// process handle for a host program, the script announces its end with a
// marker file that the runner waits for. Also the environment helpers that
// make Wine find the host shell (PATHEXT).
#pragma once

#include "runtime/Types.h"
#include "runtime/system/ScopedOverride.h"

namespace Orn {

using Rtl::String;

// Runs the script text (lines split at CR LF, CR or LF) on the host shell and
// gives what it wrote to standard output and error, read as UTF-8. The first
// script of a process is preceded by the shell test ("echo abc"): a host
// without a working shell, or Chrome OS, gets a message box captioned
// "Ornivox Error" and the process ends at once with exit code 0. The host
// shell that Wine starts runs the script as its child and holds one end of
// a loopback connection (TScriptLifeline), so that the script's end is seen
// however it came. After 275 ms a cancellable progress indicator
// (progressText, or "Running script "<name>"..." when that is empty) may
// cancel the wait: whatever its CheckCancel raises passes on, the script is
// ended (kill) where it told its process id, and its folder is left to the clean-up
// of temporary folders. Where no display can show that cancel
// (CancellableDisplayInstalled), a script still running after five minutes
// is ended and given up; under a TScopedScriptDeadline, one still running
// at that deadline. A script that ends before its last line (exit,
// exec, a syntax error, a signal, the shell killed, its folder gone) and a
// script given up raise EExtraInfoException "Internal Error: The script
// "<name>" failed to complete within a timely manner." with the command
// line, the exit status where known, the script and its output as ExtraInfo.
// Outside Wine raises "Internal Error: Can only run script under Wine.";
// later scripts on Chrome OS "Internal Error: cannot run script "<name>" on
// Chrome OS."; a temporary folder off drive Z "Internal Error: Temp Path is
// not on Z: drive (<folder>)."; the process runner's errors pass on. The
// script's folder is removed once its output is read, and left to the
// clean-up after a cancel, where the script may still write there. Where no
// loopback connection can be made, every script runs supervised.
void Wine_RunScript(const String& name, const String& script, const String& progressText, String& output);

// The script file of Wine_RunScript: the shebang line of the shell, the
// redirection of standard output to outputFile and of standard error to it,
// the script's lines, and the line that writes "abc" to finalFile (the
// script's own end; what the script cannot tell itself, the supervising
// shell does); UTF-8 without a byte-order mark, LF line breaks. When
// scriptFile cannot be created, a new temporary .sh file takes its place,
// in UTF-8 as well. Gives the path written; other errors pass on.
String WriteScriptFile(const String& script, const String& scriptFile, const String& outputFile,
                       const String& finalFile);

// While one lives, the scripts run are the program's own short questions:
// builtins and host commands that end, nothing that outlives the script. No
// supervising shell watches them; the script's own shell keeps the
// connection, one host process start less. An early end of such a script is
// seen all the same, but its report names no exit status.
class TScopedShortScripts : public Rtl::TScopedOverride<bool> {
 public:
  TScopedShortScripts() noexcept;
};

// While one lives, scripts are given up after ms whether or not a display
// could cancel them: for the host's quick questions (the shell test,
// sw_vers, the home, readlink, pwd -P), which it answers at once or never.
class TScopedScriptDeadline : public Rtl::TScopedOverride<unsigned long> {
 public:
  explicit TScopedScriptDeadline(unsigned long ms) noexcept;
};

// The deadline of the host's quick questions.
constexpr unsigned long kQuickAnswerMs = 10 * 1000;

// For tests: while one lives, a script is given up after ms where no display
// can cancel it, instead of after minutes.
class TScopedScriptDeadlineForTesting : public Rtl::TScopedOverride<unsigned long> {
 public:
  explicit TScopedScriptDeadlineForTesting(unsigned long ms) noexcept;
};

// Sets the variable in this process; with persist also under
// HKCU\Environment (registry errors pass on); with broadcast, in the program
// itself, tells every top-level window (WM_WININICHANGE "Environment").
// A failure to set it raises EOSError.
void SetEnvVar(const String& name, const String& value, bool persist, bool broadcast);

// Once per process: when PATHEXT has no "." entry, appends ";." in the
// process and under HKCU\Environment, so that Wine starts a host program
// named without an extension.
void EnsurePathExtDot();

}  // namespace Orn
