// Small text routines of the utility unit.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// An empty text becomes the item; any other gets the separator and the item
// appended, even an empty item.
void AppendWithSeparator(String& text, const String& item, const String& separator);

}  // namespace Orn
