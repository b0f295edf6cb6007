// The temporary folder, the per-process folder and unique names in it, each
// in the places the host decides: under Wine before and after the data
// folder is known, and outside Wine.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "OrnLX/OrnLXUtils/files/FileTimeStamp.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

namespace {

using Orn::String;

bool IsFolder(const String& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Matches(const String& text, const String& pattern) {
  return std::regex_match(Rtl::WideToUtf8(text), std::regex(Rtl::WideToUtf8(pattern)));
}

String Escaped(const String& text) {
  String escaped;
  for (const wchar_t c : text) {
    if (String(L"\\.^$|()[]{}*+?").find(c) != String::npos) escaped += L'\\';
    escaped += c;
  }
  return escaped;
}

TEST(TempDir, UnderWineBeforeTheDataFolderIsTheHostsTemporaryFolder) {
  OrnTest::HostTempFolder hostTemp;
  {
    OrnTest::ScopedEnvironmentVariable tmpdir(L"TMPDIR", hostTemp.NativePath().c_str());
    const OrnTest::FolderChildAnswers answers =
        OrnTest::AskFolderChild({L"Temp", L"ProcessTemp", L"PreviousIsFolder", L"Pid"});
    EXPECT_EQ(answers.Texts[0], hostTemp.DosPath());
    EXPECT_EQ(answers.Texts[1], hostTemp.DosPath() + L"OrnTests_tmp\\" + answers.Texts[3] + L"\\");
    EXPECT_EQ(answers.Texts[2], L"True");
  }
  OrnTest::ScopedEnvironmentVariable noTmpdir(L"TMPDIR", nullptr);
  EXPECT_EQ(OrnTest::AskFolderChild({L"Temp"}).Texts[0], L"Z:\\tmp\\");
}

TEST(TempDir, UnderWineWithTheDataFolderLiesInIt) {
  OrnTest::TempFolder data;
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetDataDir:" + data.Path(), L"Temp", L"ProcessTemp", L"PreviousIsFolder", L"Pid"});
  const String temp = data / L"Ornivox\\OrnTests\\Temp\\";
  EXPECT_EQ(answers.Texts[1], temp);
  // The folder's path names the program: the per-process folders need no second name.
  EXPECT_EQ(answers.Texts[2], temp + L"tmp_" + answers.Texts[4] + L"\\");
  EXPECT_EQ(answers.Texts[3], L"True");
  // Empty, it went with the shutdown's sweep of empty folders.
  EXPECT_FALSE(IsFolder(answers.Texts[2]));
  EXPECT_TRUE(IsFolder(temp));
}

TEST(TempDir, OutsideWineIsTheSystemsTemporaryFolder) {
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(
      {L"Temp", L"SystemTemp", L"ProcessTemp", L"PreviousIsFolder", L"Pid"}, OrnTest::ChildHost::NotWine);
  const String system = Rtl::TempPath();
  EXPECT_EQ(answers.Texts[0], system);
  EXPECT_EQ(answers.Texts[1], system);
  const String perProcess = system + L"OrnTests_tmp\\" + answers.Texts[4] + L"\\";
  EXPECT_EQ(answers.Texts[2], perProcess);
  EXPECT_EQ(answers.Texts[3], L"True");
  // Empty, it went with the shutdown's clean-up of the per-process folders.
  EXPECT_FALSE(IsFolder(perProcess));
}

TEST(UniqueTempFileName, LiesInThePerProcessFolderUnderAFreeName) {
  const String folder = Orn::GetProcessTempDir();
  std::set<String> names;
  for (int i = 0; i < 20; ++i) {
    const String name = Orn::GetUniqueTempFileName(L".sh");
    EXPECT_TRUE(Matches(name, Escaped(folder) + L"tmp-[0-9A-F]{8}\\.sh")) << Rtl::WideToUtf8(name);
    EXPECT_EQ(::GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_TRUE(Matches(Orn::GetUniqueTempFileName(L""), Escaped(folder) + L"tmp-[0-9A-F]{8}"));
}

// The time the search takes, as milliseconds passed after so many tries,
// with a limit of 100 ms.
struct GiveUpCase {
  const char* name;
  Orn::TScopedUniqueNameTimeForTesting::TElapsed elapsed;
  int tries;
};

void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

class UniqueNameSearch : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(UniqueNameSearch, GivesUpAfterTheTriesItsTimeAllows) {
  OrnTest::TempFolder folder;
  // Every candidate name leads back to one file that exists.
  OrnTest::WriteFileBytes(folder / L"taken", "x");
  const Orn::TScopedUniqueNameTimeForTesting time(GetParam().elapsed);
  String name;
  int tries = 0;
  EXPECT_FALSE(Orn::TryMakeUniqueFileName(L"\\..\\taken", folder.Path(), L"p", 100, name, tries));
  EXPECT_EQ(tries, GetParam().tries);
  EXPECT_TRUE(Matches(name, Escaped(folder.Path()) + L"p-[0-9A-F]{8}\\\\\\.\\.\\\\taken"));
}

INSTANTIATE_TEST_SUITE_P(
    Times, UniqueNameSearch,
    ::testing::Values(
        GiveUpCase{"ThreeTimesTheLimitPassed", [](int) -> DWORD { return 301; }, 501},
        GiveUpCase{"TheLimitPassed", [](int) -> DWORD { return 300; }, 1001},
        GiveUpCase{"TheLimitPassedLate", [](int tries) -> DWORD { return tries < 1500 ? 100 : 101; }, 1500},
        GiveUpCase{"ThreeTimesTheLimitPassedLate", [](int tries) -> DWORD { return tries < 700 ? 100 : 301; }, 700}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UniqueTempFileName, AFreeNameEndsTheSearchInAFolderMadeForIt) {
  OrnTest::TempFolder folder;
  String name;
  int tries = 0;

  EXPECT_TRUE(Orn::TryMakeUniqueFileName(L".txt", folder / L"made\\for\\it", L"p", 0, name, tries));
  EXPECT_EQ(tries, 1);
  EXPECT_TRUE(IsFolder(folder / L"made\\for\\it"));
}

TEST(UniqueTempFileName, AFailedSearchMovesToASubFolderAndThenRaises) {
  OrnTest::HostTempFolder hostTemp;
  OrnTest::ScopedEnvironmentVariable tmpdir(L"TMPDIR", hostTemp.NativePath().c_str());
  // Every name of both searches leads to a file that exists: the first
  // search's to the base, the second's (one level deeper) to the per-process
  // folder. Each gives up after 2500 ms.
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"ProcessTemp", L"Touch:taken", L"Touch:..\\taken", L"MakeTemp:\\..\\..\\taken",
                               L"ProcessTemp", L"Unique:.sh"});
  ASSERT_EQ(answers.Texts[1], L"done");
  ASSERT_EQ(answers.Texts[2], L"done");
  const String perProcess = answers.Texts[0];
  std::smatch match;
  const std::string error = Rtl::WideToUtf8(answers.Texts[3]);
  ASSERT_TRUE(std::regex_match(error, match,
                               std::regex("EOrnInternalError: Internal Error: A unique file name could not be found "
                                          "within ([0-9]+) seconds and ([0-9]+) tries\\.")))
      << error;
  EXPECT_GE(std::stoi(match[1]), 5);
  EXPECT_GT(std::stoi(match[2]), 500);
  // Later names lie in the sub-folder.
  EXPECT_TRUE(Matches(answers.Texts[4], Escaped(perProcess) + L"[0-9A-F]{8}\\\\"));
  EXPECT_TRUE(Matches(answers.Texts[5], Escaped(answers.Texts[4]) + L"tmp-[0-9A-F]{8}\\.sh"));
}

}  // namespace
