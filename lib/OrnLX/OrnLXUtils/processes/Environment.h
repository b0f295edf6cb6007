// Environment lists and blocks of the process runner: the process's own
// variables as a list, a list as the block CreateProcessW takes, and the
// environment that lets a program asking for elevation run as its caller.
#pragma once

#include <memory>

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

class TOrnStringList;

// Compatibility variable and value that let a program that asks for
// elevation run with the caller's rights.
inline constexpr const wchar_t* kCompatLayerName = L"__compat_layer";
inline constexpr const wchar_t* kCompatLayerRunAsInvoker = L"RunAsInvoker";

// Replaces the list's lines with the process's NAME=value environment entries.
void GetCurrentEnvironment(TOrnStringList& list);

// The lines of the list, each ended by a NUL, and one more NUL after the last.
String BuildEnvironmentBlock(const TOrnStringList& list);

// A copy of the environment (the caller's own when none is given) with
// __compat_layer set to RunAsInvoker (replacing an entry of that name or
// adding one). The given list is left unchanged.
std::unique_ptr<TOrnStringList> MakeRunAsInvokerEnvironment(const TOrnStringList* environment);

}  // namespace Orn
