/*
 * Runs a named child and compares its exit code and captured bytes; standard error shares the pipe
 * with standard output, so text written there counts as printed too.
 */
#include "support/TestChildPrints.h"

#include "support/TestChild.h"

namespace OrnTest {

::testing::AssertionResult ChildPrints(const Rtl::String& name, const std::string& expected) {
  const ProcessResult result = RunAndCapture(ChildCommandLine(name));
  if (result.exitCode == 0 && result.output == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit code " << result.exitCode << ", printed:\n"
                                       << result.output << "\nexpected exit code 0, printed:\n"
                                       << expected;
}

}  // namespace OrnTest
