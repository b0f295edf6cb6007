// Long-path file primitives: every existence test and elementary file
// operation takes the caller's path, turns it into its long form with
// LongFileName (so that paths beyond the classic length limit still reach the
// file functions) and performs one operation on that form.
//
// None of these raise on a missing, locked or unreadable entry: each answers
// by its result, and the thread's last error is left as the last Windows call
// set it. DirectoryExistsLong only extends the message of an exception that
// passes through it.
#pragma once

#include <cstdint>

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// Attribute bits the decisions consult.
inline constexpr DWORD faDirectory = FILE_ATTRIBUTE_DIRECTORY;
inline constexpr DWORD faSymLink = FILE_ATTRIBUTE_REPARSE_POINT;

// Paths of this length or shorter are left as they are.
inline constexpr std::size_t cLongFileNameThreshold = 248;

// The long form of a path: a drive path longer than 248 characters becomes
// its normal full path (backslashes, no "." or "..") with "\\?\" in front, a
// network path its normal full path with "\\?\UNC\" in place of the two
// leading backslashes; anything else stays. With resolveLink, a reparse point is
// replaced by its final path (Windows 6.0 and later) when that can be read;
// otherwise the prefixed path stands. Never fails.
String LongFileName(const String& path, bool resolveLink);

// The final path of an existing entry, every link on the way resolved (host
// links under Wine included, which show no reparse point), in the
// extended-length form the system gives ("\\?\C:\..."). The entry is opened
// asking no access and sharing everything, so a file another process holds
// has one too. Empty when it cannot be obtained: a missing entry, a dangling
// link, Windows before 6.0.
String FinalPathNameLong(const String& path);

// True for an existing entry that is not a folder. A reparse point counts as
// existing when followLink is false; with followLink its target must open (or
// be locked by another process). An entry whose attributes cannot be read for
// a reason other than "not found" / "invalid name" exists when a directory
// listing shows it as a file.
bool FileExistsLong(const String& path, bool followLink);

// True for an existing folder. An empty path answers false and leaves the
// last error alone; an unreachable server or share and a drive that is not
// ready answer false. An exception passing through gets CR LF, two spaces and
// the caller's path appended to its message.
bool DirectoryExistsLong(const String& path, bool followLink);

// Repeats FileExistsLong's decision and replaces report with a line-by-line
// account of it (for the extra information of an error about the same path).
void FileExistsDiagnostics(const String& path, bool followLink, String& report);

// Whether a directory listing shows longPath (already in long form) as a
// non-folder: how a locked or exclusively held file is still seen. The second
// form appends its account to report.
bool ExistsLockedOrShared(const String& longPath);
bool ExistsLockedOrShared(const String& longPath, String& report);

// The full path of the long form; empty when the system cannot expand it.
String ExpandFileNameLong(const String& path);

// Attributes of the entry; INVALID_FILE_ATTRIBUTES (see GetLastError) on failure.
DWORD FileGetAttrLong(const String& path, bool resolveLink);
// 0 on success, else the Windows error code.
DWORD FileSetAttrLong(const String& path, DWORD attributes, bool resolveLink);

// Deletes a file, or a reparse point that stands for a folder. On failure
// answers false with the failed delete's error as the last error.
bool DeleteFileLong(const String& path);
// Removes an empty folder; false on failure (see GetLastError).
bool RemoveDirLong(const String& path);

// Open mode: bits 0-1 access (0 read, 1 write, 2 both; 3 is invalid), bits 4-7
// sharing (0x00 and 0x10 nothing, 0x20 reading, 0x30 writing, 0x40 both;
// above 0x40 is invalid). Opens an existing file; an invalid handle on failure
// (see GetLastError; ERROR_INVALID_PARAMETER for an invalid mode).
Rtl::UniqueHandle FileOpenLong(const String& path, std::uint16_t mode);

// Create mode: bits 4-7 sharing as for the open mode; bit 2 (value 4) makes
// the create fail when the file exists, otherwise an existing file is
// truncated. Opens for reading and writing; `rights` has no effect on Windows.
// An invalid handle on failure (see GetLastError).
Rtl::UniqueHandle FileCreateLong(const String& path, std::uint16_t mode, std::uint32_t rights = 0);

// What the attribute-data query tells about an entry.
struct TDateTimeInfoRec {
  DWORD Attributes = 0;
  FILETIME CreationTime{};
  FILETIME LastAccessTime{};
  FILETIME LastWriteTime{};
  std::uint64_t Size = 0;
};

// Fills info and answers true; false when the data cannot be read or the
// entry read is still a reparse point (a link that was not resolved).
bool FileGetDateTimeInfoLong(const String& path, TDateTimeInfoRec& info, bool resolveLink);

}  // namespace Orn
