/*
 * Answers existence questions and carries out elementary file operations on paths that may exceed
 * the classic length limit. A caller's path is first turned into its long form by LongFileName,
 * and that form goes to a Windows call or to a decision helper. FileExistsLong and
 * FileExistsDiagnostics share one decision routine, which writes an account only when given a
 * report. The thread's last error steers several branches, so an extra Windows call placed between
 * a call and its check can change an answer.
 */
#include "core/OrnSysUtils/LongPath.h"

#include <utility>

#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/Format.h"
#include "runtime/win32/Win32Text.h"

namespace Orn {

namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";
constexpr wchar_t kNetworkPrefix[] = L"\\\\";
constexpr wchar_t kExtendedNetworkPrefix[] = L"\\\\?\\UNC\\";
constexpr wchar_t kLineEnd[] = L"\r\n";

bool StartsWith(const String& text, const wchar_t* prefix) noexcept { return text.rfind(prefix, 0) == 0; }

// These errors settle that the entry is absent. After any other one, such as access denied, the
// callers go on to treat the entry as possibly there.
bool IsNotFoundError(DWORD error) noexcept {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// Wine answers every network path it cannot reach with ERROR_BAD_DEV_TYPE
// rather than ERROR_BAD_NETPATH; either way the folder is not there.
bool IsUnreachableError(DWORD error) noexcept {
  return error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME || error == ERROR_NOT_READY ||
         error == ERROR_BAD_DEV_TYPE;
}

const wchar_t* BoolText(bool value) noexcept { return value ? L"True" : L"False"; }

String Hex8(DWORD value) { return Rtl::IntToHex(value, 8); }

// The system takes an extended-length path literally: slashes, "." and ".."
// would be parts of names. So the path is made the normal full path first.
String PrefixedFileName(const String& path) {
  if (path.size() <= cLongFileNameThreshold) return path;
  // This test must come before the network one, since the extended prefix begins with two
  // backslashes as well and would be prefixed twice.
  if (StartsWith(path, kExtendedPrefix)) return path;
  if (path.size() >= 2 && path[1] == L':') return kExtendedPrefix + Rtl::ExpandFileName(path);
  // substr(2) drops the two leading backslashes, so a long \\server\share\a becomes
  // \\?\UNC\server\share\a.
  if (StartsWith(path, kNetworkPrefix)) return kExtendedNetworkPrefix + Rtl::ExpandFileName(path).substr(2);
  return path;
}

// The system's final path for an entry; empty when it cannot be obtained.
String FinalPathName(const String& path) {
  // No access asked: held files open too, whatever their sharing.
  Rtl::UniqueHandle entry(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  String finalPath;
  if (!entry || !Rtl::TryFinalPathName(entry.get(), finalPath)) return {};
  return finalPath;
}

Rtl::UniqueHandle OpenForReading(const String& longPath, DWORD flags) {
  // Sharing only reading makes the open fail with ERROR_SHARING_VIOLATION while another handle has
  // the file open for writing. DecideFileExists takes that error as proof that a link's target
  // exists.
  return Rtl::UniqueHandle(
      ::CreateFileW(longPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Appends one report line when a report is being written.
void Note(String* report, const String& line) {
  if (report) *report += line + kLineEnd;
}

// The file-existence decision on a long form, optionally telling its steps.
// Each ending of the account is written without a line end.
bool DecideFileExists(const String& longPath, bool followLink, String* report) {
  const DWORD attributes = ::GetFileAttributesW(longPath.c_str());
  // Fetched before the report grows, as building text may replace the last error.
  const DWORD attributesError = ::GetLastError();
  if (report) *report += L"Flags_1 = " + Hex8(attributes) + kLineEnd;

  if (attributes == INVALID_FILE_ATTRIBUTES) {
    Note(report, L"LastError = " + Hex8(attributesError));
    // The listing is asked only when the error leaves room for an entry. Error 5 (access denied)
    // lets the listing decide; error 2 (file not found) gives false at once, and the report then
    // holds no listing lines.
    const bool result = !IsNotFoundError(attributesError) &&
                        (report ? ExistsLockedOrShared(longPath, *report) : ExistsLockedOrShared(longPath));
    if (report) *report += String(L"Final_Result = ") + BoolText(result);
    return result;
  }

  const auto answer = [report](bool result, const wchar_t* reason) {
    if (report) *report += String(L"Result = ") + BoolText(result) + L" (" + reason + L")";
    return result;
  };
  // The link test precedes the folder test because the attributes are the link's own. For 0x410
  // (reparse point and folder) the answer is true without followLink and false with it.
  if (attributes & faSymLink) {
    if (!followLink) return answer(true, L"faSymLink and Flags <> 0");
    if (attributes & faDirectory) return answer(false, L"faDirectory and Flags <> 0");
    if (OpenForReading(longPath, 0)) return answer(true, L"Handle <> INVALID_HANDLE_VALUE");
    if (::GetLastError() == ERROR_SHARING_VIOLATION) return answer(true, L"LastError = ERROR_SHARING_VIOLATION");
    return answer(false, L"LastError <> ERROR_SHARING_VIOLATION");
  }
  if (attributes & faDirectory) return answer(false, L"faDirectory and Flags <> 0");
  return answer(true, L"faDirectory and Flags = 0");
}

// The last error is cleared first because the closing check reads it even after calls that
// succeeded, and a leftover network error would turn a true answer into false.
bool DecideDirectoryExists(const String& path, bool followLink) {
  ::SetLastError(0);
  const String longPath = LongFileName(path, false);
  const DWORD attributes = ::GetFileAttributesW(longPath.c_str());
  bool result;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // This answer is provisional: error 5 (access denied) keeps it true, while error 53
    // (ERROR_BAD_NETPATH) passes here and is turned to false by the check at the end.
    result = !IsNotFoundError(error);
  } else if (!(attributes & faSymLink)) {
    result = (attributes & faDirectory) != 0;
  } else if (followLink) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The open follows the link,
    // so a dangling one fails here.
    result = OpenForReading(longPath, FILE_FLAG_BACKUP_SEMANTICS) && (attributes & faDirectory) != 0;
  } else if (attributes & faDirectory) {
    result = true;
  } else {
    result = !OpenForReading(longPath, FILE_FLAG_BACKUP_SEMANTICS);
  }
  // A server, share or drive that cannot be reached counts as absent.
  if (result && IsUnreachableError(::GetLastError())) result = false;
  return result;
}

bool ListingShowsFile(const String& longPath, String* report) {
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle listing(::FindFirstFileW(longPath.c_str(), &found));
  if (!listing) {
    Note(report, L"ExistsLockedOrShared :: Result = False");
    return false;
  }
  listing.reset();
  const bool result = (found.dwFileAttributes & faDirectory) == 0;
  Note(report, L"ExistsLockedOrShared :: LHandle <> INVALID_HANDLE_VALUE");
  Note(report, L"ExistsLockedOrShared :: FindData.dwFileAttributes = " + Hex8(found.dwFileAttributes));
  Note(report, String(L"ExistsLockedOrShared :: Result = ") + BoolText(result));
  return result;
}

}  // namespace

String LongFileName(const String& path, bool resolveLink) {
  String result = PrefixedFileName(path);
  if (!resolveLink || !CheckWindowsVersion(6, 0)) return result;
  const DWORD attributes = ::GetFileAttributesW(result.c_str());
  // Only a link in the last position is resolved: a plain file below a linked folder shows no
  // reparse point and keeps its path.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & faSymLink)) return result;
  String finalPath = FinalPathName(result);
  return finalPath.empty() ? result : finalPath;
}

String FinalPathNameLong(const String& path) {
  if (!CheckWindowsVersion(6, 0)) return {};
  return FinalPathName(LongFileName(path, false));
}

bool FileExistsLong(const String& path, bool followLink) {
  return DecideFileExists(LongFileName(path, false), followLink, nullptr);
}

bool DirectoryExistsLong(const String& path, bool followLink) {
  if (path.empty()) return false;
  try {
    return DecideDirectoryExists(path, followLink);
  } catch (Rtl::Exception& e) {
    // Caught by reference, so the rethrow passes on the same exception object, type included, with
    // the longer message.
    e.SetMessage(e.Message() + kLineEnd + L"  " + path);
    throw;
  }
}

// The decision is taken afresh, so it can differ from an earlier FileExistsLong answer if the
// entry has changed since. The text grows in a local string, which leaves report untouched when
// something throws midway.
void FileExistsDiagnostics(const String& path, bool followLink, String& report) {
  const String longPath = LongFileName(path, false);
  String account = L"FileName = [" + path + L"]" + kLineEnd;
  account += L"Long_FileName = [" + longPath + L"]" + kLineEnd;
  account += String(L"FollowLink = ") + BoolText(followLink) + kLineEnd;
  DecideFileExists(longPath, followLink, &account);
  report = std::move(account);
}

bool ExistsLockedOrShared(const String& longPath) { return ListingShowsFile(longPath, nullptr); }

bool ExistsLockedOrShared(const String& longPath, String& report) { return ListingShowsFile(longPath, &report); }

String ExpandFileNameLong(const String& path) {
  const String longPath = LongFileName(path, false);
  String fullPath;
  return Rtl::TryFullPathName(longPath, fullPath) ? fullPath : String();
}

DWORD FileGetAttrLong(const String& path, bool resolveLink) {
  return ::GetFileAttributesW(LongFileName(path, resolveLink).c_str());
}

DWORD FileSetAttrLong(const String& path, DWORD attributes, bool resolveLink) {
  if (::SetFileAttributesW(LongFileName(path, resolveLink).c_str(), attributes)) return 0;
  return ::GetLastError();
}

bool DeleteFileLong(const String& path) {
  const String longPath = LongFileName(path, false);
  if (::DeleteFileW(longPath.c_str())) return true;
  // Kept because the attribute query may overwrite it. It is put back when the entry is no folder
  // link, so the caller sees why the delete failed.
  const DWORD deleteError = ::GetLastError();
  // A link that stands for a folder is removed as a folder.
  const DWORD attributes = ::GetFileAttributesW(longPath.c_str());
  // Both bits are required: an ordinary folder lacks the reparse bit and is not removed here, so
  // the delete's failure stands.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & faSymLink) && (attributes & faDirectory))
    return ::RemoveDirectoryW(longPath.c_str()) != 0;
  ::SetLastError(deleteError);
  return false;
}

bool RemoveDirLong(const String& path) { return ::RemoveDirectoryW(LongFileName(path, false).c_str()) != 0; }

Rtl::UniqueHandle FileOpenLong(const String& path, std::uint16_t mode) {
  return Rtl::FileOpen(LongFileName(path, false), mode);
}

Rtl::UniqueHandle FileCreateLong(const String& path, std::uint16_t mode, std::uint32_t /*rights*/) {
  return Rtl::FileCreate(LongFileName(path, false), mode);
}

bool FileGetDateTimeInfoLong(const String& path, TDateTimeInfoRec& info, bool resolveLink) {
  const String longPath = LongFileName(path, resolveLink);
  ::SetLastError(0);
  WIN32_FILE_ATTRIBUTE_DATA data;
  // info is written only after both checks pass, so a false answer leaves the caller's values as
  // they were.
  if (!::GetFileAttributesExW(longPath.c_str(), GetFileExInfoStandard, &data)) return false;
  // Still a link: it was not resolved, and its own times are not the target's.
  if (data.dwFileAttributes & faSymLink) return false;
  info.Attributes = data.dwFileAttributes;
  info.CreationTime = data.ftCreationTime;
  info.LastAccessTime = data.ftLastAccessTime;
  info.LastWriteTime = data.ftLastWriteTime;
  // The cast comes before the shift because a 32-bit value cannot be shifted by 32. With high part
  // 1 and low part 5 the size is 4294967296 + 5 = 4294967301.
  info.Size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

}  // namespace Orn
