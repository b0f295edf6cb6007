// The Wineskin wrapper around the Wine prefix on macOS: an application
// bundle that holds the prefix (Contents/SharedSupport/prefix), a Wine
// engine with its version file, the wrapper's launcher and its Wineskin
// application.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The wrapper's layout relative to the bundle folder (native paths).
inline constexpr const wchar_t* kWineskinPrefixSuffix = L".app/Contents/SharedSupport/prefix";
inline constexpr const wchar_t* kWineskinAppPlist = L"/Wineskin.app/Contents/Info.plist";
inline constexpr const wchar_t* kWineskinLauncher = L"/Contents/MacOS/WineskinLauncher";
inline constexpr const wchar_t* kWineskinEngineVersion = L"/Contents/SharedSupport/wine/version";

// True when the program runs under Wine on macOS (IsMac) in a prefix that
// lies in a Wineskin wrapper: WINEPREFIX ends in
// ".app/Contents/SharedSupport/prefix" (any case) and the wrapper holds both
// Wineskin.app/Contents/Info.plist and Contents/MacOS/WineskinLauncher.
// wrapperPath is the bundle's native path, its ".app" in lower case, set
// whenever WINEPREFIX has that form; the versions are the trimmed text of
// Contents/SharedSupport/wine/version (empty without that file) and
// Wineskin.app's CFBundleShortVersionString, set only with a true answer.
// The outputs are cleared first. The first answer that raised nothing is kept
// for the run; errors of IsMac and of reading the versions pass on and keep
// nothing, so the next call tries again.
bool Wine_GetWineskinInfo(String& wineskinVersion, String& wineVersion, String& wrapperPath);

namespace OrnLXUtils {

// Forgets the kept answer; the utility unit's shutdown calls it.
void ForgetWineskinInfo() noexcept;

}  // namespace OrnLXUtils

}  // namespace Orn
