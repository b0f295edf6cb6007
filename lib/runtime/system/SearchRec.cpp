/*
 * Runs a directory search on a system find handle. FindFirst sets the exclusion mask and opens the
 * handle, and FindNext moves it on. Both leave the raw entry to FindMatchingFile, which skips
 * excluded entries and fills the record.
 */
#include "SearchRec.h"

namespace Rtl {

namespace {

std::int32_t LocalDosDateTime(const FILETIME& utc) noexcept {
  FILETIME local;
  WORD date = 0;
  WORD time = 0;
  // A time that cannot be converted is reported as 0.
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToDosDateTime(&local, &date, &time)) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(date) << 16) | time);
}

}  // namespace

DWORD FindMatchingFile(TSearchRec& rec) {
  while (rec.FindData.dwFileAttributes & rec.ExcludeAttr) {
    if (!::FindNextFileW(rec.FindHandle.get(), &rec.FindData)) return ::GetLastError();
  }
  const WIN32_FIND_DATAW& data = rec.FindData;
  rec.Time = LocalDosDateTime(data.ftLastWriteTime);
  rec.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  rec.Attr = data.dwFileAttributes;
  rec.Name = data.cFileName;
  return 0;
}

DWORD FindFirst(const String& path, DWORD attr, TSearchRec& rec) {
  // Special bits the caller did not name: with attr faHidden, system entries and folders are left
  // out.
  rec.ExcludeAttr = ~attr & faSpecial;
  rec.FindHandle.reset(::FindFirstFileW(path.c_str(), &rec.FindData));
  if (!rec.FindHandle) return ::GetLastError();
  const DWORD result = FindMatchingFile(rec);
  if (result != 0) FindClose(rec);
  return result;
}

DWORD FindNext(TSearchRec& rec) {
  if (!::FindNextFileW(rec.FindHandle.get(), &rec.FindData)) return ::GetLastError();
  return FindMatchingFile(rec);
}

void FindClose(TSearchRec& rec) noexcept { rec.FindHandle.reset(); }

}  // namespace Rtl
