// Path conversion under Wine: drive Z and the leading backslash, the
// special-folder list from the shell, and the places where the host is asked
// (other drives through the prefix's drive links, special folders' links,
// the tilde), checked against the host and against Wine's own winepath.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestOutsideWine.h"
#include "support/TestRaised.h"
#include "support/TestRegistryRedirect.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

// After runtime/win32/WinApi.h (through the headers above).
#include <shlobj.h>

namespace {

using Orn::String;
using OrnTest::RaisedClassAndMessage;

// The host's physical path of a native path.
String Physical(const String& native) { return OrnTest::HostCommandOutput(L"cd '" + native + L"' && pwd -P"); }

// Wine's own answer for a DOS path, from winepath in this prefix.
String WinePathUnix(const String& dosPath) {
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(L"winepath.exe -u " + OrnTest::QuoteArgument(dosPath));
  String answer = Rtl::Utf8ToWide(result.output);
  while (!answer.empty() && (answer.back() == L'\n' || answer.back() == L'\r')) answer.pop_back();
  return answer;
}

// --- Native to DOS ---------------------------------------------------------

struct PathCase {
  const wchar_t* input;
  const wchar_t* expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.input); }

class NativeToDos : public ::testing::TestWithParam<PathCase> {};

TEST_P(NativeToDos, ConvertsWithoutTheHost) {
  EXPECT_EQ(Orn::Wine_ConvertNativePathToDos(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, NativeToDos,
                         ::testing::Values(PathCase{L"/tmp/x", L"Z:\\tmp\\x"},
                                           PathCase{L"/Applications/Vantrel.app/Contents/Info.plist",
                                                    L"Z:\\Applications\\Vantrel.app\\Contents\\Info.plist"},
                                           PathCase{L"/", L"Z:\\"}, PathCase{L"a/b", L"a\\b"},
                                           PathCase{L"C:\\x", L"C:\\x"}, PathCase{L"name", L"name"},
                                           PathCase{L"", L""},
                                           PathCase{L"/with space/\"q\"", L"Z:\\with space\\\"q\""}));

TEST(NativeToDosHome, TildeIsTheHostsHome) {
  String home = OrnTest::HostCommandOutput(L"cd ~ && pwd -P");
  for (wchar_t& c : home)
    if (c == L'/') c = L'\\';
  EXPECT_EQ(Orn::Wine_ConvertNativePathToDos(L"~/Desktop"), L"Z:" + home + L"\\Desktop");
  EXPECT_EQ(Orn::Wine_ConvertNativePathToDos(L"~"), L"Z:" + home);
}

// --- DOS to native ---------------------------------------------------------

class DosToNativeOnDriveZ : public ::testing::TestWithParam<PathCase> {};

TEST_P(DosToNativeOnDriveZ, TakesTheHostsRoot) {
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(GetParam().input, /*escapeQuotes=*/false), GetParam().expected);
  EXPECT_EQ(Orn::ConvertQualifiedDosPath(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, DosToNativeOnDriveZ,
                         ::testing::Values(PathCase{L"Z:\\tmp\\a", L"/tmp/a"}, PathCase{L"\\tmp\\a", L"/tmp/a"},
                                           PathCase{L"Z:/tmp/a", L"/tmp/a"}, PathCase{L"Z:\\", L"/"},
                                           PathCase{L"\\", L"/"}, PathCase{L"Z:\\a b\\c\"d$e", L"/a b/c\"d$e"}));

// The converted path of a file on drive Z is the file the host shell sees.
TEST(DosToNativeOnTheHost, ShellReadsTheFileByItsConvertedPath) {
  OrnTest::HostTempFolder folder;
  const String file = folder.DosPath() + L"sp ace $x `y` \u00E9'q.txt";
  OrnTest::WriteFileBytes(file, "content");
  const String native = Orn::Wine_ConvertDosPathToNative(file, false);
  EXPECT_EQ(native, folder.NativePath() + L"sp ace $x `y` \u00E9'q.txt");

  const String copy = Orn::ShellQuote(folder.NativePath());
  const String script = L"cat \"" + Orn::ShellQuote(native) + L"\" > \"" + copy + L"out.tmp\" && mv \"" + copy +
                        L"out.tmp\" \"" + copy + L"out.txt\"\n";
  OrnTest::WriteFileBytes(folder.DosPath() + L"script.sh", Rtl::WideToUtf8(script));
  Orn::RunProcessAndCheck(L"/bin/sh " + folder.NativePath() + L"script.sh", L"", SW_HIDE, NORMAL_PRIORITY_CLASS, L"",
                          L"", nullptr, L"");
  ASSERT_TRUE(OrnTest::WaitForFile(folder.DosPath() + L"out.txt"));
  EXPECT_EQ(OrnTest::ReadFileBytes(folder.DosPath() + L"out.txt"), "content");
}

TEST(DosToNative, EmptyPathComesBackEmpty) { EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"", false), L""); }

TEST(DosToNative, EscapeQuotesPutsABackslashBeforeEachQuote) {
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"Z:\\a\"b\\\"c\"", /*escapeQuotes=*/true), L"/a\\\"b/\\\"c\\\"");
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"Z:\\a\"b", /*escapeQuotes=*/false), L"/a\"b");
}

class DosToNativeErrors : public ::testing::TestWithParam<PathCase> {};

TEST_P(DosToNativeErrors, NamesThePath) {
  EXPECT_EQ(RaisedClassAndMessage([] { Orn::Wine_ConvertDosPathToNative(GetParam().input, false); }),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DosToNativeErrors,
    ::testing::Values(
        PathCase{L"C:", L"Exception: Internal Error: Expected dos path (C:) to be longer."},
        PathCase{L"C", L"Exception: Internal Error: Expected dos path (C) to be longer."},
        PathCase{L"CX\\a", L"Exception: Internal Error: Expected dos path (CX\\a) to be fully qualified."},
        PathCase{L"C:x\\y", L"Exception: Internal Error: Expected dos path (C:x\\y) to be fully qualified."},
        PathCase{L"tmp\\a", L"Exception: Internal Error: Expected dos path (tmp\\a) to be fully qualified."},
        // Only a backslash in front means drive Z.
        PathCase{L"/tmp/a", L"Exception: Internal Error: Expected dos path (/tmp/a) to be fully qualified."}));

// Every drive but Z (the lower-case z included) is reached through the
// prefix's drive links, resolved on the host; Wine's winepath answers with
// the link itself, so the two are compared by their physical paths.
TEST(DosToNativeOtherDrives, FollowTheDriveLinkAsWinepathDoes) {
  const String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"C:\\windows", false), prefix + L"/drive_c/windows");
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"c:\\windows\\", false), prefix + L"/drive_c/windows/");
  EXPECT_EQ(Physical(Orn::Wine_ConvertDosPathToNative(L"C:\\windows", false)),
            Physical(WinePathUnix(L"C:\\windows")));
  // z: is drive Z, the host's root, as winepath says.
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"z:\\tmp\\a", false), L"/tmp/a");
  EXPECT_EQ(WinePathUnix(L"z:\\tmp\\a"), L"/tmp/a");
}

// Runs a script with the temporary folder given as a DOS path.
ORN_TEST_CHILD(RunScriptWithTempFolder) {
  OrnTest::ScopedEnvironmentVariable tmp(L"TMPDIR", args.at(0).c_str());
  String output;
  Orn::Wine_RunScript(L"Where", L"echo ok", L"", output);
  OrnTest::WriteChildOutput(output);
  return 0;
}

// The temporary folder on the lower-case drive z needs no host question
// (which would need the temporary folder).
TEST(DosToNativeOtherDrives, ATemporaryFolderOnLowerCaseZIsTheHostsRoot) {
  OrnTest::HostTempFolder folder;
  String lowerCase = folder.DosPath();
  lowerCase[0] = L'z';
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"RunScriptWithTempFolder", {lowerCase}));
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.output, "ok\n");
}

// A drive link in dosdevices whose relative target begins with "-" (an
// option to cd): the target is entered as a folder all the same.
TEST(DosToNativeOtherDrives, ARelativeTargetThatLooksLikeAnOptionIsAFolder) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"data").c_str(), nullptr));
  const String devices = Rtl::EnvironmentVariable(L"WINEPREFIX") + L"/dosdevices/";
  ASSERT_EQ(OrnTest::RunHostCommand(folder.DosPath(), L"ln -sfn '" + folder.NativePath() + L"data' '" + devices +
                                                          L"-P-orn-tests' && ln -sfn -- -P-orn-tests '" + devices +
                                                          L"n:'"),
            0);
  struct RemoveLinks {
    String Folder, Devices;
    ~RemoveLinks() { OrnTest::RunHostCommand(Folder, L"rm -f '" + Devices + L"n:' '" + Devices + L"-P-orn-tests'"); }
  } removeLinks{folder.DosPath(), devices};
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"N:\\x", false), Physical(folder.NativePath() + L"data") + L"/x");
}

// Converts the DOS path given.
ORN_TEST_CHILD(ConvertDosPathToNative) {
  OrnTest::WriteChildOutput(Orn::Wine_ConvertDosPathToNative(args.at(0), false));
  return 0;
}

// Under LC_ALL=C (what a macOS program started from the Finder usually
// gets) a link's target is read as stored, not as a description with its
// letters escaped. The child runs in the session's prefix for other locales.
TEST(DosToNativeOtherDrives, ADriveLinkedToAFolderWithNonAsciiLettersUnderTheCLocale) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"Laufwerk \u00DC").c_str(), nullptr));
  const String link = OrnTest::SessionPrefixPath(L"locale") + L"/dosdevices/o:";
  ASSERT_EQ(OrnTest::RunHostCommand(folder.DosPath(),
                                    L"ln -sfn '" + folder.NativePath() + L"Laufwerk \u00DC' '" + link + L"'"),
            0);
  struct RemoveLink {
    String Folder, Link;
    ~RemoveLink() { OrnTest::RunHostCommand(Folder, L"rm -f '" + Link + L"'"); }
  } removeLink{folder.DosPath(), link};
  const String answer = OrnTest::HostCommandOutput(
      L"WINEPREFIX='" + OrnTest::SessionPrefixPath(L"locale") + L"' LC_ALL=C WINEDEBUG=-all '" +
      String(ORN_WINE_LOADER) + L"' '" + OrnTest::TestExePath() + L"' --orn-child ConvertDosPathToNative 'O:\\x'");
  EXPECT_EQ(answer, folder.NativePath() + L"Laufwerk \u00DC/x");
}

// A drive mapped to a host folder through a link in dosdevices.
TEST(DosToNativeOtherDrives, AMappedDriveIsItsHostFolder) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"data").c_str(), nullptr));
  const String prefix = Rtl::EnvironmentVariable(L"WINEPREFIX");
  const String link = prefix + L"/dosdevices/m:";
  ASSERT_EQ(OrnTest::RunHostCommand(folder.DosPath(), L"ln -sfn '" + folder.NativePath() + L"data' '" + link + L"'"),
            0);
  struct RemoveLink {
    String Folder, Link;
    ~RemoveLink() { OrnTest::RunHostCommand(Folder, L"rm -f '" + Link + L"'"); }
  } removeLink{folder.DosPath(), link};
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"M:\\sub dir\\x.txt", false),
            folder.NativePath() + L"data/sub dir/x.txt");
  EXPECT_EQ(Physical(Orn::Wine_ConvertDosPathToNative(L"M:\\", false)), Physical(WinePathUnix(L"M:\\")));
}

// A link's target is a name byte for byte: one that ends in a blank or a
// line break is not the sibling folder without that end. Once the sibling
// took the conversion, and a removal on the drive deleted the sibling's
// canary. Each case asks a child of its own, since drive roots are kept for
// a process's run.
struct TargetEndCase {
  const char* name;
  const char* end;  // as printf writes it
  bool relative;
};

void PrintTo(const TargetEndCase& c, std::ostream* os) { *os << c.name; }

class DriveLinkTargetEnds : public ::testing::TestWithParam<TargetEndCase> {};

TEST_P(DriveLinkTargetEnds, AreKeptAndTheSiblingsCanarySurvivesARemoval) {
  OrnTest::HostTempFolder folder;
  const String link = Rtl::EnvironmentVariable(L"WINEPREFIX") + L"/dosdevices/u:";
  const String target =
      GetParam().relative ? L"\"$(echo \"$devices\" | sed 's|[^/][^/]*|..|g; s|^/||')$PWD/$d\"" : L"\"$PWD/$d\"";
  ASSERT_EQ(OrnTest::RunHostCommand(folder.DosPath(), L"d=$(printf 'udrv" + Rtl::Utf8ToWide(GetParam().end) +
                                                          L"x') && d=${d%x} && devices='" +
                                                          link.substr(0, link.size() - 3) +
                                                          L"' && mkdir -p udrv/sub \"$d/sub\" && echo canary > "
                                                          L"udrv/sub/canary.txt && ln -sfn " +
                                                          target + L" '" + link + L"'"),
            0);
  struct RemoveLink {
    String Folder, Link;
    ~RemoveLink() { OrnTest::RunHostCommand(Folder, L"rm -f '" + Link + L"'"); }
  } removeLink{folder.DosPath(), link};
  const String expected = OrnTest::HostCommandOutput(L"printf '" + folder.NativePath() + L"udrv" +
                                                     Rtl::Utf8ToWide(GetParam().end) + L"/subx'");
  const std::vector<String> answers =
      OrnTest::AskFolderChild({L"Native:U:\\sub", L"RemoveNonEmptyDir:U:\\sub"}).Texts;
  EXPECT_EQ(answers[0] + L"x", expected);
  EXPECT_EQ(answers[1], L"done");
  EXPECT_TRUE(OrnTest::Exists(folder.DosPath() + L"udrv\\sub\\canary.txt"));
  EXPECT_EQ(OrnTest::HostCommandOutput(L"cd '" + folder.NativePath() + L"' && ls -A udrv?"), L"");
}

INSTANTIATE_TEST_SUITE_P(Targets, DriveLinkTargetEnds,
                         ::testing::Values(TargetEndCase{"Space", " ", false}, TargetEndCase{"Tab", "\\t", false},
                                           TargetEndCase{"LineFeed", "\\n", false},
                                           TargetEndCase{"CarriageReturn", "\\r", false},
                                           TargetEndCase{"RelativeSpace", " ", true},
                                           TargetEndCase{"RelativeLineFeed", "\\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without WINEPREFIX the prefix is ~/.wine: its drive links are looked up
// under the expanded home, since a script takes a quoted "~" literally. A
// missing link stands for the drive's root itself.
TEST(DosToNativeOtherDrives, WithoutPrefixTheDriveLinkLiesInTheExpandedHome) {
  OrnTest::ScopedEnvironmentVariable noPrefix(L"WINEPREFIX", nullptr);
  const String home = Orn::GetExpandedHomeDir();
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"Q:\\x\\y", false), home + L"/.wine/dosdevices/q:/x/y");
  // The root is kept for the run.
  OrnTest::ScopedEnvironmentVariable otherPrefix(L"WINEPREFIX", L"/elsewhere");
  EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(L"Q:\\z", false), home + L"/.wine/dosdevices/q:/z");
}

// --- Special folders -------------------------------------------------------

constexpr int kSpecialFolders[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYVIDEO,
                                   CSIDL_MYMUSIC};

TEST(SpecialFolders, ShellGivesAllFiveInThePrefix) {
  for (const int csidl : kSpecialFolders) {
    const String folder = Orn::GetSpecialFolderPath(csidl);
    EXPECT_EQ(folder.substr(1, 2), L":\\") << csidl;
  }
  EXPECT_TRUE(Orn::EndsWithStr(Orn::GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), L"\\Desktop"));
}

TEST(SpecialFolders, FolderTheShellDoesNotKnowIsEmpty) { EXPECT_EQ(Orn::GetSpecialFolderPath(0x7F), L""); }

TEST(SpecialFolders, IndexFollowsTheTableAndIgnoresCase) {
  for (int index = 0; index < 5; ++index) {
    const String folder = Orn::GetSpecialFolderPath(kSpecialFolders[index]);
    EXPECT_EQ(Orn::IndexOfSpecialFolder(folder), index);
    EXPECT_EQ(Orn::IndexOfSpecialFolder(Orn::LowerCaseLocale(folder)), index);
    EXPECT_EQ(Orn::IndexOfSpecialFolder(folder + L"\\x.txt"), index);
    EXPECT_EQ(Orn::IndexOfSpecialFolder(folder + L"/x.txt"), index);
    EXPECT_EQ(Orn::IndexOfSpecialFolder(folder + L"x"), -1);
  }
  EXPECT_EQ(Orn::IndexOfSpecialFolder(L"Z:\\tmp"), -1);
  EXPECT_EQ(Orn::IndexOfSpecialFolder(L"\\tmp"), -1);
}

// Wine links the special folders to host folders where the host has them;
// either way the converted path is the folder's physical host path.
TEST(SpecialFolders, PathInsideOneTakesTheFoldersHostPath) {
  for (const int csidl : kSpecialFolders) {
    const String folder = Orn::GetSpecialFolderPath(csidl);
    const String native = Orn::Wine_ConvertDosPathToNative(folder + L"\\sub\\x.txt", false);
    EXPECT_TRUE(native.ends_with(L"/sub/x.txt")) << Rtl::WideToUtf8(native);
    const String folderNative = native.substr(0, native.size() - 10);
    EXPECT_EQ(Physical(folderNative), Physical(WinePathUnix(folder))) << Rtl::WideToUtf8(folder);
    EXPECT_EQ(Orn::Wine_ConvertDosPathToNative(Orn::LowerCaseLocale(folder), false), folderNative);
  }
}

TEST(LoginUserName, IsTheUserWineRunsAs) {
  EXPECT_FALSE(Orn::GetLoginUserName().empty());
  EXPECT_EQ(Orn::GetLoginUserName(), Rtl::EnvironmentVariable(L"USERNAME"));
}

// --- Link resolution -------------------------------------------------------

TEST(ResolveSymLink, ConversionErrorsComeFirst) {
  EXPECT_EQ(RaisedClassAndMessage([] { Orn::Wine_ResolveSymLink(L"C:", true); }),
            L"Exception: Internal Error: Expected dos path (C:) to be longer.");
}

TEST(ResolveSymLink, GivesThePhysicalFolderBehindLinks) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"real").c_str(), nullptr));
  OrnTest::MakeHostSymlink(folder.DosPath(), L"real", L"link");
  struct RemoveLink {
    String Folder;
    ~RemoveLink() { OrnTest::RunHostCommand(Folder, L"rm -f link"); }
  } removeLink{folder.DosPath()};
  const String real = Physical(folder.NativePath() + L"real");
  EXPECT_EQ(Orn::Wine_ResolveSymLink(folder.DosPath() + L"link", /*returnNative=*/true), real);
  EXPECT_EQ(Orn::Wine_ResolveSymLink(folder.DosPath() + L"link\\", /*returnNative=*/false),
            Orn::Wine_ConvertNativePathToDos(real));
  // A folder the shell cannot enter: the converted path itself.
  EXPECT_EQ(Orn::Wine_ResolveSymLink(folder.DosPath() + L"missing", true), folder.NativePath() + L"missing");
}

// --- Chrome OS -------------------------------------------------------------

// Chrome OS is detected once per process, so a child with the Android
// variables answers.
ORN_TEST_CHILD(ConvertPathsOnChromeOS) {
  const String text = Orn::Wine_ConvertNativePathToDos(L"/tmp/x") + L"\n" +
                      Orn::Wine_ConvertNativePathToDos(L"~/x") + L"\n" +
                      Orn::Wine_ConvertDosPathToNative(L"Z:\\tmp\\x", false) + L"\n" +
                      Orn::Wine_ConvertDosPathToNative(L"C:\\a\"b", true) + L"\n";
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(PathConversionOnChromeOS, PathsComeBackUnchanged) {
  OrnTest::ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", L"/storage");
  OrnTest::ScopedEnvironmentVariable root(L"ANDROID_ROOT", L"/system");
  EXPECT_TRUE(OrnTest::ChildPrints(L"ConvertPathsOnChromeOS", "/tmp/x\n~/x\nZ:\\tmp\\x\nC:\\a\\\"b\n"));
}

// --- Outside Wine ----------------------------------------------------------

// A child told by the administrator's override that it does not run under
// Wine prints, one a line, what each operation answers or raises.
ORN_TEST_CHILD(ConvertPathsOutsideWine) {
  OrnTest::WriteChildOutput(OrnTest::OperationOutcomes({
      [] { return Orn::Wine_ConvertNativePathToDos(L"/tmp/x"); },
      [] { return Orn::Wine_ConvertNativePathToDos(L"~/x"); },
      [] { return Orn::Wine_ConvertDosPathToNative(L"Z:\\tmp", false); },
      [] { return Orn::Wine_ResolveSymLink(L"Z:\\tmp", true); },
      [] { return Orn::Wine_GetNativeWinePrefixDir(); },
  }));
  return 0;
}

TEST(PathConversionOutsideWine, OnlyNativeToDosWorksWithoutTilde) {
  const String output = OrnTest::RunChildOutsideWine(L"ConvertPathsOutsideWine");
  const std::vector<String> lines = OrnTest::SplitLines(output);
  ASSERT_EQ(lines.size(), 5u) << Rtl::WideToUtf8(output);
  const String assertion = L"EAssertionFailed: ";
  const String unit = L" (lib\\OrnLX\\OrnLXUtils, line ";
  EXPECT_EQ(lines[0], L"answer: Z:\\tmp\\x");
  // The tilde needs the home, whose marker asserts Wine: the runtime's text.
  EXPECT_TRUE(lines[1].starts_with(assertion + L"Assertion failure" + unit)) << Rtl::WideToUtf8(lines[1]);
  EXPECT_TRUE(lines[2].starts_with(
      assertion + L"Internal Error: Wine_ConvertDosPathToNative can only be used under WINE." + unit))
      << Rtl::WideToUtf8(lines[2]);
  EXPECT_TRUE(
      lines[3].starts_with(assertion + L"Internal Error: Wine_ResolveSymLink can only be used under WINE." + unit))
      << Rtl::WideToUtf8(lines[3]);
  EXPECT_TRUE(lines[4].starts_with(assertion + L"Assertion failure" + unit)) << Rtl::WideToUtf8(lines[4]);
}

}  // namespace
