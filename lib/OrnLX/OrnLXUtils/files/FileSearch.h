// Folder searches whose unexpected failures name the searched path. The walks
// of OrnLXUtilsFileEnumeration are their users.
#pragma once

#include "runtime/Types.h"
#include "runtime/system/SearchRec.h"

namespace Orn {

using Rtl::String;

// Starts a search of path (a folder and a mask) for the entries that have
// none of the special attributes (hidden, system, folder) missing from attr.
// On Windows 10 and later outside Wine the search asks for no short names and
// fetches in large blocks, and with limitToFolders asks the file system for
// folders only (a hint it may ignore). Answers 0 with the record filled, or
// 2, 3 or 18 when there is nothing to find, and 5 (access denied) when
// ignoreAccessDenied; any other failure raises EOSError with CR LF, CR LF,
// "Path: " and path appended to the system's message.
DWORD FindFirstChecked(const String& path, DWORD attr, Rtl::TSearchRec& rec, bool ignoreAccessDenied,
                       bool limitToFolders);

// The verdict of FindFirstChecked on a search's result: answers it when it is
// 0, 2, 3 or 18, or 5 with ignoreAccessDenied; raises for any other.
DWORD CheckFindFirstResult(DWORD result, const String& path, bool ignoreAccessDenied);

// The next entry: 0, or 18 at the end; any other failure raises EOSError.
DWORD FindNextChecked(Rtl::TSearchRec& rec);

// The search with no short names and large fetches, on a path already in its
// long form. Answers as Rtl::FindFirst.
DWORD FindFirstExtended(const String& longPath, DWORD attr, Rtl::TSearchRec& rec, bool limitToFolders);

}  // namespace Orn
