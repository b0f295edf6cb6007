/*
 * Compares texts and maps their case by the user's default locale. The public functions only
 * choose flags; Compare and MapCase make the system calls with explicit lengths, so views need no
 * terminator, and turn a failure into an OS error.
 */
#include "LocaleText.h"

#include <limits>

#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

namespace {

int Length(StringView text) {
  // An unchecked cast could turn negative, which the system calls read as "null-terminated".
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) RaiseRangeError();
  return static_cast<int>(text.size());
}

// CompareStringW refuses a null text even with length 0, and an empty view
// may have no characters behind it.
const wchar_t* Chars(StringView text) noexcept { return text.empty() ? L"" : text.data(); }

int Compare(DWORD flags, StringView a, StringView b) {
  int result = ::CompareStringW(LOCALE_USER_DEFAULT, flags, Chars(a), Length(a), Chars(b), Length(b));
  if (result == 0) RaiseLastOSError();
  // The system answers 1, 2 or 3 and keeps 0 for failure; subtracting CSTR_EQUAL (2) gives -1, 0
  // or 1.
  return result - CSTR_EQUAL;
}

String MapCase(DWORD flags, StringView text) {
  // LCMapStringW refuses length 0, so empty text must not reach it.
  if (text.empty()) return {};
  // Without a destination, the call only measures the units needed.
  const int needed = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), Length(text), nullptr, 0);
  if (needed == 0) RaiseLastOSError();
  String result(static_cast<std::size_t>(needed), L'\0');
  const int written = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), Length(text), result.data(), needed);
  if (written == 0) RaiseLastOSError();
  result.resize(static_cast<std::size_t>(written));
  return result;
}

}  // namespace

int CompareTextLocale(StringView a, StringView b) { return Compare(NORM_IGNORECASE, a, b); }
int CompareStrLocale(StringView a, StringView b) { return Compare(0, a, b); }
String UpperCaseLocale(StringView text) { return MapCase(LCMAP_UPPERCASE, text); }
String LowerCaseLocale(StringView text) { return MapCase(LCMAP_LOWERCASE, text); }

}  // namespace Rtl
