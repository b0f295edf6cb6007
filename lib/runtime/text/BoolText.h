// The runtime's words for truth values: process-wide lists that the
// boolean-to-text and text-to-boolean conversions use. The first word of each
// list is the one BoolToStr writes.
#pragma once

#include <vector>

#include "runtime/Types.h"

namespace Rtl {

std::vector<String> TrueBoolStrs();
std::vector<String> FalseBoolStrs();
void SetTrueBoolStrs(std::vector<String> words);
void SetFalseBoolStrs(std::vector<String> words);

// "-1" and "0"; with useBoolStrs the first word of the matching list ("True"
// and "False" when the list is empty).
String BoolToStr(bool value, bool useBoolStrs = false);

// A word of either list (compared without regard to case, locale-aware), or a
// number (true when not zero). False when the text is neither.
bool TryStrToBool(StringView text, bool& value);
// As TryStrToBool; raises EConvertError "'%s' is not a valid boolean value".
bool StrToBool(StringView text);

}  // namespace Rtl
