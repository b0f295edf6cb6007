// Texts from the program's string-table resources.
#pragma once

#include "Types.h"
#include "WinApi.h"

namespace Rtl {

// The string with that id from the running executable; raises EOSError when absent.
String LoadResString(UINT id);

}  // namespace Rtl
