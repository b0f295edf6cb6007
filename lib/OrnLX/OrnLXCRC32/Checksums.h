// The standard CRC-32 (IEEE 802.3 and zlib: reflected polynomial 0xEDB88320,
// register starting at 0xFFFFFFFF, all bits inverted at the end) of streams
// and texts.
#pragma once

#include <cstdint>

#include "OrnLX/OrnLXCRC32/Bytes.h"
#include "OrnLX/OrnLXCRC32/Table.h"
#include "runtime/Types.h"
#include "runtime/streams/Stream.h"

namespace Orn {

// Runs the register over the whole stream, from its start whatever its
// position, reading 65,536 bytes at a time (or the stream's size when smaller);
// the stream is left at its end. An empty stream leaves the register as it
// was. Read errors of the stream pass through.
void UpdateCRC32(Rtl::TStream& stream, std::uint32_t& crc);

// The CRC of the stream's whole content; 0 for an empty stream.
std::uint32_t StreamCRC32(Rtl::TStream& stream);

// The CRC of the text's UTF-16 code units, each taken as two bytes, low byte
// first; 0 for the empty text.
std::uint32_t StrCRC32(Rtl::StringView text);
// The same as StrCRC32; the script runner names its folders through this one.
std::uint32_t StringCRC32(Rtl::StringView text);

// Runs the register over the table's 256 entries, each as four bytes, low
// byte first, through UpdateCRC32. The first form takes the unit's table.
void TableCRC32(std::uint32_t& crc);
void TableCRC32(const TCRC32Table& table, std::uint32_t& crc);

}  // namespace Orn
