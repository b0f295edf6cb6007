// Reading the one kind of property-list entry the program needs: a key
// followed by a string.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The string of key in the property list file (a DOS path, read as UTF-8):
// a line "<key>NAME</key>" followed by the line "<string>VALUE</string>",
// each trimmed and compared exactly. When the key occurs more than once the
// last occurrence followed by a string wins; the text up to the first
// "</string>" is taken. Empty when no such pair exists (a key and its string
// on one line are not a pair). A missing file raises EExtraInfoException
// "Internal Error: File does not exist: <file>" with the file-existence
// report; read errors of the string list pass on.
String ReadPlistString(const String& fileName, const String& keyName);

}  // namespace Orn
