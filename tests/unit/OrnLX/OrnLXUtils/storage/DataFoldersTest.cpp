// The data and documents folders and the program's name: the Wine route,
// which needs the host's home folder from a script, and the Windows route,
// taken in children whose administrator override says "not Wine".
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaiseObserver.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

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
  // Scripts fail while the temporary folder takes no new folder, and so
  // does finding the data folder.
  OrnTest::HostTempFolder refusing;
  const OrnTest::ImmutableFolder immutable(refusing);
  if (!immutable.Immutable()) GTEST_SKIP() << "the file system of /tmp has no immutable flag (chattr +i failed)";
  OrnTest::TempFolder workingFolder;
  const String oldFolder = OrnTest::CurrentFolder();
  ASSERT_TRUE(::SetCurrentDirectoryW(workingFolder.Path().c_str()));
  {
    OrnTest::ScopedEnvironmentVariable refusingTmp(L"TMPDIR", refusing.NativePath().c_str());
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        Orn::GetLocalAppDataDir();
        ADD_FAILURE() << "no exception";
      } catch (const Rtl::Exception& e) {
        EXPECT_TRUE(e.Message().starts_with(L"Could not create \"" + refusing.DosPath()))
            << Rtl::WideToUtf8(e.Message());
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

// Commands that make the child's shell folders of local application data
// and documents the given folders.
std::vector<String> ShellFolders(const String& localAppData, const String& documents) {
  return {L"SetShellFolder:Local AppData=" + localAppData, L"SetShellFolder:Personal=" + documents};
}

String WithoutTrailingBackslash(const String& folder) { return folder.substr(0, folder.size() - 1); }

TEST(LocalAppDataDir, OutsideWineIsTheShellsFolder) {
  OrnTest::TempFolder localAppData, documents;
  std::vector<String> commands =
      ShellFolders(WithoutTrailingBackslash(localAppData.Path()), WithoutTrailingBackslash(documents.Path()));
  for (const wchar_t* question : {L"LocalAppData", L"WindowsLocalAppData", L"Documents"})
    commands.push_back(question);
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(commands, OrnTest::ChildHost::NotWine);
  EXPECT_EQ(answers.Texts, (std::vector<String>{L"done", L"done", WithoutTrailingBackslash(localAppData.Path()),
                                                WithoutTrailingBackslash(localAppData.Path()),
                                                WithoutTrailingBackslash(documents.Path())}));
}

// Without the shell's folder of local application data: the user's profile,
// else the documents folder, with "AppData\Local" below it.
TEST(LocalAppDataDir, WithoutTheShellsFolderFallsBackToTheProfileThenTheDocuments) {
  OrnTest::TempFolder profile, documents;
  const String missing = profile / L"missing";
  struct Case {
    const char* name;
    String profile;
    String answer;
  };
  for (const Case& c : {Case{"Profile", WithoutTrailingBackslash(profile.Path()), profile / L"AppData\\Local"},
                        Case{"ProfileMissing", missing, documents / L"AppData\\Local"}}) {
    SCOPED_TRACE(c.name);
    std::vector<String> commands = ShellFolders(missing, WithoutTrailingBackslash(documents.Path()));
    commands.push_back(L"SetEnv:USERPROFILE=" + c.profile);
    commands.push_back(L"WindowsLocalAppData");
    EXPECT_EQ(OrnTest::AskFolderChild(commands).Texts.back(), c.answer);
  }
}

TEST(DocumentsDir, UnderWineOffMacIsTheShellsFolder) {
  // This host has no sw_vers: not a Mac, so the shell's documents folder.
  OrnTest::TempFolder documents;
  std::vector<String> commands =
      ShellFolders(WithoutTrailingBackslash(documents.Path()), WithoutTrailingBackslash(documents.Path()));
  commands.push_back(L"Documents");
  EXPECT_EQ(OrnTest::AskFolderChild(commands).Texts.back(), WithoutTrailingBackslash(documents.Path()));
}

// Without the shell's documents folder, C:\My Documents, made for it.
TEST(DocumentsDir, WithoutTheShellsFolderIsMadeOnDriveC) {
  const String fallback = L"C:\\My Documents";
  if (IsFolder(fallback)) GTEST_SKIP() << "the prefix has a C:\\My Documents already";
  OrnTest::TempFolder folder;
  const String missing = folder / L"missing";
  std::vector<String> commands = ShellFolders(missing, missing);
  commands.insert(commands.end(),
                  {L"SetEnv:USERPROFILE=" + missing, L"Documents", L"PreviousIsFolder", L"WindowsLocalAppData"});
  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(commands);
  ::RemoveDirectoryW(fallback.c_str());
  EXPECT_EQ(std::vector<String>(answers.Texts.begin() + 3, answers.Texts.end()),
            (std::vector<String>{fallback, L"True", fallback + L"\\AppData\\Local"}));
}

}  // namespace
