// Texts from the Win32 calls that fill a caller's buffer and say how large
// it must be: environment variables, full and final paths, the temporary and
// current folders, module file names. The loop around them lives here once.
#pragma once

#include <utility>

#include "WinApi.h"
#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

// Calls fill(buffer, capacity) until the text fits. fill answers as those
// calls do:
//   0                 failure; or an empty text when the call set no error
//   below capacity    the text's length, its terminator not counted: done
//   capacity or more  too small: the size needed, terminator included; or,
//                     from a call that cuts the text short
//                     (GetModuleFileNameW), the capacity itself
// The buffer grows to the size asked for (doubling when none is given) and
// the call is made again, also when the text grew between two calls.
// Answers true with the text, or false with the call's error left as the
// thread's last error.
template <typename Fill>
bool TryReadSizedText(Fill&& fill, String& text, DWORD initialCapacity = MAX_PATH) {
  String buffer(initialCapacity > 0 ? initialCapacity : 1, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      if (::GetLastError() != ERROR_SUCCESS) return false;
      text.clear();
      return true;
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      text = std::move(buffer);
      return true;
    }
    buffer.assign(length > buffer.size() ? length : buffer.size() * 2, L'\0');
  }
}

// As TryReadSizedText; a failure raises EOSError with the call's error.
template <typename Fill>
String ReadSizedText(Fill&& fill, DWORD initialCapacity = MAX_PATH) {
  String text;
  if (!TryReadSizedText(std::forward<Fill>(fill), text, initialCapacity)) RaiseLastOSError();
  return text;
}

}  // namespace Rtl
