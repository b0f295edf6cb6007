// Values a host script tells, taken byte for byte. A value goes through the
// shell's command substitution, which drops every trailing line break, and
// through a text line, which readers trim: so the script captures a command's
// output with a guard character after it, and prints the value between two
// frame marks that no trimming touches.
#pragma once

#include "runtime/Types.h"

namespace Orn {

using Rtl::String;

// The shell line that sets variable to exactly what command printed, less
// the one line break that ends it (readlink's, pwd's) where there is one;
// the line fails where the command does.
String CaptureExactly(const String& variable, const String& command);

// The shell line that prints the variable's value framed.
String PrintFramed(const String& variable);

// The framed value in a script's output, exactly; false where the output
// holds none (the command failed, or printed only complaints).
bool FramedAnswer(const String& output, String& answer);

}  // namespace Orn
