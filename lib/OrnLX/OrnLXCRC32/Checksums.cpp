#include "OrnLX/OrnLXCRC32/Checksums.h"

#include <algorithm>
#include <vector>

#include "runtime/streams/Stream.h"

namespace Orn {

namespace {

constexpr std::int64_t kReadBufferSize = 65536;

}  // namespace

void UpdateCRC32(Rtl::TStream& stream, std::uint32_t& crc) {
  stream.SetPosition(0);
  const int bufferSize = static_cast<int>(std::min(stream.Size(), kReadBufferSize));
  // A zero-sized buffer would never see a short read.
  if (bufferSize <= 0) return;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bufferSize));
  int got;
  do {
    got = stream.Read(buffer.data(), bufferSize);
    crc = UpdateCRC32Bytes(crc, buffer.data(), static_cast<std::size_t>(std::max(got, 0)));
  } while (got == bufferSize);
}

std::uint32_t StreamCRC32(Rtl::TStream& stream) {
  std::uint32_t crc = 0xFFFFFFFF;
  if (stream.Size() != 0) UpdateCRC32(stream, crc);
  return ~crc;
}

std::uint32_t StrCRC32(Rtl::StringView text) {
  static_assert(sizeof(wchar_t) == 2, "a code unit is two bytes, low byte first");
  // A text sums as its UTF-16 code units, each low byte first, as they lie in memory.
  return ~UpdateCRC32Bytes(0xFFFFFFFF, text.data(), text.size() * sizeof(wchar_t));
}

std::uint32_t StringCRC32(Rtl::StringView text) { return StrCRC32(text); }

void TableCRC32(std::uint32_t& crc) { TableCRC32(CRC32Table, crc); }

void TableCRC32(const TCRC32Table& table, std::uint32_t& crc) {
  Rtl::TMemoryStream stream;
  stream.WriteBuffer(table.data(), static_cast<int>(table.size() * sizeof(table[0])));
  UpdateCRC32(stream, crc);
}

}  // namespace Orn
