// Questions about the host: Wine or not and which version, whether a Wine
// workaround applies, Chrome OS, the host shell, and the macOS version text.
// Each answer is worked out on first use and kept for the rest of the process
// (the trick answers and the shell path until the unit's shutdown).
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

// "/bin/bash" when the host has it (Z:\bin\bash), else "/bin/sh". Only under
// Wine, off Chrome OS; otherwise raises the base exception class with an
// "Internal Error: " text. Without either shell raises EExtraInfoException
// "Neither /bin/bash or /bin/sh exist." with both file-existence reports.
String GetShellPath();
// The same checks; true when either shell exists. Not remembered.
bool ShellExists();

// A host shell as Wine shows it (DosPath) and as the host names it.
struct TShellLocation {
  String DosPath;
  String NativePath;
};
// The part of GetShellPath that looks at the files: the native path of the
// first location whose file exists (links followed), else the error above,
// whose extra information reports on both files.
String PickShell(const TShellLocation& preferred, const TShellLocation& fallback);

// The macOS version text of the host, worked out once: "n/a" outside Wine
// and on Chrome OS; under Wine what the host's sw_vers says
// (MacVersionFromSwVers), which needs the shell script runner: until it
// exists the first call raises as RaiseHostScriptUnavailable for
// "GetMacVersion". After a failure the text stays empty for the run.
String GetMacVersionString();
// Under Wine with a macOS version other than "n/a". Raises as GetMacVersionString.
bool IsMac();

// The macOS version text from what sw_vers printed (lines "Name:<tab>value"):
// the values of ProductName, ProductVersion and BuildVersion joined by ", "
// (such as "macOS, 13.4, 22F66"), or the whole output as comma text when none
// of them is there; "n/a" unless it mentions "Mac OS X" or "macOS".
String MacVersionFromSwVers(const String& swVersOutput);

}  // namespace Orn
