// The Windows functions that fill a caller's buffer with text and, when the
// buffer is too small, answer the size they need: one loop for all of them.
#pragma once

#include "Types.h"
#include "WinApi.h"

namespace Rtl {

// query(buffer, size) answers as GetFullPathNameW does: the text's length
// (without terminator) when it fit, the size needed (terminator included)
// when it did not, 0 on failure. Asks again until the text fits, since the
// size needed may grow between two calls. Answers the text; an empty text on
// failure (GetLastError tells why).
template <typename Query>
String QuerySizedText(Query&& query, std::size_t initialSize = MAX_PATH) {
  String text(initialSize, L'\0');
  for (;;) {
    const DWORD length = query(text.data(), static_cast<DWORD>(text.size()));
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length);
  }
}

}  // namespace Rtl
