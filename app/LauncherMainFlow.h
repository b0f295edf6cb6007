// The launcher's main flow: find the installed product and start it.
#pragma once

#include "runtime/Types.h"

namespace Launcher {

// Fixed texts of the flow.
inline constexpr const wchar_t* kInstallKey = L"Software\\Ornivox\\Vantrel";
inline constexpr const wchar_t* kInstallValue = L"InstallPath";
inline constexpr const wchar_t* kProductFileName = L"Vantrel.exe";

// The folder of the product's path, which the product starts in: the path
// without its last backslash and file name, keeping the backslash of a
// drive's root (C:\Vantrel.exe gives C:\).
Rtl::String ProductFolder(const Rtl::String& productPath);

// Runs the flow once; every failure is raised, none is caught here.
void RunMainFlow();

}  // namespace Launcher
