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
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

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

// Only an existing absolute folder is taken, exactly as set: a relative one
// would lie below any working folder, and a literal tilde would need the
// home, which a script in this very folder finds.
TEST_P(NativeTmpDir, IsTmpdirWhenAnExistingAbsoluteFolderElseSlashTmpSlash) {
  ScopedEnvironmentVariable tmp(L"TMPDIR", GetParam().value);
  EXPECT_EQ(Orn::Wine_GetNativeTmpDir(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, NativeTmpDir,
                         ::testing::Values(VariableCase{"Set", L"/var/tmp", L"/var/tmp"},
                                           VariableCase{"SetWithSlash", L"/var/tmp/", L"/var/tmp/"},
                                           VariableCase{"Missing", L"/var/folders/x/T", L"/tmp/"},
                                           VariableCase{"Relative", L"var/tmp", L"/tmp/"},
                                           VariableCase{"LiteralTilde", L"~/x", L"/tmp/"},
                                           VariableCase{"AFile", L"/bin/sh", L"/tmp/"},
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

TEST_P(AbsHomeFromScriptOutput, TakesTheFramedAnswerWhenItIsAnAbsolutePath) {
  EXPECT_EQ(Orn::AbsHomeFromScriptOutput(GetParam().output), GetParam().home);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, AbsHomeFromScriptOutput,
    ::testing::Values(AnswerCase{"Home", L"orn-answer</Users/ann>orn-answer", L"/Users/ann"},
                      AnswerCase{"BlanksAndBreaksKept", L"orn-answer</home/b c \r\n>orn-answer", L"/home/b c \r\n"},
                      AnswerCase{"Root", L"orn-answer</>orn-answer", L"/"}, AnswerCase{"Nothing", L"", L""},
                      AnswerCase{"OneLineError", L"sh: 1: cd: can't cd to ~\n", L""},
                      AnswerCase{"BareLine", L"/Users/ann\n", L""},
                      AnswerCase{"Relative", L"orn-answer<Users/ann>orn-answer", L""},
                      AnswerCase{"ComplaintThenAnswer", L"sh: warning\norn-answer</tmp>orn-answer", L"/tmp"}),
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

// A TMPDIR that is no existing absolute folder is not used: a literal tilde
// once sent the home's script to the home to find its folder, until the
// stack overflowed; a relative one left a folder in the working folder.
// (The child sets TMPDIR itself: Wine's own server keeps its socket there.)
TEST(AbsHomePathOnTheHost, ATmpdirThatIsNoAbsoluteFolderIsNotUsed) {
  OrnTest::HostTempFolder folder;
  const String home = folder.NativePath().substr(0, folder.NativePath().size() - 1);
  for (const wchar_t* tmpdir : {L"~/x", L"~", L"relative-tmp", L"/no-such-tmp-of-the-tests/"}) {
    const std::vector<String> answers =
        OrnTest::AskFolderChildThroughHost(
            {L"SetCurrentDir:" + folder.DosPath(), L"SetEnv:TMPDIR=" + String(tmpdir), L"Home"},
            OrnTest::ChildHost::Wine, L"HOME=" + OrnTest::ShellWord(home))
            .Texts;
    EXPECT_EQ(answers[2], home) << Rtl::WideToUtf8(tmpdir);
    EXPECT_EQ(OrnTest::HostCommandOutput(L"cd '" + folder.NativePath() +
                                         L"' && ls -d '~' relative-tmp 2>/dev/null || true"),
              L"")
        << Rtl::WideToUtf8(tmpdir);
  }
}

// A home is a name byte for byte: one that ends in a blank or a line break
// is not the folder beside it without that end, where the data folder would
// then be made. The answers come framed, so line breaks survive.
TEST(AbsHomePathOnTheHost, AHomeEndingInABlankOrALineBreakIsKeptWhole) {
  for (const wchar_t* end : {L" ", L"\t", L"\n", L"\r"}) {
    OrnTest::HostTempFolder folder;
    const String home = folder.NativePath() + L"home" + end;
    ASSERT_EQ(OrnTest::RunHostCommand(folder.DosPath(), L"mkdir " + OrnTest::ShellWord(home)), 0);
    const std::vector<String> answers =
        OrnTest::AskFolderChildThroughHost({L"Home", L"LocalAppData"}, OrnTest::ChildHost::Wine,
                                           L"HOME=" + OrnTest::ShellWord(home))
            .Texts;
    EXPECT_EQ(answers[0], home) << Rtl::WideToUtf8(end);
    // Windows drops a trailing blank of a name in a plain path: the data
    // folder below such a home is still made beside it (left open).
    if (end[0] == L' ') continue;
    // Made in the home, or refused by Windows: never beside it.
    EXPECT_FALSE(OrnTest::Exists(folder.DosPath() + L"home"))
        << Rtl::WideToUtf8(end) << " -> " << Rtl::WideToUtf8(answers[1]);
  }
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
