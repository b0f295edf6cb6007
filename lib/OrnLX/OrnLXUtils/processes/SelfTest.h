// The utility unit's start-up self-test: under Wine the host shell must be
// able to run the program's scripts. It runs the real first use of the
// shell, finding the data folder (which needs the host's home from a
// script), once per Wine prefix: a marker in the registry remembers that it
// passed.
#pragma once

#include <exception>

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The marker: HKEY_CURRENT_USER\Software\Wine, REG_DWORD 1 once the test passed.
inline constexpr const wchar_t* kSelfTestMarkerKey = L"Software\\Wine";
inline constexpr const wchar_t* kSelfTestMarkerValue = L"OrnivoxTestedLXUtils";

// Under Wine, off Chrome OS, while the marker is not true. The registry
// read's errors pass on.
bool SelfTestDue();

// Finds the local application-data folder unless it is known; when that
// fails shows a "Startup Error" box (StartupErrorText) and ends the process
// at once with exit code 0, no shutdown and no marker. Then asks the host's
// absolute home unless this process knows it, and writes the marker. Errors
// of those two pass on.
void RunSelfTest();

// The box text for an error of the data-folder lookup: for the Windows error
// 193 (a shell of the wrong word size) the 32-bit shell text, otherwise
// "<class>: <message>", two CR LF and the stack trace (empty without one).
String StartupErrorText(const std::exception& error);

}  // namespace Orn
