// The host's home marker, prefix folder and temporary folder under Wine.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/NativeDirs.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"

namespace {

using Orn::String;
using OrnTest::ScopedEnvironmentVariable;

TEST(NativeHomeDir, IsTheTildeMarker) { EXPECT_EQ(Orn::Wine_GetNativeHomeDir(), L"~"); }

// Shared by the two suites below. A null value leaves the variable out of the environment, while
// an empty string defines it with no text; both suites expect the same default for the two.
struct VariableCase {
  const char* name;
  const wchar_t* value;  // null: not set
  const wchar_t* expected;
};

class NativeWinePrefixDir : public ::testing::TestWithParam<VariableCase> {};

TEST_P(NativeWinePrefixDir, IsWineprefixOrTheDefaultPrefix) {
  // The setting has to be a named object: an unnamed temporary would already be destroyed at the
  // end of this statement, before the call below reads the variable.
  ScopedEnvironmentVariable prefix(L"WINEPREFIX", GetParam().value);
  EXPECT_EQ(Orn::Wine_GetNativeWinePrefixDir(), GetParam().expected);
}

// A set value comes back unchanged, and the default keeps its tilde unexpanded: "~/.wine", not an
// absolute path.
INSTANTIATE_TEST_SUITE_P(Values, NativeWinePrefixDir,
                         ::testing::Values(VariableCase{"Set", L"/Users/ann/Wine", L"/Users/ann/Wine"},
                                           VariableCase{"Unset", nullptr, L"~/.wine"},
                                           VariableCase{"Empty", L"", L"~/.wine"}),
                         [](const auto& info) { return std::string(info.param.name); });

class NativeTmpDir : public ::testing::TestWithParam<VariableCase> {};

TEST_P(NativeTmpDir, IsTmpdirAsSetOrSlashTmpSlash) {
  ScopedEnvironmentVariable tmp(L"TMPDIR", GetParam().value);
  EXPECT_EQ(Orn::Wine_GetNativeTmpDir(), GetParam().expected);
}

// No slash is added or removed: "/var/folders/x/T" comes back without one at the end while the
// default "/tmp/" has one, so a caller cannot count on either form.
INSTANTIATE_TEST_SUITE_P(Values, NativeTmpDir,
                         ::testing::Values(VariableCase{"Set", L"/var/folders/x/T", L"/var/folders/x/T"},
                                           VariableCase{"SetWithSlash", L"/var/tmp/", L"/var/tmp/"},
                                           VariableCase{"Unset", nullptr, L"/tmp/"},
                                           VariableCase{"Empty", L"", L"/tmp/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AbsHomePath, NeedsTheShellScriptRunner) {
  try {
    Orn::GetAbsHomePath();
    FAIL() << "no exception";
  } catch (const Rtl::Exception& e) {
    // Caught through the base class, so the class is checked by its name as text.
    EXPECT_STREQ(e.ClassName(), L"EOrnInternalError");
    EXPECT_EQ(e.Message(),
              L"Internal Error: The host script \"GetAbsHomePath\" cannot run: this build has no shell script runner.");
  }
}

// Chrome OS is detected once per process: a child with the Android variables
// prints what each operation raises.
ORN_TEST_CHILD(NativeDirsOnChromeOS) {
  String text;
  // The order of this list fixes the order of the output lines that the parent test compares.
  for (auto operation : {&Orn::Wine_GetNativeHomeDir, &Orn::Wine_GetNativeWinePrefixDir, &Orn::Wine_GetNativeTmpDir,
                         &Orn::GetAbsHomePath}) {
    // The try sits inside the loop so that one refusal does not keep the remaining operations from
    // being called.
    try {
      // A call that returns leaves its result in the output, so the parent's failed comparison
      // shows what came back.
      text += L"no exception: " + operation() + L"\n";
    } catch (const Rtl::Exception& e) {
      text += String(e.ClassName()) + L": " + e.Message() + L"\n";
    }
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(NativeDirsOnChromeOS, EachOperationRefusesWithItsOwnMessage) {
  // Both variables are set before the child starts, because a process receives its environment at
  // creation.
  ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", L"/storage");
  ScopedEnvironmentVariable root(L"ANDROID_ROOT", L"/system");
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"NativeDirsOnChromeOS"));
  EXPECT_EQ(result.exitCode, 0u);
  // The last line comes from GetAbsHomePath yet names Wine_GetNativeHomeDir(). On Chrome OS this
  // refusal also takes the place of the missing script runner error expected above.
  EXPECT_EQ(result.output,
            "Exception: Internal Error: Wine_GetNativeHomeDir() cannot be called on Chrome OS.\n"
            "Exception: Internal Error: Wine_GetNativeWinePrefixDir() cannot be called on Chrome OS.\n"
            "Exception: Internal Error: Wine_GetNativeTmpDir() cannot be called on Chrome OS.\n"
            "Exception: Internal Error: Wine_GetNativeHomeDir() cannot be called on Chrome OS.\n");
}

}  // namespace
