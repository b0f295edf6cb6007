// Loading and saving the string list: whole-buffer load and save in an encoding.
#include <limits>

#include "StringList.h"
#include "runtime/streams/HandleStream.h"

namespace Rtl {

namespace {

// Stream writes take an int count; a larger size raises a range error here instead of being cut
// down by the cast.
int CheckedCount(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) RaiseRangeError();
  return static_cast<int>(size);
}

// Reads from the current position, not from the start. A stream at or past its end gives an empty
// buffer, and more than an int can count raises a range error.
Bytes ReadRest(TStream& stream) {
  const std::int64_t rest = stream.Size() - stream.Position();
  if (rest <= 0) return {};
  if (rest > std::numeric_limits<int>::max()) RaiseRangeError();
  Bytes bytes(static_cast<std::size_t>(rest));
  int total = 0;
  // One Read may deliver less than asked, so the loop continues until all is there or a read
  // brings nothing. The buffer is then trimmed to the bytes received.
  while (total < static_cast<int>(rest)) {
    const int got = stream.Read(bytes.data() + total, static_cast<int>(rest) - total);
    if (got <= 0) break;
    total += got;
  }
  bytes.resize(static_cast<std::size_t>(total));
  return bytes;
}

}  // namespace

void TStringList::LoadFromFile(const String& fileName, const TEncoding* encoding) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream, encoding);
}

void TStringList::LoadFromStream(TStream& stream, const TEncoding* encoding) {
  TUpdateBracket bracket(*this);
  // Read in full before SetText clears the list, so a failing read leaves the old entries in
  // place.
  const Bytes bytes = ReadRest(stream);
  const std::size_t preamble = TEncoding::GetBufferEncoding(bytes, encoding, DefaultEncoding());
  StoreEncoding(encoding);
  SetText(Encoding()->GetString(bytes.data() + preamble, bytes.size() - preamble));
}

void TStringList::SaveToFile(const String& fileName) { SaveToFile(fileName, Encoding()); }

void TStringList::SaveToFile(const String& fileName, const TEncoding* encoding) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream, encoding);
}

void TStringList::SaveToStream(TStream& stream, const TEncoding* encoding) {
  if (!encoding) encoding = DefaultEncoding();
  // The whole text is converted before the first write, so a failing conversion puts nothing into
  // the stream.
  const Bytes bytes = encoding->GetBytes(Text());
  if (FWriteBOM) {
    const std::span<const std::uint8_t> preamble = encoding->Preamble();
    stream.WriteBuffer(preamble.data(), CheckedCount(preamble.size()));
  }
  stream.WriteBuffer(bytes.data(), CheckedCount(bytes.size()));
}

}  // namespace Rtl
