// The checksum unit's start-up self-test and shutdown.
#pragma once

#include <cstdint>

#include "OrnLX/OrnLXCRC32/Table.h"
#include "runtime/Types.h"

namespace Orn::OrnLXCRC32 {

// The start-up check over the given table and string routine: raises
// Rtl::Exception "CRC32 Table CRC32 is XXXXXXXX, expecting $6FCF9E13" when the
// table's CRC is wrong, then "CRC32 of test string is $XXXXXXXX, expecting
// $29492415" when the routine's CRC of "This is a test!" is.
void SelfTest(const TCRC32Table& table, std::uint32_t (*strCRC32)(Rtl::StringView));

// Unit start-up (the self-test over the unit's own table and StrCRC32) and shutdown.
void Initialize();
void Finalize() noexcept;

}  // namespace Orn::OrnLXCRC32
