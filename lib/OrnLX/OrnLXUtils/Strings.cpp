/*
 * Compares texts exactly (the Str functions) or by the user locale (the Text functions), and
 * builds shell-quoted and separated text.
 */
#include "OrnLX/OrnLXUtils/Strings.h"

#include "core/OrnSysUtils/Helpers.h"
#include "runtime/text/LocaleText.h"

namespace Orn {

bool StartsStr(StringView text, StringView prefix) noexcept { return text.starts_with(prefix); }

bool EndsStr(StringView text, StringView suffix) noexcept { return text.ends_with(suffix); }

bool ContainsStr(StringView text, StringView sub) noexcept {
  // find gives position 0 for an empty sub, so that case is ruled out first.
  return !sub.empty() && text.find(sub) != StringView::npos;
}

bool StartsText(StringView text, StringView prefix) {
  if (text.size() < prefix.size()) return false;
  return prefix.empty() || Rtl::CompareTextLocale(text.substr(0, prefix.size()), prefix) == 0;
}

bool EndsText(StringView text, StringView suffix) {
  // Without this test the subtraction below would wrap around and substr would throw.
  if (text.size() < suffix.size()) return false;
  return suffix.empty() || Rtl::CompareTextLocale(text.substr(text.size() - suffix.size()), suffix) == 0;
}

bool ContainsText(StringView text, StringView sub) { return PosText(sub, text) != 0; }

String ShellQuote(StringView value) {
  String quoted;
  quoted.reserve(value.size());
  for (const wchar_t ch : value) {
    // A script's lines are split at every CR: the shell makes the character
    // itself inside the quotes.
    if (ch == L'\r') {
      // Appended whole, past the escaping below: its own dollar sign must stay active for the
      // shell to run printf.
      quoted += L"$(printf '\\r')";
      continue;
    }
    // For example, a"$b becomes a\"\$b.
    if (ch == L'\\' || ch == L'"' || ch == L'$' || ch == L'`') quoted += L'\\';
    quoted += ch;
  }
  return quoted;
}

void AppendWithSeparator(String& text, const String& item, const String& separator) {
  if (text.empty())
    text = item;
  else
    text += separator + item;
}

}  // namespace Orn
