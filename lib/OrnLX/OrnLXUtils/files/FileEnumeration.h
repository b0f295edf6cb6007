// Folder walks that collect the full paths of files or of folders below a
// folder into a string list, for paths of any length.
#pragma once

#include "OrnLX/OrnLXUtils/progress/FlashCore.h"
#include "runtime/Types.h"
#include "runtime/containers/StringList.h"
#include "runtime/system/SearchRec.h"

namespace Orn {

using Rtl::String;

struct TListOptions {
  // Descend into sub-folders.
  bool Recursive = false;
  // A folder that cannot be read counts as empty.
  bool IgnoreAccessDenied = false;
  // When given, its CheckCancel runs once for every search entry visited.
  IFlashCore* Progress = nullptr;
  // An application bundle (IsAppBundle) is neither listed nor entered.
  bool SkipBundles = false;
  // A link (see OrnLXUtilsLinks), to a file or a folder, is neither listed
  // nor entered: for walks whose results are deleted.
  bool SkipLinks = false;
  // Under Wine, with Recursive: a folder whose physical host path
  // (Wine_ResolveSymLink) was met before in this walk is neither listed nor
  // entered, so a host link loop ends. Asks the host once per folder.
  bool GuardLinkLoops = false;
};

// Clears the list, then AppendFiles, all in one update bracket of the list.
void ListFiles(const String& folder, Rtl::TStringList& list, const String& mask, const TListOptions& options = {});

// Adds the full paths of the files of the folder that match the mask, hidden
// and system files included, in the search's order; with Recursive then, one
// sub-folder after another in AppendFolders' order, those below each. A
// missing folder raises the user-worded "Directory "<folder\>" doesn't
// exist." (ForceDirectoryExists); a failing search raises as
// FindFirstChecked and FindNextChecked; whatever Progress raises ends the
// walk with the entries found so far in the list.
void AppendFiles(const String& folder, Rtl::TStringList& list, const String& mask, const TListOptions& options = {});

// Clears the list, then AppendFolders, all in one update bracket of the list.
void ListFolders(const String& folder, Rtl::TStringList& list, const TListOptions& options = {});

// Adds the full paths of the sub-folders in pre-order (each before the
// folders below it), in the search's order, leaving out hidden and system
// folders, and under Wine those whose name begins with \ / : * ? " < > or |
// (a host name that a Windows path cannot carry). Fails as AppendFiles.
void AppendFolders(const String& folder, Rtl::TStringList& list, const TListOptions& options = {});

// True for a folder entry other than "." and "..".
bool IsSubFolderEntry(const Rtl::TSearchRec& rec);

}  // namespace Orn
