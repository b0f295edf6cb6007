/*
 * Launches a test child that finds a "not Wine" override in its redirected registry, and turns
 * operations into report lines. The parent writes the override, sets the redirect variable, then
 * starts the child, whose UTF-8 output comes back wide.
 */
#include "support/TestOutsideWine.h"

#include <gtest/gtest.h>

#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestRaised.h"

namespace OrnTest {

void OverrideNotWine(RedirectedRegistry& registry) {
  registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", L"False");
}

String RunChildOutsideWine(const String& name, const std::vector<String>& args) {
  RedirectedRegistry registry;
  OverrideNotWine(registry);
  // Needs a name: a temporary would end with this statement, before the child below starts.
  const ScopedEnvironmentVariable redirect = registry.ForChildren();
  const ProcessResult result = RunAndCapture(ChildCommandLine(name, args));
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  return Rtl::Utf8ToWide(result.output);
}

String OperationOutcomes(const std::vector<std::function<String()>>& operations) {
  String text;
  for (const auto& operation : operations) {
    String answer;
    const String raised = RaisedClassAndMessage([&] { answer = operation(); });
    text += (raised == L"no exception" ? L"answer: " + answer : raised) + L"\n";
  }
  return text;
}

}  // namespace OrnTest
