// File operations that fail loudly and say exactly what failed: folders made
// with their parents, files deleted past a read-only attribute, folder trees
// removed through the Windows shell (the host shell under Wine as a last
// resort), and the shell's file operation with its report.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// Operation code of the shell's file operation for a delete.
inline constexpr UINT cFileOpDelete = 3;

// Creates the folder and every missing parent; nothing when it exists. When
// the creation raises, raises a plain Exception "Could not create "<path>"",
// CR LF, CR LF and that error's message; when a level cannot be made (a file
// stands in the way, say), raises EOrnGeneralError "Could not create "<path>"".
void ForceFolder(const String& path);

// DeleteFileForced when the file exists (links followed).
void DeleteFileIfExists(const String& path);

// Deletes the file; when that fails, clears its read-only attribute (whose
// own error passes on) and tries once more. A second failure raises a plain
// Exception "Could not delete "<path>"", CR LF, CR LF and the system's message
// (the EOSError as its inner exception).
void DeleteFileForced(const String& path);

// Clears the read-only attribute of an existing file or folder (links
// followed); nothing when there is none. A failure raises a plain Exception
// "Could not remove read-only attribute from "<path>"", CR LF, CR LF and the
// system's message.
void RemoveReadOnlyAttribute(const String& path);

// Removes the folder (any spelling: normalised first, NormalisedEntryPath)
// with everything in it through the shell (silently, no confirmation, no
// error box; with allowUndo into the recycle bin). Under Wine, off Chrome OS,
// only what the host allows (CheckHostRemovable: not the home, the prefix,
// the program's data or temporary folder, nor a folder holding one), and when
// the shell fails or cannot be trusted with the tree and the folder is still
// there, the host shell removes it (RemoveNonEmptyDir). Never deletes what a
// link points at: a folder that is itself a link stays, and a tree that holds
// a link, or that Windows cannot tell apart from one, is never given to the
// Windows shell (under Wine it would follow the link). Nor is a tree with a
// path the shell cannot hold (MAX_PATH; Wine's shell would empty the working
// folder instead). Never raises an error of the exception family.
void RemoveFolderTree(const String& folder, bool allowUndo);

// One shell delete request for the folder (one trailing backslash removed
// when it is an existing folder), owned by the thread's active window.
// Raises as ShellFileOperation.
void ShellDeleteFolder(const String& folder, WORD flags, const String& title);

// One request of the shell's file operation (SHFileOperationW) with a single
// source and target. Raises as CheckFileOpResult.
void ShellFileOperation(HWND owner, UINT func, const String& source, const String& target, WORD flags,
                        const String& title);

// What a shell request answered, as ShellFileOperation reports it. A user
// who cancelled a confirmation (a failure with the aborted flag set, asked
// without FOF_NOCONFIRMATION) raises the silent abort EAbort. Any other
// failure, or a success with the aborted flag set, raises EExtraInfoException:
// the result's text (FileOpResultText, else "The file operation was
// aborted." or "An unknown error occurred."), then "  From: "/"  File: "
// and "  To: " lines; its ExtraInfo gives the result code and the flag.
void CheckFileOpResult(int result, bool anyOperationsAborted, WORD flags, const String& source,
                       const String& target);

// The text for a result code of the shell's file operation; empty for a code
// outside its table.
String FileOpResultText(int result);

}  // namespace Orn
