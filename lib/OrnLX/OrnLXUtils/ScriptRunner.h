// Host shell scripts run through Wine: the script goes into a folder of its
// own on drive Z, the host shell runs it, and since Wine gives back no
// process handle for a host program, the script announces its end with a
// marker file that the runner waits for. Also the environment helpers that
// make Wine find the host shell (PATHEXT).
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// Runs the script text (lines split at CR LF, CR or LF) on the host shell and
// gives what it wrote to standard output and error, read as UTF-8. The first
// script of a process is preceded by the shell test ("echo abc"): a host
// without a working shell, or Chrome OS, gets a message box captioned
// "Ornivox Error" and the process ends at once with exit code 0. After
// 275 ms a cancellable progress indicator (progressText, or
// "Running script "<name>"..." when that is empty) may cancel the wait:
// whatever its CheckCancel raises passes on, and the script's folder is
// left to the clean-up of temporary folders (the script may run on). A script that ends before its
// last line (exit, a syntax error, a signal) raises EExtraInfoException
// "Internal Error: The script "<name>" failed to complete within a timely
// manner." with the command line, script, exit status and output as ExtraInfo.
// Outside Wine raises "Internal Error: Can only run script under Wine.";
// later scripts on Chrome OS "Internal Error: cannot run script "<name>" on
// Chrome OS."; a temporary folder off drive Z "Internal Error: Temp Path is
// not on Z: drive (<folder>)."; the process runner's errors pass on. The
// script's folder is removed on success only.
void Wine_RunScript(const String& name, const String& script, const String& progressText, String& output);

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
