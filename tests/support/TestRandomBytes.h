// Random inputs for the text readers: bytes of every value, weighted towards
// what the decoders and the line splitting look at.
#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace OrnTest {

// At most maxSize bytes, mostly short ones: now and then a byte-order mark
// (or part of one) at the start, then random bytes mixed with line ends,
// UTF-7's "+" and "-", base64 letters, NUL, and UTF-8 lead and continuation
// bytes.
inline std::string RandomTextBytes(std::mt19937& random, std::size_t maxSize) {
  static constexpr std::string_view kStarts[] = {"",         "",         "",         "\xEF\xBB\xBF",
                                                 "\xFF\xFE", "\xFE\xFF", "\xEF\xBB", "\xFE"};
  static constexpr std::string_view kPieces[] = {
      "\r",   "\n",      "\r\n", "\n\r", "+",        "-",        "+-",           "+A",           "AGE",
      "Zz9/", {"\0", 1}, " ",    "\xC3", "\xC3\xA9", "\xE2\x82", "\xE2\x82\xAC", "\xF0\x9F\x98", "\xF0\x9F\x98\x80",
      "\x80", "\xBF",    "\xFF"};
  const std::size_t limit = random() % 4 == 0 ? maxSize : std::min<std::size_t>(maxSize, 300);
  const std::size_t size = random() % (limit + 1);
  std::string bytes(kStarts[random() % std::size(kStarts)]);
  while (bytes.size() < size) {
    if (random() % 3 == 0) {
      bytes += static_cast<char>(random() & 0xFF);
    } else {
      bytes += kPieces[random() % std::size(kPieces)];
    }
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace OrnTest
