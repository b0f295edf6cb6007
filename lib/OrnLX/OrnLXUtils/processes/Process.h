// Starting other programs: one launch routine with a fixed set of options
// (command line, working folder, show-window mode, creation flags, another
// user account, an environment of its own, text for standard input) and the
// three entry points built on it.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

class TOrnStringList;

// A zeroed start-up record with its size, STARTF_USESHOWWINDOW and the mode.
STARTUPINFOW InitStartupInfo(WORD showWindow) noexcept;

// Makes the record hand readHandle to the new process as its standard input.
// Standard output and error that are still 0 become the caller's own.
void AttachStdInput(STARTUPINFOW& startupInfo, HANDLE readHandle) noexcept;

// "CORP\alice" gives domain CORP and user alice; without a backslash the
// domain is empty and the user is the whole text.
void SplitDomainUser(const String& userAccount, String& domain, String& user);

// Takes over the record that CreateProcessW (or CreateProcessWithLogonW)
// filled. Wine starts a native host program (such as /bin/sh) without a
// process handle and leaves the rest of the record undefined, its thread
// "handle" possibly the value of a handle that belongs to something else:
// such a record comes back empty (no handles, ids 0) and nothing is closed.
Rtl::UniqueProcessInfo AdoptStartedProcess(const PROCESS_INFORMATION& info) noexcept;

// Starts a process from a prepared start-up record. An empty working folder
// inherits the caller's; a null environment inherits the caller's; an empty
// user runs as the caller. A non-empty stdInputText is in the new process's
// standard input, as UTF-16LE without a byte-order mark, before it starts.
// A native host program that Wine starts (such as /bin/sh) comes back as an
// empty record: no handles, ids 0.
// Raises EOSError for a failed pipe, write or start; a plain Exception for a
// short write and for standard input combined with another user account.
Rtl::UniqueProcessInfo LaunchProcess(STARTUPINFOW& startupInfo, const String& commandLine,
                                     const String& workingFolder, DWORD creationFlags, const String& userAccount,
                                     const String& password, const TOrnStringList* environment,
                                     const String& stdInputText);

// InitStartupInfo with the mode, then LaunchProcess. Failures as LaunchProcess.
Rtl::UniqueProcessInfo StartProcess(const String& commandLine, const String& workingFolder, WORD showWindow,
                                    DWORD creationFlags, const String& userAccount, const String& password,
                                    const TOrnStringList* environment, const String& stdInputText);

// Starts the process and returns at once, without waiting. The result keeps
// the ids only: both handles are closed, and their fields are 0.
// Failures as LaunchProcess.
PROCESS_INFORMATION RunProcess(const String& commandLine, const String& workingFolder, WORD showWindow,
                               DWORD creationFlags, const String& userAccount, const String& password,
                               const TOrnStringList* environment, const String& stdInputText);

// Starts the process and waits for its end; answers its exit code. A host
// shell started through Wine ("/bin/bash ..." or "/bin/sh ...") comes back
// without a handle: it answers 0 at once. A failed wait or exit-code query
// raises EOSError; other failures as LaunchProcess.
int RunProcessWait(const String& commandLine, const String& workingFolder, WORD showWindow, DWORD creationFlags,
                   const String& userAccount, const String& password, const TOrnStringList* environment,
                   const String& stdInputText);

// As RunProcessWait; a non-zero exit code raises EExtraInfoException
// "Process "<command line>" failed with exit code (<code>)" with the command
// line as its ExtraInfo.
void RunProcessAndCheck(const String& commandLine, const String& workingFolder, WORD showWindow, DWORD creationFlags,
                        const String& userAccount, const String& password, const TOrnStringList* environment,
                        const String& stdInputText);

}  // namespace Orn
