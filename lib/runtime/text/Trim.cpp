/*
 * Narrows a view from one or both ends without copying and builds a String only from what is left,
 * so a text of nothing but blanks gives an empty one.
 */
#include "Trim.h"

namespace Rtl {

namespace {

bool IsTrimmed(wchar_t ch) noexcept { return ch <= L' '; }

StringView SkipLeft(StringView text) noexcept {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  return text;
}

StringView SkipRight(StringView text) noexcept {
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

String Trim(StringView text) { return String(SkipRight(SkipLeft(text))); }
String TrimLeft(StringView text) { return String(SkipLeft(text)); }
String TrimRight(StringView text) { return String(SkipRight(text)); }

}  // namespace Rtl
