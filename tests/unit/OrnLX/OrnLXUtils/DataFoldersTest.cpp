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
#include "support/TestHostShell.h"
#include "runtime/TextConvert.h"
#include "support/TestRaiseObserver.h"

#include <shlobj.h>

namespace {

using Orn::String;

// The DOS form of the host user's home, from the host itself.
String HostHomeOnDriveZ() {
  String home = OrnTest::HostCommandOutput(L"cd ~ && pwd -P");
  for (wchar_t& c : home)
    if (c == L'/') c = L'\\';
  return L"Z:" + home;
}

bool IsFolder(const String& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ProgramName, ComesFromTheExecutable) {
  EXPECT_EQ(Orn::GetExeFileName(), OrnTest::TestExePath());
  EXPECT_EQ(Orn::GetProgramName(), L"OrnTests");
}

// Under Wine the data folder is the host's ~/Library/Application Support;
// the temporary folder lies on drive Z's temporary folder until then, and
// in the program's folder below the data folder afterwards.
TEST(LocalAppDataDir, UnderWineIsTheHostsApplicationSupportFolder) {
  const String support = HostHomeOnDriveZ() + L"\\Library\\Application Support";
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(
      {L"Temp", L"LocalAppData", L"PreviousIsFolder", L"LocalAppDataKnown", L"Temp", L"PreviousIsFolder"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{L"Z:\\tmp\\", support, L"True", L"True",
                                                support + L"\\Ornivox\\OrnTests\\Temp\\", L"True"}));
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
  // Scripts fail while the temporary folder lies off drive Z, and so does
  // finding the data folder.
  OrnTest::TempFolder workingFolder;
  const String oldFolder = OrnTest::CurrentFolder();
  ASSERT_TRUE(::SetCurrentDirectoryW(workingFolder.Path().c_str()));
  {
    OrnTest::ScopedEnvironmentVariable offDriveZ(L"TMPDIR", L"scripts-off-drive-z");
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        Orn::GetLocalAppDataDir();
        ADD_FAILURE() << "no exception";
      } catch (const Rtl::Exception& e) {
        EXPECT_TRUE(e.Message().starts_with(L"Internal Error: Temp Path is not on Z: drive")) << Rtl::WideToUtf8(e.Message());
      }
    }
  }
  ::SetCurrentDirectoryW(oldFolder.c_str());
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

TEST(DocumentsDir, UnderWineOffMacIsTheShellsFolder) {
  // This host has no sw_vers: not a Mac, so the prefix's documents folder.
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild({L"Documents", L"Documents"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{ShellFolder(CSIDL_PERSONAL), ShellFolder(CSIDL_PERSONAL)}));
}

}  // namespace
