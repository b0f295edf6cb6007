// Telling links apart from the Windows side, for the code that deletes.
//
// Under Wine 8 a host link to a file looks like a plain file (no reparse-point
// bit), and deleting, renaming or removing a link through Wine acts on its
// target. A link is recognised by its final path: the system resolves links
// there, so an entry whose final path is not its folder's final path followed
// by its name is a link, or is reached through one. Final paths come from
// FinalPathNameLong.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// One spelling for every way of naming an entry, so that the link check and
// the delete that follows it act on the same place: the full path
// (backslashes, no "." or ".." parts, relative to the working folder), no
// trailing backslash but a drive root's, and, where the entry exists, its
// folder's final path (links on the way resolved, each name as the file
// system stores it: Wine finds names in any letter case) followed by the
// entry's name as listed there. The entry itself, a link or not, stays.
// Never fails: the full path when the folder's place or the entry's listed
// name cannot be read.
String NormalisedEntryPath(const String& path);

enum class TLinkAnswer { NotALink, Link, CannotTell };

// Whether the entry (a file or a folder, any spelling) is itself a link,
// judged from its parent folder: a missing entry is no link; an entry whose
// place or whose parent's place cannot be read (a path beyond what the
// system resolves, say) cannot be told.
TLinkAnswer LinkAnswerOf(const String& path);

// Whether the entry name, listed in a folder whose final path is
// folderFinalPath, is a link: its attributes carry the reparse-point bit, or
// its final path is another place, or it cannot be opened to tell. An empty
// folderFinalPath (the folder could not be opened) counts every entry as a link.
bool IsLinkEntry(const String& folderFinalPath, const String& folder, const String& name, DWORD attributes);

// Whether the folder (any spelling) may be a link: LinkAnswerOf answers
// Link or CannotTell.
bool IsLinkedFolder(const String& folder);

// Whether anything at any depth below the folder (any spelling) is a link;
// links are not entered. A folder that cannot be listed counts as holding one.
bool TreeHoldsLink(const String& folder);

}  // namespace Orn
