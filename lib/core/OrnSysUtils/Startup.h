// The system unit's adjustments of the runtime at start-up, one function per
// step, undone at shutdown. OrnSysUtils::Initialize and Finalize run them in order.
#pragma once

#include "runtime/Types.h"
#include "runtime/system/DelayLoad.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// Appends "True" and "Yes" to the runtime's true words and "False" and "No"
// to its false words, each only when the list lacks it (locale-aware, any case).
void CompleteBoolStrs();

// Makes every code-page decoding of the process go through
// LenientCodePageToWide; StopLenientDecoding puts back the one before.
void StartLenientDecoding() noexcept;
void StopLenientDecoding() noexcept;

// The process's code-page decoder: MultiByteToWideChar with MB_ERR_INVALID_CHARS
// always removed, so malformed input becomes replacement characters. A
// non-empty input that the system converts to nothing without an error
// (bytes that hold no whole character, such as a UTF-7 run cut short)
// becomes one replacement character; one that fails raises EOSError with
// the system's code (122 for a destination that is too small, 87 for an
// unknown code page).
int LenientCodePageToWide(UINT codePage, DWORD flags, const char* source, int sourceLength, wchar_t* dest,
                          int destLength);

// Under locale 1026 (Bulgarian): a short date format ending in " 'г/'" gets a
// full stop for that slash; one ending in " 'г'/" loses those five
// characters. Other locales and formats stay as they are.
String RepairedBulgarianShortDateFormat(LCID locale, const String& format);
// Applies the repair to the runtime's short date format under the thread locale.
void RepairBulgarianShortDateFormat();

// The failure hook for routines bound on first use: a library that cannot be
// loaded raises EDelayedLoadLibrary "Could not load \"<library>\"."; a missing
// routine "Could not load \"<routine>\" from \"<library>\"." or, imported by
// ordinal, "Could not load index <n> from \"<library>\".". Any other
// notification answers null.
FARPROC DelayedLoadFailure(unsigned notify, const Rtl::TDelayLoadInfo& info);

}  // namespace Orn
