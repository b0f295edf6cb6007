// The class library's directory search: a search record that a search fills
// entry by entry, skipping the special entries (hidden, system, folders) that
// the caller's attribute set does not name.
#pragma once

#include <cstdint>

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

inline constexpr DWORD faReadOnly = FILE_ATTRIBUTE_READONLY;
inline constexpr DWORD faHidden = FILE_ATTRIBUTE_HIDDEN;
inline constexpr DWORD faSysFile = FILE_ATTRIBUTE_SYSTEM;
inline constexpr DWORD faVolumeID = 0x00000008;
inline constexpr DWORD faDirectory = FILE_ATTRIBUTE_DIRECTORY;
inline constexpr DWORD faArchive = FILE_ATTRIBUTE_ARCHIVE;
inline constexpr DWORD faNormal = FILE_ATTRIBUTE_NORMAL;
inline constexpr DWORD faTemporary = FILE_ATTRIBUTE_TEMPORARY;
inline constexpr DWORD faSymLink = FILE_ATTRIBUTE_REPARSE_POINT;
inline constexpr DWORD faAnyFile = 0x000001FF;
// The entries that a search leaves out unless its attribute set names them.
inline constexpr DWORD faSpecial = faHidden | faSysFile | faDirectory;

struct TSearchRec {
  // Last write time, local, as a DOS date (high word) and time (low word).
  std::int32_t Time = 0;
  std::int64_t Size = 0;
  DWORD Attr = 0;
  String Name;
  DWORD ExcludeAttr = 0;
  UniqueFindHandle FindHandle;
  WIN32_FIND_DATAW FindData{};
};

// Starts a search of path (a folder and a mask) for entries that have none of
// the special attributes missing from attr. Answers 0 with the record filled,
// or the system's error code with the search closed (18, no more files, when
// every entry was left out).
DWORD FindFirst(const String& path, DWORD attr, TSearchRec& rec);
// The next matching entry: 0 with the record filled, or the system's error code.
DWORD FindNext(TSearchRec& rec);
// Closes the search; nothing when none is open.
void FindClose(TSearchRec& rec) noexcept;

// Reads on from rec.FindData (already holding an entry) until an entry has
// none of rec.ExcludeAttr, and fills the record from it: 0, or the system's
// error code. For searches started in other ways than FindFirst.
DWORD FindMatchingFile(TSearchRec& rec);

}  // namespace Rtl
