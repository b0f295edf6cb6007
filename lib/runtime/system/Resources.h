// Texts from the program's string-table resources.
#pragma once

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

// The string with that id from the running executable; raises EOSError when absent.
String LoadResString(UINT id);

}  // namespace Rtl
