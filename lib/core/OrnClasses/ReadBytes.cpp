/*
 * Checks the buffer's length before it touches the stream, so a refused read leaves the stream
 * position unchanged.
 */
#include "core/OrnClasses/ReadBytes.h"

#include "runtime/errors/Exceptions.h"

namespace Orn {

void ReadBytes(Rtl::TStream& stream, Rtl::Bytes& buffer, int count) {
  if (count > 0 && buffer.size() < static_cast<std::size_t>(count))
    throw Rtl::Exception(L"Internal Error: Insufficient buffer.");
  if (count <= 0) return;
  stream.ReadBuffer(buffer.data(), count);
}

}  // namespace Orn
