// The usual check of a child test: it ends with 0 and prints exactly this.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/Types.h"

namespace OrnTest {

// Runs the named child of this binary (no arguments) and succeeds when it
// ends with 0 and printed exactly the expected bytes; the failure shows the
// exit code and what it printed.
::testing::AssertionResult ChildPrints(const Rtl::String& name, const std::string& expected);

}  // namespace OrnTest
