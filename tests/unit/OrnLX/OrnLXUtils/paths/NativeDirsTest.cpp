// The host's home marker, prefix folder and temporary folder under Wine.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;
using OrnTest::ScopedEnvironmentVariable;

TEST(NativeHomeDir, IsTheTildeMarker) { EXPECT_EQ(Orn::Wine_GetNativeHomeDir(), L"~"); }

struct VariableCase {
  const char* name;
  const wchar_t* value;  // null: not set
  const wchar_t* expected;
};

class NativeWinePrefixDir : public ::testing::TestWithParam<VariableCase> {};

TEST_P(NativeWinePrefixDir, IsWineprefixOrTheDefaultPrefix) {
  ScopedEnvironmentVariable prefix(L"WINEPREFIX", GetParam().value);
  EXPECT_EQ(Orn::Wine_GetNativeWinePrefixDir(), GetParam().expected);
}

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

INSTANTIATE_TEST_SUITE_P(Values, NativeTmpDir,
                         ::testing::Values(VariableCase{"Set", L"/var/folders/x/T", L"/var/folders/x/T"},
                                           VariableCase{"SetWithSlash", L"/var/tmp/", L"/var/tmp/"},
                                           VariableCase{"Unset", nullptr, L"/tmp/"},
                                           VariableCase{"Empty", L"", L"/tmp/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AbsHomePath, IsTheHostsPhysicalHome) {
  const String home = OrnTest::HostCommandOutput(L"cd ~ && pwd -P");
  ASSERT_TRUE(home.starts_with(L"/"));
  EXPECT_EQ(Orn::GetAbsHomePath(), home);
  EXPECT_EQ(Orn::LastAbsHomePath(), home);
}

struct AnswerCase {
  const char* name;
  const wchar_t* output;
  const wchar_t* home;
};

class AbsHomeFromScriptOutput : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AbsHomeFromScriptOutput, TakesOnlyOneLineThatIsAnAbsolutePath) {
  EXPECT_EQ(Orn::AbsHomeFromScriptOutput(GetParam().output), GetParam().home);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AbsHomeFromScriptOutput,
                         ::testing::Values(AnswerCase{"Home", L"/Users/ann\n", L"/Users/ann"},
                                           AnswerCase{"Blanks", L"  /home/b c \r\n\n", L"/home/b c"},
                                           AnswerCase{"Root", L"/\n", L"/"}, AnswerCase{"Nothing", L"", L""},
                                           AnswerCase{"OneLineError", L"sh: 1: cd: can't cd to ~\n", L""},
                                           AnswerCase{"ErrorThenPath", L"sh: cd: no such folder\n/tmp\n", L""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Prints the home the host names, or the error.
ORN_TEST_CHILD(AskAbsHomePath) {
  String text;
  try {
    text = Orn::GetAbsHomePath();
  } catch (const Rtl::Exception& e) {
    text = String(e.ClassName()) + L": " + e.Message();
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

// HOME reaches the host shell as the Wine loader was started with it: the
// child starts from the host.
String HomeAnswerWith(const String& homeAssignment) {
  return OrnTest::HostCommandOutput(homeAssignment + L" WINEDEBUG=-all '" + String(ORN_WINE_LOADER) + L"' '" +
                                    OrnTest::TestExePath() + L"' --orn-child AskAbsHomePath");
}

TEST(AbsHomePathOnTheHost, IsTheFolderHomeNames) {
  OrnTest::HostTempFolder folder;
  EXPECT_EQ(HomeAnswerWith(L"HOME='" + folder.NativePath() + L"'"),
            folder.NativePath().substr(0, folder.NativePath().size() - 1));
}

// Neither the shell's working folder (where "cd" with an empty HOME stays)
// nor a made-up folder is a home.
TEST(AbsHomePathOnTheHost, WithoutAUsableHomeRaises) {
  const String error =
      L"EExtraInfoException: Internal Error: The host names no home folder (HOME is empty or no folder).";
  EXPECT_EQ(HomeAnswerWith(L"HOME="), error);
  EXPECT_EQ(HomeAnswerWith(L"HOME=/no-such-home-of-the-tests"), error);
  EXPECT_EQ(HomeAnswerWith(L"HOME=relative/home"), error);
}

// Chrome OS is detected once per process: a child with the Android variables
// prints what each operation raises.
ORN_TEST_CHILD(NativeDirsOnChromeOS) {
  String text;
  for (auto operation : {&Orn::Wine_GetNativeHomeDir, &Orn::Wine_GetNativeWinePrefixDir, &Orn::Wine_GetNativeTmpDir,
                         &Orn::GetAbsHomePath}) {
    try {
      text += L"no exception: " + operation() + L"\n";
    } catch (const Rtl::Exception& e) {
      text += String(e.ClassName()) + L": " + e.Message() + L"\n";
    }
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(NativeDirsOnChromeOS, EachOperationRefusesWithItsOwnMessage) {
  ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", L"/storage");
  ScopedEnvironmentVariable root(L"ANDROID_ROOT", L"/system");
  EXPECT_TRUE(OrnTest::ChildPrints(
      L"NativeDirsOnChromeOS",
      "Exception: Internal Error: Wine_GetNativeHomeDir() cannot be called on Chrome OS.\n"
      "Exception: Internal Error: Wine_GetNativeWinePrefixDir() cannot be called on Chrome OS.\n"
      "Exception: Internal Error: Wine_GetNativeTmpDir() cannot be called on Chrome OS.\n"
      "Exception: Internal Error: Wine_GetNativeHomeDir() cannot be called on Chrome OS.\n"));
}

}  // namespace
