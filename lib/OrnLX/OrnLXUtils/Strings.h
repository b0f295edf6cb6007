// The utility unit's string tests, and the quoting of values placed between
// the double quotes of a generated shell-script line.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

// The first characters of text equal prefix exactly. An empty prefix always
// matches; a text shorter than the prefix never does.
bool StartsStr(StringView text, StringView prefix) noexcept;
// The last characters of text equal suffix exactly; empty and shorter as StartsStr.
bool EndsStr(StringView text, StringView suffix) noexcept;
// sub occurs in text, compared exactly. An empty sub is never found.
bool ContainsStr(StringView text, StringView sub) noexcept;
// As StartsStr and EndsStr, compared by the user locale without regard to case.
bool StartsText(StringView text, StringView prefix);
bool EndsText(StringView text, StringView suffix);
// sub occurs in text after both were upper-cased by the user locale. An empty
// sub is never found.
bool ContainsText(StringView text, StringView sub);

// An empty text becomes the item; any other gets the separator and the item
// appended, even an empty item.
void AppendWithSeparator(String& text, const String& item, const String& separator);

// A backslash before every backslash, double quote, dollar sign and backtick,
// so that the shell takes the value literally between double quotes; a CR
// becomes $(printf '\r'), which makes it there, since a script's lines are
// split at every CR.
String ShellQuote(StringView value);

}  // namespace Orn
