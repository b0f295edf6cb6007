// Version numbers of four 16-bit parts, read from the texts that Wine, the
// administrator's override and macOS write (1.7.55, 5.0-rc1, 2.6 r3), packed
// into one 64-bit key for ordering.
#pragma once

#include <cstdint>

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

// 0.0.0.0 stands for "not known".
struct TLXVersion {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;

  friend bool operator==(const TLXVersion&, const TLXVersion&) = default;
};

TLXVersion MakeLXVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                         std::uint16_t build) noexcept;

// Up to four numbers separated by "."; " r" may stand in for the second
// separator ("2.6 r3" is 2.6.3). A piece that is not an integer counts as 0,
// so trailing words ("5.0-rc1", "4.0 (Staging)") are ignored. A number outside
// 0..65535 raises ERangeError "Range check error".
TLXVersion StrToLXVersion(StringView text);

// Major * 2^48 + Minor * 2^32 + Release * 2^16 + Build, as a signed number:
// a Major of 32768 or more gives a negative key.
std::int64_t LXVersionToInt64(const TLXVersion& version) noexcept;
TLXVersion Int64ToLXVersion(std::int64_t key) noexcept;

// Whether the key of a is less than the key of b.
bool LXVersionLess(const TLXVersion& a, const TLXVersion& b) noexcept;

}  // namespace Orn
