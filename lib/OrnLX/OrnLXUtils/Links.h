// Telling links apart from the Windows side, for the code that deletes.
//
// Under Wine 8 a host link to a file looks like a plain file (no reparse-point
// bit), and deleting, renaming or removing a link through Wine acts on its
// target. A link is recognised by its final path: the system resolves links
// there, so an entry whose final path is not its folder's final path followed
// by its name is a link, or is reached through one.
#pragma once

#include "runtime/Types.h"
#include "runtime/WinApi.h"

namespace Orn {

using Rtl::String;

// The final path of an entry (links resolved, in the system's extended form),
// or the empty text when the entry cannot be opened.
String FinalPathOf(const String& path);

// Whether the entry name, listed in a folder whose final path is
// folderFinalPath, is a link: its attributes carry the reparse-point bit, or
// its final path is another place, or it cannot be opened to tell. An empty
// folderFinalPath (the folder could not be opened) counts every entry as a link.
bool IsLinkEntry(const String& folderFinalPath, const String& folder, const String& name, DWORD attributes);

// Whether the folder itself is a link (judged from its parent folder).
bool IsLinkedFolder(const String& folder);

// Whether anything at any depth below the folder is a link; links are not
// entered. A folder that cannot be listed counts as holding one.
bool TreeHoldsLink(const String& folder);

}  // namespace Orn
