// The launcher's main flow: find the installed product, make the Wineskin
// wrapper around the prefix name it, and start it.
#pragma once

#include "runtime/Types.h"

namespace Launcher {

// Fixed texts of the flow.
inline constexpr const wchar_t* kInstallKey = L"Software\\Ornivox\\Vantrel";
inline constexpr const wchar_t* kInstallValue = L"InstallPath";
inline constexpr const wchar_t* kProductFileName = L"Vantrel.exe";
// The wrapper's own property list, relative to the wrapper (native).
inline constexpr const wchar_t* kWrapperPlistSuffix = L"/Contents/Info.plist";

// The folder of the product's path, which the product starts in: the path
// without its last backslash and file name, keeping the backslash of a
// drive's root (C:\Vantrel.exe gives C:\).
Rtl::String ProductFolder(const Rtl::String& productPath);

// Runs the flow once; every failure is raised, none is caught here, so an
// error before the start (the wrapper's Info.plist included) leaves the
// product not started.
void RunMainFlow();

}  // namespace Launcher
