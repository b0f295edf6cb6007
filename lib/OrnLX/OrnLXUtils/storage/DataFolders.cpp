/*
 * Works out where the program keeps its data and documents, choosing between the host user's
 * folders and the Windows ones. GetLocalAppDataDir keeps its first answer in gLocalAppData, which
 * the other data-folder functions read, set or reset. That state has no lock. While the first
 * lookup runs, a flag in it sends nested calls to the Windows folder, so that they do not start
 * the same lookup again.
 */
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"

#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/host/MacVersion.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"

#include <shlobj.h>

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";

// Not locked: the in-progress flag only stops re-entry on the same thread.
struct TLocalAppData {
  // Folder has a meaning only while this is true.
  bool Known = false;
  String Folder;
  bool InProgress = false;
};

TLocalAppData gLocalAppData;

// Holds the flag for one scope. The destructor clears it on an exception too, so a lookup that
// threw can be tried again.
class TInProgress {
 public:
  TInProgress() noexcept { gLocalAppData.InProgress = true; }
  TInProgress(const TInProgress&) = delete;
  TInProgress& operator=(const TInProgress&) = delete;
  ~TInProgress() { gLocalAppData.InProgress = false; }
};

// Follows links, so a documents folder that is a link to a folder elsewhere counts as existing.
bool ExistingFolder(const String& path) { return DirectoryExistsLong(path, /*followLink=*/true); }

}  // namespace

String GetLocalAppDataDir() {
  if (gLocalAppData.Known) return gLocalAppData.Folder;
  String folder;
  // Reached when the lookup below writes an event log, whose GetEventLogDir asks for this folder
  // again. The result is not stored, so the outer call still decides the kept answer.
  if (gLocalAppData.InProgress) {
    folder = GetWindowsLocalAppDataDir();
  } else {
    TInProgress inProgress;
    folder = IsWine() && !IsChromeOS() ? GetNativeAppSupportDir() : GetWindowsLocalAppDataDir();
    gLocalAppData.Folder = folder;
    gLocalAppData.Known = true;
  }
  ForceFolder(folder);
  return folder;
}

bool LocalAppDataDirKnown() noexcept { return gLocalAppData.Known; }

// Leaves gLocalAppData untouched and does not create the data folder. Until an answer is kept,
// each call repeats the lookup.
String LocalAppDataDirToBe() {
  if (gLocalAppData.Known) return gLocalAppData.Folder;
  return IsWine() && !IsChromeOS() ? GetNativeAppSupportDir() : GetWindowsLocalAppDataDir();
}

// With the data folder C:\Data and the program tool.exe this gives C:\Data\Ornivox\tool.
String ProgramDataDirToBe() {
  return IncludeTrailingBackslash(LocalAppDataDirToBe()) + L"Ornivox\\" + GetProgramName();
}

// The folder is not created here, nor later by GetLocalAppDataDir, which returns a kept answer at
// once.
void SetLocalAppDataDir(const String& folder) {
  gLocalAppData.Folder = folder;
  gLocalAppData.Known = true;
}

String GetWindowsLocalAppDataDir() {
  const String shellFolder = GetSpecialFolderPath(CSIDL_LOCAL_APPDATA);
  if (!shellFolder.empty()) return shellFolder;
  String profile = Rtl::EnvironmentVariable(L"USERPROFILE");
  if (!ExistingFolder(profile)) profile = GetDocumentsDir();
  return IncludeTrailingBackslash(profile) + L"AppData\\Local";
}

String GetNativeAppSupportDir() {
  RTL_ASSERT(IsWine(), kUnit);
  return Wine_ConvertNativePathToDos(Wine_GetNativeHomeDir() + L"/Library/Application Support");
}

// An empty folder means "not found yet": each step clears a candidate that does not exist, so the
// next one gets its turn.
String GetDocumentsDir() {
  String folder;
  if (IsMac()) {
    folder = Wine_ConvertNativePathToDos(Wine_GetNativeHomeDir() + L"/Documents");
    if (!ExistingFolder(folder)) folder.clear();
  }
  if (folder.empty()) {
    folder = GetSpecialFolderPath(CSIDL_PERSONAL);
    if (!ExistingFolder(folder)) folder.clear();
  }
  if (folder.empty()) {
    folder = L"C:\\My Documents";
    ForceFolder(folder);
  }
  return folder;
}

String GetExeFileName() { return Rtl::ModuleFileName(); }

String GetProgramName() { return ExtractFileNameNoExt(GetExeFileName()); }

// Also drops a folder set through SetLocalAppDataDir; the next GetLocalAppDataDir looks it up
// afresh.
void ForgetDataFolders() noexcept { gLocalAppData = TLocalAppData(); }

}  // namespace Orn
