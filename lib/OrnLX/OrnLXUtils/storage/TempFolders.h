// The program's temporary folder, a folder of its own for each process, and
// unique temporary file names in it.
//
// Under Wine, off Chrome OS, the temporary folder lies in the data folder
// (...\Ornivox\<program>\Temp\), so that host scripts reach it on drive Z;
// while the data folder is still being found it is the host's temporary
// folder (Z:\tmp\). Elsewhere it is the system's temporary folder.
#pragma once

#include "runtime/Types.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// The program's temporary folder, ending in a backslash; created, except the
// system's own.
String GetTempDir();

// The system's temporary folder, ending in a backslash.
String GetSystemTempDir();

// The per-process folder, ending in a backslash, created: the temporary
// folder, "<program>_tmp\" and the process id; under Wine, when the temporary
// folder is the program's own, "tmp_" and the process id. After a failed
// search for a unique name it is one level deeper, in a folder of eight
// hexadecimal digits. The base is fixed on first use.
String GetProcessTempDir();

// Looks for a name folder + prefix + "-" + eight hexadecimal digits + ext
// under which no file exists, making the folder first. Gives up (false) after
// more than 1000 tries once timeoutMs have passed, or more than 500 tries
// once three times that have passed. Gives the last name tried and the tries.
bool TryMakeUniqueFileName(const String& ext, const String& folder, const String& prefix, DWORD timeoutMs,
                           String& name, int& tries);

// For tests: while one lives, TryMakeUniqueFileName takes the milliseconds
// passed after a number of tries from elapsed instead of the clock.
class TScopedUniqueNameTimeForTesting : public Rtl::TScopedOverride<DWORD (*)(int tries)> {
 public:
  using TElapsed = DWORD (*)(int tries);
  explicit TScopedUniqueNameTimeForTesting(TElapsed elapsed) noexcept;
};

// A name "tmp-XXXXXXXX" + ext in the per-process folder under which no file
// exists. When none is found within 2500 ms, looks once more in a new
// sub-folder (kept for the run); when that fails too, raises EOrnInternalError
// "Internal Error: A unique file name could not be found within %d seconds
// and %d tries." (the whole seconds of both searches, the tries of the second).
String GetUniqueTempFileName(const String& ext);

// As GetUniqueTempFileName; the name is recorded, and the file deleted when
// the utility unit shuts down.
String MakeTempFileName(const String& ext);

// Records a folder to be removed with its contents when the unit shuts down,
// under its normalised full path (NormalisedEntryPath): a relative path is
// taken from the working folder of the moment.
void RegisterTempFolder(const String& folder);

// Whether the temporary folder is the program's own folder in the data
// folder, the only one whose old contents the shutdown sweeps away.
bool TempDirIsProgramsOwn();

// The base of the per-process folders; empty before GetProcessTempDir's first use.
String ProcessTempBase();

namespace OrnLXUtils {

// Clears the per-process temporary base and its sub-folder name; the utility
// unit's shutdown calls it.
void ForgetProcessTempBase() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
