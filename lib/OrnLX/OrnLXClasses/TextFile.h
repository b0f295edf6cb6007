// Reading a whole text file into one string, through long paths.
#pragma once

#include "runtime/Types.h"
#include "runtime/text/Encoding.h"

namespace Orn {

using Rtl::String;

// Reads the file (others may read it meanwhile, not write) and decodes it: a
// UTF-8, UTF-16 little-endian or UTF-16 big-endian byte-order mark decides
// and is skipped; without one defaultEncoding decodes all bytes (none means
// the system ANSI encoding). Line breaks stay as they are. An empty file gives
// an empty text. The open error (EFOpenError), a file too large for a signed
// 32-bit count (ERangeError) and read and decoding errors pass on.
void ReadTextFile(const String& fileName, const Rtl::TEncoding* defaultEncoding, String& text);

}  // namespace Orn
