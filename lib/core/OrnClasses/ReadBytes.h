// Reading an exact number of bytes from a stream into a buffer.
#pragma once

#include "runtime/Types.h"
#include "runtime/streams/Stream.h"

namespace Orn {

// Reads exactly count bytes into the start of buffer. A buffer shorter than
// count raises "Internal Error: Insufficient buffer."; a count of 0 or less
// does nothing; fewer bytes than count raise EReadError "Stream read error".
void ReadBytes(Rtl::TStream& stream, Rtl::Bytes& buffer, int count);

}  // namespace Orn
