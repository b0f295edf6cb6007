/*
 * Reads version texts into four 16-bit fields and packs these into one 64-bit key for comparing
 * and storing. StrToLXVersion cuts the text from the left, one number at a time, and stops at the
 * first missing separator.
 */
#include "OrnLX/OrnLXVerUtils.h"

#include "runtime/errors/Exceptions.h"
#include "runtime/text/StrToInt.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

// A piece that is not an integer counts as 0; one outside a field's range
// fails rather than wrapping.
std::uint16_t FieldNumber(StringView piece) {
  // An empty piece counts as 0 too, so "1." reads like "1.0".
  const int number = Rtl::StrToIntDef(piece, 0);
  if (number < 0 || number > 0xFFFF) Rtl::RaiseRangeError();
  return static_cast<std::uint16_t>(number);
}

// The number before position, then the text after it with leading blanks removed.
std::uint16_t TakeNumber(String& rest, std::size_t position) {
  const std::uint16_t number = FieldNumber(Rtl::TrimRight(StringView(rest).substr(0, position)));
  // Skips the separator itself, so position must be that of a found character.
  rest = Rtl::TrimLeft(StringView(rest).substr(position + 1));
  return number;
}

}  // namespace

TLXVersion MakeLXVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                         std::uint16_t build) noexcept {
  return TLXVersion{major, minor, release, build};
}

TLXVersion StrToLXVersion(StringView text) {
  TLXVersion version;
  String rest = Rtl::Trim(text);

  std::size_t position = rest.find(L'.');
  if (position == String::npos) {
    version.Major = FieldNumber(rest);
    return version;
  }
  version.Major = TakeNumber(rest, position);

  // "2.6 r3": the revision stands where the third number would.
  position = rest.find(L" r") != String::npos ? rest.find(L'r') : rest.find(L'.');
  if (position == String::npos) {
    version.Minor = FieldNumber(rest);
    return version;
  }
  // For "2.6 r3" the rest is "6 r3" and position 2: "6 " is trimmed to Minor 6, and "3" is left
  // for Release.
  version.Minor = TakeNumber(rest, position);

  position = rest.find(L'.');
  if (position == String::npos) {
    version.Release = FieldNumber(rest);
    return version;
  }
  version.Release = TakeNumber(rest, position);

  // Whatever follows the third separator is one piece: "1.2.3.4.5" leaves "4.5", which is no
  // integer and gives Build 0.
  if (!rest.empty()) version.Build = FieldNumber(rest);
  return version;
}

std::int64_t LXVersionToInt64(const TLXVersion& version) noexcept {
  const std::uint64_t key = (std::uint64_t{version.Major} << 48) | (std::uint64_t{version.Minor} << 32) |
                            (std::uint64_t{version.Release} << 16) | version.Build;
  return static_cast<std::int64_t>(key);
}

TLXVersion Int64ToLXVersion(std::int64_t key) noexcept {
  const auto bits = static_cast<std::uint64_t>(key);
  // Each cast keeps the low 16 bits and so drops the fields above.
  return TLXVersion{static_cast<std::uint16_t>(bits >> 48), static_cast<std::uint16_t>(bits >> 32),
                    static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits)};
}

bool LXVersionLess(const TLXVersion& a, const TLXVersion& b) noexcept {
  // Compares numbers, not text: 1.9 comes before 1.10.
  return LXVersionToInt64(a) < LXVersionToInt64(b);
}

}  // namespace Orn
