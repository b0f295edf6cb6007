// Conversion between DOS paths inside the Wine prefix (C:\..., Z:\...) and
// native host paths (/Users/ann/...). Drive Z is the host's root; the other
// drives and the user's special folders are reached through links that only
// the host can resolve. Lookups are cached until the utility unit shuts down.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// Native to DOS: a leading "~" becomes the host user's home, slashes become
// backslashes, and a path from the root lies on drive Z (/tmp/x gives
// Z:\tmp\x). A text without a slash (a DOS path, a bare name) comes back as
// it is; a relative a/b gives a\b. On Chrome OS the path comes back unchanged.
String Wine_ConvertNativePathToDos(const String& nativePath);

// DOS to native, under Wine only (otherwise an assertion failure). A path in
// a special folder takes that folder's native place; any other path must be
// fully qualified or begin with a backslash (drive Z), else a plain Exception
// "Internal Error: Expected dos path (%s) to be longer." or "... to be fully
// qualified." is raised. With escapeQuotes every double quote of the result
// gets a backslash in front. An empty path and every path on Chrome OS come
// back unchanged.
String Wine_ConvertDosPathToNative(const String& dosPath, bool escapeQuotes);

// The physical folder behind a DOS path (the host's "pwd -P" after "cd"
// into it), native or as a DOS path; the converted path itself when the host
// gives no one-line answer. Under Wine only (otherwise an assertion
// failure); conversion and script runner errors pass on.
String Wine_ResolveSymLink(const String& dosPath, bool returnNative);

// The DOS path of a shell folder (a CSIDL number); empty when the shell has none.
String GetSpecialFolderPath(int csidl);

// The host user's absolute home without a trailing slash (a home of "/"
// gives the empty text), asked of the host once per run (GetAbsHomePath,
// whose error passes on, and is asked again at the next call).
String GetExpandedHomeDir();

// The name of the user the process runs as; empty when the system cannot tell.
String GetLoginUserName();

// The native form of a fully qualified DOS path (or one that begins with a
// backslash, which is on drive Z), without the special-folder rule. Raises
// as Wine_ConvertDosPathToNative.
String ConvertQualifiedDosPath(const String& dosPath);

// Index of the user special folder (desktop, documents, pictures, videos,
// music, in that order) that holds the DOS path, or -1.
int IndexOfSpecialFolder(const String& dosPath);

// Releases the cached home, special folders and drive roots; the utility
// unit's shutdown calls it.
void FreePathConversionCaches() noexcept;

}  // namespace Orn
