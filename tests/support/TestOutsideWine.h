// Test children told, by the administrator's override in a redirected
// registry, that they do not run under Wine; and the one-line-per-operation
// report such a child prints.
#pragma once

#include <functional>
#include <vector>

#include "runtime/Types.h"
#include "support/TestRegistryRedirect.h"

namespace OrnTest {

using Rtl::String;

// Writes the override that says "not Wine" into the redirected registry.
void OverrideNotWine(RedirectedRegistry& registry);

// Runs the named child of this binary outside Wine (as the override says)
// and answers its output as text; an exit code other than 0 fails the test.
String RunChildOutsideWine(const String& name, const std::vector<String>& args = {});

// In a child: runs each operation and answers one line for each, ended by a
// line feed: "answer: " and what it answered, or "ClassName: Message" of the
// exception of the class library it raised.
String OperationOutcomes(const std::vector<std::function<String()>>& operations);

}  // namespace OrnTest
