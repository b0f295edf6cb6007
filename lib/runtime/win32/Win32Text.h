// The Win32 calls that answer a text in a caller's buffer, by name: each is
// read whole, however long (a path beyond MAX_PATH included), through the
// one size-then-fill loop of SizedText.h.
//
// A Try form answers false when the call fails, leaving the call's error as
// the thread's last error; the other form raises EOSError with it.
#pragma once

#include "WinApi.h"
#include "runtime/Types.h"

namespace Rtl {

// The full path of a loaded module's file; null names the program's own.
bool TryModuleFileName(HMODULE module, String& name);
String ModuleFileName(HMODULE module = nullptr);

// The system's temporary folder, ending in a backslash (GetTempPathW).
String TempPath();

// The process's working folder.
bool TryCurrentFolder(String& folder);
String CurrentFolder();

// The full path of a path, its relative parts taken from the working folder
// (GetFullPathNameW); the entry need not exist.
bool TryFullPathName(const String& path, String& fullPath);
String FullPathName(const String& path);

// The final path of an open file or folder, links resolved, in the system's
// extended form ("\\?\C:\..."), however long: past MAX_PATH, where Wine 8's
// GetFinalPathNameByHandleW fails, from the handle's object name. That call is
// bound on first use: systems before it still start.
bool TryFinalPathName(HANDLE entry, String& finalPath);

// A setting of a locale (GetLocaleInfoW); a setting the locale leaves empty
// reads as the empty text.
bool TryLocaleInfo(LCID locale, LCTYPE type, String& value);

// The name of the user the thread runs as (GetUserNameW).
bool TryUserName(String& name);

}  // namespace Rtl
