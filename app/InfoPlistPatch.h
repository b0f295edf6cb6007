// Patching the Wineskin wrapper's Info.plist so that it names the real
// location of the product instead of the placeholder the wrapper ships with.
#pragma once

#include "FileReplace.h"
#include "FileReplaceLeftovers.h"
#include "runtime/Types.h"

namespace Launcher {

// Fixed texts of the patch.
inline constexpr const wchar_t* kPlistPlaceholder = L"<string>/ProgramData/__/Vantrel.exe</string>";
inline constexpr const wchar_t* kPlistEntryPattern = L"<string>%s</string>";
inline constexpr const wchar_t* kProductDrivePrefix = L"c:\\";

// Runs under the list's patch lock (TPlistPatchLock), so that launchers
// started together patch one after another; a refused read is asked again
// for about a second. First removes what a save killed before its end left
// beside the file (RemoveLeftoverTemporaryFiles). Then loads the property list as UTF-8 (a byte-order mark of UTF-8
// or UTF-16 is honoured). When its text holds the placeholder entry and the product path begins with c:\ (any case),
// replaces the first placeholder with the entry for the product's path on the C: drive (C:\A\B.exe gives /A/B.exe;
// "&", "<" and ">" written as XML entities) and saves the list as UTF-8 without byte-order mark, every line ended by
// LF. Answers whether the file was written; otherwise it is left untouched. The save replaces the file only once the
// new content is complete, keeping its permissions (SaveReplacingFile), so a failure leaves it as it was. Read and
// save errors pass on.
bool PatchInfoPlist(const Rtl::String& productPath, const Rtl::String& plistPath,
                    const TSaveStreamWrapper& wrapStream = {});

}  // namespace Launcher
