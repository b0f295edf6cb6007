#include "OrnLX/OrnLXUtils/files/FileOps.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/files/HostFolderRemoval.h"
#include "OrnLX/OrnLXUtils/files/Links.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLibStrings.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Directories.h"
#include "runtime/system/Resources.h"
#include "runtime/system/SearchRec.h"
#include "runtime/text/BoolText.h"
#include "runtime/text/Format.h"

// After runtime/win32/WinApi.h (through the headers above).
#include <shellapi.h>

namespace Orn {

namespace {

constexpr wchar_t kTwoLineBreaks[] = L"\r\n\r\n";

struct TFileOpResult {
  int Code;
  const wchar_t* Text;
};

// The texts are the shell's own, cut where its documentation cut them.
constexpr TFileOpResult kFileOpResults[] = {
    {0x71, L"The source and destination files are the same file."},
    {0x72, L"Multiple file paths were specified in the source buffer, but only one destination file path."},
    {0x73,
     L"Rename operation was specified but the destination path is a different directory. Use the move "
     L"operation instead."},
    {0x74, L"The source is a root directory, which cannot be moved or renamed."},
    {0x75,
     L"The operation was canceled by the user, or silently canceled if the appropriate flags were supplied "
     L"to SHFileOperation."},
    {0x76, L"The destination is a subtree of the source."},
    {0x78, L"Security settings denied access to the source."},
    {0x79, L"The source or destination path e"},
    {0x7A, L"The operation involved multiple destination paths, which can fail in the case of a move operation."},
    {0x7C, L"The path in the source or destination or both was invalid."},
    {0x7D, L"The source and destination have the same parent folder."},
    {0x7E, L"The destination path is an e"},
    {0x80, L"The destination path is an e"},
    {0x81, L"The name of the file e"},
    {0x82, L"The destination is a read-only CD-ROM, possibly unformatted."},
    {0x83, L"The destination is a read-only DVD, possibly unformatted."},
    {0x84, L"The destination is a writable CD-ROM, possibly unformatted."},
    {0x85, L"The file involved in the operation is too large for the destination media or file system."},
    {0x86, L"The source is a read-only CD-ROM, possibly unformatted."},
    {0x87, L"The source is a read-only DVD, possibly unformatted."},
    {0x88, L"The source is a writable CD-ROM, possibly unformatted."},
    {0xB7, L"MAX_PATH was exceeded during the operation."},
    {0x402,
     L"An unknown error occurred. This is typically due to an invalid path in the source or destination. "
     L"This error does not occur on Windows Vista and later."},
    {0x10000, L"An unspecified error occurred on the destination."},
    {0x10074, L"Destination is a root directory and cannot be renamed."},
};

String ResourceFormat(UINT id, const String& path) { return Rtl::Format(Rtl::LoadResString(id), {path}); }

// Called inside a handler: raises a plain Exception with the message, the
// handled error riding along as its inner exception.
[[noreturn]] void RaiseReplacing(const String& message) {
  Rtl::Exception replacement(message);
  replacement.SetInnerException(std::current_exception());
  throw replacement;
}

// A source or target followed by the extra NUL that ends the shell's list.
String DoubleNulTerminated(const String& path) { return path + L'\0'; }

// Whether the shell can be given the tree: it builds every path in a MAX_PATH
// buffer, a folder's search pattern ("\*") included. Under Wine a path that
// does not fit comes out empty, and the shell then empties the working folder
// in place of that folder.
bool TreeFitsTheShell(const String& folder) {
  const String base = IncludeTrailingBackslash(folder);
  if (base.size() + 1 >= MAX_PATH) return false;
  Rtl::TSearchRec rec;
  DWORD result = Rtl::FindFirst(LongFileName(base + L"*", /*resolveLink=*/false), Rtl::faAnyFile, rec);
  if (result != 0) return result == ERROR_FILE_NOT_FOUND || result == ERROR_NO_MORE_FILES;
  for (; result == 0; result = Rtl::FindNext(rec)) {
    if (rec.Name == L"." || rec.Name == L"..") continue;
    const bool fits = (rec.Attr & FILE_ATTRIBUTE_DIRECTORY) ? TreeFitsTheShell(base + rec.Name)
                                                            : base.size() + rec.Name.size() < MAX_PATH;
    if (!fits) return false;
  }
  return result == ERROR_NO_MORE_FILES;
}

}  // namespace

void ForceFolder(const String& path) {
  bool created = false;
  try {
    created = Rtl::ForceDirectories(LongFileName(path, /*resolveLink=*/false));
  } catch (const Rtl::Exception& e) {
    RaiseReplacing(ResourceFormat(IDS_ORN_COULD_NOT_CREATE, path) + kTwoLineBreaks + e.Message());
  }
  if (!created) throw EOrnGeneralError(ResourceFormat(IDS_ORN_COULD_NOT_CREATE, path));
}

void DeleteFileIfExists(const String& path) {
  if (FileExistsLong(path, /*followLink=*/true)) DeleteFileForced(path);
}

void DeleteFileForced(const String& path) {
  if (DeleteFileLong(path)) return;
  RemoveReadOnlyAttribute(path);
  if (DeleteFileLong(path)) return;
  const DWORD error = ::GetLastError();
  try {
    Rtl::RaiseLastOSError(error);
  } catch (const Rtl::EOSError& e) {
    RaiseReplacing(ResourceFormat(IDS_ORN_COULD_NOT_DELETE, path) + kTwoLineBreaks + e.Message());
  }
}

void RemoveReadOnlyAttribute(const String& path) {
  if (!FileExistsLong(path, /*followLink=*/true) && !DirectoryExistsLong(path, /*followLink=*/true)) return;
  try {
    const DWORD attributes = FileGetAttrLong(path, /*resolveLink=*/true);
    if (attributes == INVALID_FILE_ATTRIBUTES) Rtl::RaiseLastOSError();
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      const DWORD error = FileSetAttrLong(path, attributes & ~FILE_ATTRIBUTE_READONLY, /*resolveLink=*/true);
      if (error != 0) Rtl::RaiseLastOSError(error);
    }
  } catch (const Rtl::Exception& e) {
    RaiseReplacing(ResourceFormat(IDS_ORN_COULD_NOT_REMOVE_READ_ONLY, path) + kTwoLineBreaks + e.Message());
  }
}

void RemoveFolderTree(const String& folder, bool allowUndo) {
  const WORD flags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | (allowUndo ? FOF_ALLOWUNDO : 0);
  try {
    // One spelling for the checks and the deletes alike.
    const String path = NormalisedEntryPath(folder);
    if (!DirectoryExistsLong(path, /*followLink=*/true)) return;
    // Whatever the shell or the host shell did to a link would reach its target.
    const TLinkAnswer link = LinkAnswerOf(path);
    if (link == TLinkAnswer::Link) return;
    const bool onHost = IsWine() && !IsChromeOS();
    // The Windows shell knows nothing of the host's home and the prefix.
    if (onHost) CheckHostRemovable(path);
    bool removed = false;
    try {
      // Links first: the walk for the paths' lengths then enters none.
      if (link == TLinkAnswer::NotALink && !TreeHoldsLink(path) && TreeFitsTheShell(path)) {
        ShellDeleteFolder(path, flags, String());
        removed = true;
      }
    } catch (const Rtl::Exception&) {
      // The host shell may still manage; its rm -rf never follows links.
    }
    // Also where the shell cannot be given the tree: the host can.
    if (!removed && onHost && DirectoryExistsLong(path, /*followLink=*/true)) RemoveNonEmptyDir(path);
  } catch (const Rtl::Exception&) {
    // Removing is a courtesy: what stays behind is tidied by a later run.
  }
}

void ShellDeleteFolder(const String& folder, WORD flags, const String& title) {
  const String source = DirectoryExistsLong(folder, /*followLink=*/true) ? ExcludeTrailingBackslash(folder) : folder;
  ShellFileOperation(::GetActiveWindow(), cFileOpDelete, source, String(), flags, title);
}

void ShellFileOperation(HWND owner, UINT func, const String& source, const String& target, WORD flags,
                        const String& title) {
  const String from = DoubleNulTerminated(source);
  const String to = DoubleNulTerminated(target);
  SHFILEOPSTRUCTW request{};
  request.hwnd = owner;
  request.wFunc = func;
  request.pFrom = from.c_str();
  request.pTo = to.c_str();
  request.fFlags = flags;
  request.fAnyOperationsAborted = FALSE;
  request.hNameMappings = nullptr;
  request.lpszProgressTitle = title.c_str();
  const int result = ::SHFileOperationW(&request);
  CheckFileOpResult(result, request.fAnyOperationsAborted != FALSE, flags, source, target);
}

void CheckFileOpResult(int result, bool anyOperationsAborted, WORD flags, const String& source,
                       const String& target) {
  if (result != 0 && anyOperationsAborted && !(flags & FOF_NOCONFIRMATION)) throw Rtl::EAbort(L"Operation aborted");
  if (result == 0 && !anyOperationsAborted) return;

  String message = result != 0 ? FileOpResultText(result) : String();
  if (message.empty())
    message = Rtl::LoadResString(anyOperationsAborted ? IDS_ORN_FILE_OPERATION_ABORTED : IDS_ORN_UNKNOWN_ERROR);
  if (!source.empty()) message += (target.empty() ? L"\r\n  File: " : L"\r\n  From: ") + source;
  if (!target.empty()) message += L"\r\n  To: " + target;
  const String extraInfo = L"FileOpResult = 0x" + Rtl::IntToHex(static_cast<std::uint32_t>(result), 8) +
                           L"\r\nFileOp.fAnyOperationsAborted = " + Rtl::BoolToStr(anyOperationsAborted, true);
  throw EExtraInfoException(message, extraInfo);
}

String FileOpResultText(int result) {
  for (const TFileOpResult& entry : kFileOpResults)
    if (entry.Code == result) return entry.Text;
  return String();
}

}  // namespace Orn
