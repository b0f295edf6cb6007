/*
 * Wraps the system's folder search so that an empty result is an answer and other failures are
 * exceptions. FindFirstChecked picks the extended or the ordinary search and passes its result
 * through CheckFindFirstResult; FindNextChecked then continues on the same record, whichever
 * search filled it.
 */
#include "OrnLX/OrnLXUtils/files/FileSearch.h"

#include "OrnLX/OrnLXUtils/host/Host.h"
#include "core/OrnSysUtils/Helpers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"

namespace Orn {

namespace {

bool NothingToFind(DWORD result) noexcept {
  return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND || result == ERROR_NO_MORE_FILES;
}

[[noreturn]] void RaiseSearchError(DWORD result, const String& path) {
  Rtl::EOSError error = Rtl::MakeOSError(result);
  error.SetMessage(error.Message() + L"\r\n\r\nPath: " + path);
  throw error;
}

}  // namespace

DWORD FindFirstExtended(const String& longPath, DWORD attr, Rtl::TSearchRec& rec, bool limitToFolders) {
  // Keeps the special bits the caller did not ask for: an attr of faDirectory alone excludes
  // hidden and system entries, while 0x1EF excludes just folders.
  rec.ExcludeAttr = ~attr & Rtl::faSpecial;
  rec.FindHandle.reset(::FindFirstFileExW(longPath.c_str(), FindExInfoBasic, &rec.FindData,
                                          limitToFolders ? FindExSearchLimitToDirectories : FindExSearchNameMatch,
                                          nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!rec.FindHandle) return ::GetLastError();
  // The first entry found may be an excluded one, so this moves on to the first that fits; when
  // none does, the search is closed here.
  const DWORD result = Rtl::FindMatchingFile(rec);
  if (result != 0) Rtl::FindClose(rec);
  return result;
}

DWORD FindFirstChecked(const String& path, DWORD attr, Rtl::TSearchRec& rec, bool ignoreAccessDenied,
                       bool limitToFolders) {
  const String longPath = LongFileName(path, /*resolveLink=*/false);
  const DWORD result = IsWindows10OrLater && !IsWine() ? FindFirstExtended(longPath, attr, rec, limitToFolders)
                                                       : Rtl::FindFirst(longPath, attr, rec);
  // Hands over the caller's spelling, not the long form, for the error message.
  return CheckFindFirstResult(result, path, ignoreAccessDenied);
}

DWORD CheckFindFirstResult(DWORD result, const String& path, bool ignoreAccessDenied) {
  if (result == 0 || NothingToFind(result)) return result;
  if (result == ERROR_ACCESS_DENIED && ignoreAccessDenied) return result;
  RaiseSearchError(result, path);
}

// Access denied is not forgiven here, whatever FindFirstChecked was told.
DWORD FindNextChecked(Rtl::TSearchRec& rec) {
  const DWORD result = Rtl::FindNext(rec);
  if (result != 0 && result != ERROR_NO_MORE_FILES) Rtl::RaiseLastOSError(result);
  return result;
}

}  // namespace Orn
