/*
 * Recomputes two known checksums and throws at the first mismatch, so a failure leaves Initialize
 * as an exception.
 */
#include "OrnLX/OrnLXCRC32/Unit.h"

#include "OrnLX/OrnLXCRC32/Checksums.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"

namespace Orn::OrnLXCRC32 {

namespace {

constexpr std::uint32_t kTableSelfTestCRC = 0x6FCF9E13;
constexpr std::uint32_t kStringSelfTestCRC = 0x29492415;

}  // namespace

void SelfTest(const TCRC32Table& table, std::uint32_t (*strCRC32)(Rtl::StringView)) {
  std::uint32_t crc = 0xFFFFFFFF;
  // The given table is only the data summed here; the register itself runs on the unit's own
  // tables. TableCRC32 neither presets nor inverts the register, so both are done around the call.
  TableCRC32(table, crc);
  crc = ~crc;
  if (crc != kTableSelfTestCRC)
    throw Rtl::Exception(Rtl::Format(L"CRC32 Table CRC32 is %.8x, expecting $6FCF9E13", {crc}));
  crc = strCRC32(L"This is a test!");
  if (crc != kStringSelfTestCRC)
    throw Rtl::Exception(Rtl::Format(L"CRC32 of test string is $%.8x, expecting $29492415", {crc}));
}

void Initialize() { SelfTest(CRC32Table, &StrCRC32); }

void Finalize() noexcept {}

}  // namespace Orn::OrnLXCRC32
