// The program's own folders: the local application-data folder (root of the
// temporary folder and the event logs), the user's documents folder, and the
// program's executable and name.
//
// Under Wine, off Chrome OS, the data folder is the host user's
// ~/Library/Application Support as a DOS path on drive Z, so that host
// scripts can reach what lies there; elsewhere it is the shell's local
// application-data folder.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The local application-data folder, created. The first answer is kept for
// the run. A call made while the first one is still working it out (an event
// log written from inside it) gets GetWindowsLocalAppDataDir, not kept. A
// failure passes on and leaves nothing kept.
String GetLocalAppDataDir();

// True once GetLocalAppDataDir has an answer kept for the run.
bool LocalAppDataDirKnown() noexcept;

// The data folder GetLocalAppDataDir gives, or will give once asked, made
// or not: what a guard must protect before anything asked for it.
String LocalAppDataDirToBe();

// The program's own folder in the data folder to be: <data>\Ornivox\<program>.
String ProgramDataDirToBe();

// Keeps folder as the answer of GetLocalAppDataDir, as its first call would:
// for a process that must not ask the host (a test's own folder).
void SetLocalAppDataDir(const String& folder);

// The shell's local application-data folder; without one, USERPROFILE (or,
// when that is no folder, the documents folder) followed by "\AppData\Local".
String GetWindowsLocalAppDataDir();

// Under Wine only (assertion otherwise): the DOS form of the host user's
// ~/Library/Application Support.
String GetNativeAppSupportDir();

// The user's documents folder: on a Mac host its ~/Documents when that
// exists, else the shell's documents folder when that exists, else
// C:\My Documents, created.
String GetDocumentsDir();

// The full path of the program's executable (the main module).
String GetExeFileName();

// The program's file name without folder and extension: names its folders
// and its event source.
String GetProgramName();

// Releases the kept answers; the utility unit's shutdown calls it.
void ForgetDataFolders() noexcept;

}  // namespace Orn
