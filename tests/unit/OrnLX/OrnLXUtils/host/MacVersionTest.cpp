// The macOS version text from what the host's sw_vers printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OrnLX/OrnLXUtils/host/MacVersion.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

struct SwVersCase {
  const char* name;
  const wchar_t* output;
  const wchar_t* expected;
};

void PrintTo(const SwVersCase& c, std::ostream* os) { *os << c.name; }

class MacVersionFromSwVersCases : public ::testing::TestWithParam<SwVersCase> {};

TEST_P(MacVersionFromSwVersCases, JoinsProductNameVersionAndBuild) {
  EXPECT_EQ(Orn::MacVersionFromSwVers(GetParam().output), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, MacVersionFromSwVersCases,
    ::testing::Values(
        SwVersCase{"Ventura", L"ProductName:\t\tmacOS\nProductVersion:\t\t13.4\nBuildVersion:\t\t22F66\n",
                   L"macOS, 13.4, 22F66"},
        SwVersCase{"OldMacOSX", L"ProductName:\tMac OS X\r\nProductVersion:\t10.6.8\r\nBuildVersion:\t10K549\r\n",
                   L"Mac OS X, 10.6.8, 10K549"},
        SwVersCase{"OrderOfLinesDoesNotMatter", L"BuildVersion: 22F66\nProductName: macOS\nProductVersion: 13.4",
                   L"macOS, 13.4, 22F66"},
        SwVersCase{"NamesIgnoreCase", L"productname: macOS\nPRODUCTVERSION: 14.0\nbuildversion: 23A344",
                   L"macOS, 14.0, 23A344"},
        SwVersCase{"ValueKeepsLaterColons", L"ProductName: macOS\nProductVersion: 13.4\nBuildVersion: a:b",
                   L"macOS, 13.4, a:b"},
        // A missing name still leaves its separator once the text has begun.
        SwVersCase{"VersionMissing", L"ProductName: macOS\nBuildVersion: 22F66", L"macOS, , 22F66"},
        SwVersCase{"OnlyLaterNames", L"ProductVersion: 13.4\nBuildVersion: 22F66\nmacOS", L"n/a"},
        SwVersCase{"NotMac", L"ProductName: Linux\nProductVersion: 6.1\nBuildVersion: x", L"n/a"},
        // Without any of the three names the whole output, as comma text, is kept if it mentions macOS.
        SwVersCase{"NoNamesMentioningMac", L"this is macOS\nsecond", L"\"this is macOS\",second"},
        SwVersCase{"NoNamesMentioningMacOsX", L"Mac OS X\n\"quoted\"", L"\"Mac OS X\",\"\"\"quoted\"\"\""},
        SwVersCase{"NoNamesCommaInLine", L"MACOS,a", L"\"MACOS,a\""},
        SwVersCase{"NoNamesNotMac", L"sw_vers: command not found\n", L"n/a"}, SwVersCase{"Empty", L"", L"n/a"}));

// The answer, or the class of what was raised instead.
Orn::String AnswerOrError(const std::function<Orn::String()>& question) {
  try {
    return question();
  } catch (const Rtl::Exception& e) {
    return e.ClassName();
  }
}

Orn::String MacOrNot() { return Orn::IsMac() ? L"Mac" : L"not Mac"; }

// Asks for the macOS version twice; with a folder given, the first question
// meets it as the temporary folder, which takes no new folder, so no script
// can run. Prints each answer or error, then IsMac.
ORN_TEST_CHILD(AskMacVersion) {
  Orn::String text;
  for (int round = 0; round < 2; ++round) {
    const bool failing = round == 0 && !args.empty();
    OrnTest::ScopedEnvironmentVariable tmp(L"TMPDIR", failing ? args[0].c_str() : L"/tmp");
    text += AnswerOrError(&Orn::GetMacVersionString) + L"\n";
  }
  OrnTest::WriteChildOutput(text + AnswerOrError(&MacOrNot));
  return 0;
}

// What the child (by default the one that asks twice) prints when it starts
// from the host with a stand-in sw_vers (script: its body) first on the
// host's PATH: the host's PATH reaches the scripts of a Wine process started
// with it.
Orn::String AnswersWithSwVers(const std::string& script, const Orn::String& child = L"AskMacVersion") {
  OrnTest::HostTempFolder folder;
  OrnTest::WriteFileBytes(folder.DosPath() + L"sw_vers", std::string("#!/bin/sh\n") + script);
  EXPECT_EQ(OrnTest::RunHostCommand(folder.DosPath(), L"chmod +x sw_vers"), 0);
  return OrnTest::HostCommandOutput(L"PATH='" + folder.NativePath() + L"':\"$PATH\" WINEDEBUG=-all '" +
                                    Orn::String(ORN_WINE_LOADER) + L"' '" + OrnTest::TestExePath() +
                                    L"' --orn-child " + child);
}

constexpr const char* kPrintsVentura =
    "printf 'ProductName:\\tmacOS\\nProductVersion:\\t13.4\\nBuildVersion:\\t22F66\\n'\n";

TEST(MacVersionOnTheHost, ComesFromSwVers) {
  EXPECT_EQ(AnswersWithSwVers(kPrintsVentura), L"macOS, 13.4, 22F66\nmacOS, 13.4, 22F66\nMac");
}

// A sw_vers that prints the names and then fails has not answered.
TEST(MacVersionOnTheHost, ASwVersThatFailsIsNoAnswer) {
  EXPECT_EQ(AnswersWithSwVers(std::string(kPrintsVentura) + "exit 1\n"), L"n/a\nn/a\nnot Mac");
}

// Asks once, with the temporary folder (where the script lies) given.
ORN_TEST_CHILD(AskMacVersionWithTempFolder) {
  OrnTest::ScopedEnvironmentVariable tmp(L"TMPDIR", args.at(0).c_str());
  OrnTest::WriteChildOutput(AnswerOrError(&Orn::GetMacVersionString) + L"\n" + AnswerOrError(&MacOrNot));
  return 0;
}

// A sw_vers that kills the shell that ran it ends each question at once
// with the script runner's error (the child runs under the hang guard).
// A failed script leaves its folder to the clean-up: the test's own
// temporary folder takes it.
TEST(MacVersionOnTheHost, ASwVersThatKillsItsShellIsAnErrorNotAHang) {
  OrnTest::HostTempFolder scripts;
  EXPECT_EQ(AnswersWithSwVers("kill -KILL $PPID\n", L"AskMacVersionWithTempFolder '" + scripts.NativePath() + L"'"),
            L"EExtraInfoException\nEExtraInfoException");
}

// Without sw_vers the shell's complaint names the script's path; a folder
// named "macOS" on it (a user's home, say) does not make the host a Mac.
TEST(MacVersionOnTheHost, TheShellsComplaintIsNoAnswer) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"macOS fan").c_str(), nullptr));
  OrnTest::TempFolder workingFolder;
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(
      OrnTest::ChildCommandLine(L"AskMacVersionWithTempFolder", {folder.NativePath() + L"macOS fan/"}),
      OrnTest::kHangGuardMs, workingFolder.Path());
  EXPECT_EQ(result.output, "n/a\nnot Mac");
}

TEST(MacVersionOnTheHost, WithoutSwVersItIsNotAMac) {
  OrnTest::TempFolder workingFolder;
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"AskMacVersion"),
                                                               OrnTest::kHangGuardMs, workingFolder.Path());
  EXPECT_EQ(result.output, "n/a\nn/a\nnot Mac");
}

// A failed check is not kept as an empty text (which would count as macOS):
// the next question asks the host again.
TEST(MacVersionOnTheHost, AFailedCheckIsAskedAgain) {
  OrnTest::HostTempFolder refusing;
  const OrnTest::ImmutableFolder immutable(refusing);
  if (!immutable.Immutable()) GTEST_SKIP() << "the file system of /tmp has no immutable flag (chattr +i failed)";
  OrnTest::TempFolder workingFolder;
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"AskMacVersion", {refusing.NativePath()}),
                             OrnTest::kHangGuardMs, workingFolder.Path());
  EXPECT_EQ(result.output, "EOrnGeneralError\nn/a\nnot Mac");
}

}  // namespace
