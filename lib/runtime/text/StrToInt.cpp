/*
 * Reads a 32-bit integer in one pass: spaces, sign and prefix move an index forward, and
 * ParseDigits must then accept all the remaining text. Each failure ends in the default value, and
 * nothing is thrown.
 */
#include "StrToInt.h"

#include <cstdint>
#include <optional>

namespace Rtl {

namespace {

int HexDigitValue(wchar_t ch) noexcept {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
  return -1;
}

// Digits only, at least one; nullopt past the limit or at any other character.
std::optional<std::uint64_t> ParseDigits(StringView digits, unsigned base, std::uint64_t limit) noexcept {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t ch : digits) {
    const int digit = base == 16 ? HexDigitValue(ch) : (ch >= L'0' && ch <= L'9' ? ch - L'0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<unsigned>(digit);
    // Testing after each digit keeps value within 32 bits, so the next multiplication cannot
    // overflow 64 bits.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

int StrToIntDef(StringView text, int defaultValue) noexcept {
  std::size_t at = 0;
  while (at < text.size() && text[at] == L' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';

  unsigned base = 10;
  // A prefix with nothing after it leaves no digits and so gives the default; a lone "0" stays
  // decimal.
  if (at < text.size() && (text[at] == L'$' || text[at] == L'x' || text[at] == L'X')) {
    base = 16;
    ++at;
  } else if (at + 1 < text.size() && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X')) {
    base = 16;
    at += 2;
  }

  // A negative decimal may be one larger in magnitude, so that -2147483648 is accepted.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  const std::optional<std::uint64_t> magnitude = ParseDigits(text.substr(at), base, limit);
  if (!magnitude) return defaultValue;
  // Hexadecimal values use all 32 bits and wrap into the signed range.
  const auto bits = static_cast<std::uint32_t>(*magnitude);
  // Unsigned negation wraps, so the magnitude 2147483648 becomes the lowest int without signed
  // overflow.
  return static_cast<int>(negative ? 0u - bits : bits);
}

}  // namespace Rtl
