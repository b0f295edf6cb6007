// The data and documents folders and the program's name: the Wine route,
// which needs the host's home folder from a script, and the Windows route,
// taken in children whose administrator override says "not Wine".
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/DataFolders.h"
#include "OrnLX/OrnLXUtils/PathConversion.h"
#include "unit/OrnLX/OrnLXUtils/FolderChild.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/Exceptions.h"
#include "runtime/WinApi.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestRaiseObserver.h"

#include <shlobj.h>

namespace {

using Orn::String;

String ScriptUnavailable(const wchar_t* scriptName) {
  return String(L"EOrnInternalError: Internal Error: The host script \"") + scriptName +
         L"\" cannot run: this build has no shell script runner.";
}

bool IsFolder(const String& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ProgramName, ComesFromTheExecutable) {
  EXPECT_EQ(Orn::GetExeFileName(), OrnTest::TestExePath());
  EXPECT_EQ(Orn::GetProgramName(), L"OrnTests");
}

TEST(LocalAppDataDir, UnderWineNeedsTheHostsHomeAndKeepsNoFailure) {
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"LocalAppData", L"LocalAppDataKnown", L"LocalAppData"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{ScriptUnavailable(L"GetAbsHomePath"), L"False",
                                                ScriptUnavailable(L"GetAbsHomePath")}));
}

TEST(LocalAppDataDir, AReentryMeanwhileGetsTheWindowsFolder) {
  // An error raised while the data folder is being found is reported, and
  // the report's log file asks for the data folder again.
  std::vector<String> nested;
  bool inside = false;
  OrnTest::RaiseObserver observer{[&](const Rtl::Exception&) {
    if (inside) return;
    inside = true;
    nested.push_back(Orn::GetLocalAppDataDir());
    inside = false;
  }};
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      Orn::GetLocalAppDataDir();
      ADD_FAILURE() << "no exception";
    } catch (const Orn::EOrnInternalError&) {
    }
  }
  // Each failed attempt was re-entered once: the in-progress mark is cleared
  // after a failure, and the nested answer is never kept.
  const String windowsFolder = Orn::GetWindowsLocalAppDataDir();
  EXPECT_EQ(nested, (std::vector<String>{windowsFolder, windowsFolder}));
  EXPECT_FALSE(Orn::LocalAppDataDirKnown());
  EXPECT_TRUE(IsFolder(windowsFolder));
}

TEST(LocalAppDataDir, AKeptAnswerIsNotCheckedAgain) {
  OrnTest::TempFolder folder;
  const String kept = folder / L"not-made";
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetDataDir:" + kept, L"LocalAppData", L"PreviousIsFolder", L"LocalAppDataKnown"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{L"done", kept, L"False", L"True"}));
}

String ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  return ::SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE) ? String(path) : String();
}

TEST(LocalAppDataDir, OutsideWineIsTheShellsFolder) {
  const String shellFolder = ShellFolder(CSIDL_LOCAL_APPDATA);
  ASSERT_FALSE(shellFolder.empty());
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"LocalAppData", L"WindowsLocalAppData", L"Documents"}, OrnTest::ChildHost::NotWine);
  EXPECT_EQ(answers.Texts, (std::vector<String>{shellFolder, shellFolder, ShellFolder(CSIDL_PERSONAL)}));
}

TEST(DocumentsDir, UnderWineAsksTheHost) {
  // First the macOS question, whose failure is kept; then, taken for a Mac,
  // the home folder.
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild({L"Documents", L"Documents"});
  EXPECT_EQ(answers.Texts,
            (std::vector<String>{ScriptUnavailable(L"GetMacVersion"), ScriptUnavailable(L"GetAbsHomePath")}));
}

}  // namespace
