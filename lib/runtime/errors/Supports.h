// Asking an object for a COM-style interface by its identifier, as the class
// library's Supports does. Classes that implement an interface derive from it
// (and so from IUnknown) and answer QueryInterface for its identifier.
#pragma once

#include <exception>

#include <unknwn.h>
#include "runtime/win32/WinApi.h"

namespace Rtl {

// True, with the interface in *intf, when the object implements the interface
// with that identifier; otherwise false and *intf null. The object is not
// reference-counted through the answer: it lives as long as it otherwise would.
bool Supports(const std::exception& object, const IID& iid, void** intf) noexcept;

}  // namespace Rtl
