/*
 * Loads a whole file into memory, then lets its leading bytes choose the encoding that decodes the
 * rest.
 */
#include "OrnLX/OrnLXClasses/TextFile.h"

#include <limits>

#include "core/OrnClasses/FileStream.h"
#include "core/OrnClasses/ReadBytes.h"
#include "runtime/errors/Exceptions.h"

namespace Orn {

void ReadTextFile(const String& fileName, const Rtl::TEncoding* defaultEncoding, String& text) {
  if (!defaultEncoding) defaultEncoding = Rtl::TEncoding::Default();
  TOrnFileStream stream(fileName, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
  const std::int64_t count = stream.Size() - stream.Position();
  // Keeps the cast to int for ReadBytes below from losing bits.
  if (count < 0 || count > std::numeric_limits<std::int32_t>::max()) Rtl::RaiseRangeError();
  Rtl::Bytes bytes(static_cast<std::size_t>(count));
  ReadBytes(stream, bytes, static_cast<int>(count));
  if (bytes.empty()) {
    text.clear();
    return;
  }
  const Rtl::TEncoding* encoding = nullptr;
  // preamble is the byte-order mark's length: with a 3-byte UTF-8 mark, a 10-byte file decodes 7
  // bytes from offset 3.
  const std::size_t preamble = Rtl::TEncoding::GetBufferEncoding(bytes, encoding, defaultEncoding);
  text = encoding->GetString(bytes.data() + preamble, bytes.size() - preamble);
}

}  // namespace Orn
