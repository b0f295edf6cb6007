// Basic types shared by the runtime layer and the library units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Rtl {

// Text is UTF-16; lengths and positions count UTF-16 units.
using String = std::wstring;
using StringView = std::wstring_view;
using Bytes = std::vector<std::uint8_t>;

}  // namespace Rtl
