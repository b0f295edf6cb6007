// Questions about the host: Wine or not and which version, whether a Wine
// workaround applies, Chrome OS. Each answer is worked out on first use and
// kept for the rest of the process (the trick answers until the unit's shutdown).
#pragma once

#include "OrnLX/OrnLXVerUtils.h"
#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// Under Wine when ntdll.dll exports wine_get_version. The administrator's
// override HKCU\Software\Wine\OrnivoxIsWine = "False" answers false without
// asking ntdll; "True" answers true even where ntdll has no such export.
// Registry errors reading the override pass on.
bool IsWine();
// The version that wine_get_version reported; 0.0.0.0 outside Wine or when
// only the override says Wine.
TLXVersion GetWineVersion();

// Whether a Wine workaround applies; version names the first Wine version that
// no longer needs it, or is "always", "unknown" or "max". The override
// HKLM\Software\Wine\OrnivoxWineTricks ("True", "False" or a Wine version to
// assume) steers the answer. Outside Wine (without "True") the answer is
// false. An empty version raises EOrnInternalError "Internal Error: Wine
// Version was not specified."; one that does not begin with a digit raises
// "Internal Error: Unexpected Wine Version: "<version>"". Errors are not remembered.
bool WineTrickApplies(const String& version);

// Under Wine with ANDROID_STORAGE and ANDROID_ROOT both set and not empty.
bool IsChromeOS();

namespace OrnLXUtils {

// Frees the map of Wine-trick answers; the override is read again on the next
// question. The utility unit's shutdown calls it.
void ReleaseWineTrickAnswers() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
