// The clean-ups of temporary files and folders: their age rules, which folder
// each sweeps, that they never delete through a link, and the order in which
// the unit's shutdown runs them.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

namespace {

using Rtl::String;

constexpr ULONGLONG kHour = 36000000000ULL;  // in file-time units

void MakeFolders(const String& path) {
  for (std::size_t at = path.find(L'\\', 3); at != String::npos; at = path.find(L'\\', at + 1))
    ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  ::CreateDirectoryW(path.c_str(), nullptr);
}

// Sets the last write time of a file or folder to the given hours ago.
void Age(const String& path, double hours) {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER value{{now.dwLowDateTime, now.dwHighDateTime}};
  value.QuadPart -= static_cast<ULONGLONG>(hours * kHour);
  const FILETIME then{value.LowPart, value.HighPart};
  Rtl::UniqueHandle entry(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(entry) << ::GetLastError();
  ASSERT_TRUE(::SetFileTime(entry.get(), nullptr, nullptr, &then));
}

void MakeFile(const String& path, double hoursOld) {
  OrnTest::WriteFileBytes(path, "x");
  Age(path, hoursOld);
}

// A host folder on drive Z, where host scripts can run, as a data folder.
using HostData = OrnTest::HostTempFolder;

// A data folder for the child, its program temporary folder, and a user's
// folder beside it that links inside the temporary folder point at.
class CleanupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFolders(Temp);
    MakeFolders(User);
  }

  HostData Data;
  const String Temp = Data / L"Ornivox\\OrnTests\\Temp\\";
  const String User = Data / L"user\\";
};

TEST_F(CleanupFixture, TempFilesOneDayOldGoButNeverThroughALink) {
  MakeFolders(Temp + L"sub");
  MakeFile(Temp + L"day-old.txt", 24);
  MakeFile(Temp + L"fresh.txt", 23);
  MakeFile(Temp + L"sub\\old.txt", 48);
  MakeFile(User + L"old.txt", 48);
  MakeFile(Data / L"letter.txt", 48);
  OrnTest::MakeHostSymlink(Temp, L"../../../user", L"user-link");
  OrnTest::MakeHostSymlink(Temp + L"sub", L"../../../../letter.txt", L"letter-link.txt");

  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetDataDir:" + Data.Path(), L"CleanupTempFiles"});
  EXPECT_EQ(answers.Texts[1], L"done");
  EXPECT_FALSE(OrnTest::Exists(Temp + L"day-old.txt"));
  EXPECT_TRUE(OrnTest::Exists(Temp + L"fresh.txt"));
  EXPECT_FALSE(OrnTest::Exists(Temp + L"sub\\old.txt"));
  EXPECT_TRUE(OrnTest::Exists(User + L"old.txt"));
  EXPECT_TRUE(OrnTest::Exists(Data / L"letter.txt"));
}

TEST_F(CleanupFixture, EmptyTempFoldersGoOneLevelPerRunButNeverThroughALink) {
  MakeFolders(Temp + L"a\\b\\c");
  MakeFolders(Temp + L"empty");
  MakeFolders(User + L"empty-target");
  MakeFolders(Data / L"registered\\inside");
  OrnTest::WriteFileBytes(Data / L"registered\\inside\\file.txt", "x");
  OrnTest::MakeHostSymlink(Temp, L"../../../user/empty-target", L"target-link");

  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild(
      {L"SetDataDir:" + Data.Path(), L"RegisterFolder:" + Data / L"registered", L"CleanupTempFolders"});
  EXPECT_EQ(answers.Texts[2], L"done");
  EXPECT_FALSE(OrnTest::Exists(Data / L"registered"));
  // Two runs, the call and the shutdown's: two levels of the chain went.
  EXPECT_TRUE(OrnTest::Exists(Temp + L"a"));
  EXPECT_FALSE(OrnTest::Exists(Temp + L"a\\b"));
  EXPECT_FALSE(OrnTest::Exists(Temp + L"empty"));
  EXPECT_TRUE(OrnTest::Exists(User + L"empty-target"));
}

// Deleting a link through Wine deletes its target: an issued name that has
// become a link stays, and so does what it points at.
TEST_F(CleanupFixture, AnIssuedNameThatIsALinkLeavesItsTargetAlone) {
  MakeFile(Data / L"letter.txt", 0);
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetDataDir:" + Data.Path(), L"MakeTemp:.txt",
                               L"LinkPreviousTo:../../../../letter.txt", L"CleanupTempFiles"});
  EXPECT_EQ(answers.Texts[2], L"done");
  EXPECT_EQ(answers.Texts[3], L"done");
  EXPECT_EQ(OrnTest::ReadFileBytes(Data / L"letter.txt"), "x");
}

TEST(TempSweeps, LeaveTheHostsTemporaryFolderAlone) {
  // Until the data folder is known the temporary folder is the host's own,
  // shared with every other program: nothing there is swept.
  OrnTest::HostTempFolder host;
  OrnTest::ScopedEnvironmentVariable tmpdir(L"TMPDIR", host.NativePath().c_str());
  MakeFile(host.DosPath() + L"someone-elses.txt", 48);
  MakeFolders(host.DosPath() + L"someone-elses-folder");

  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"Temp", L"CleanupTempFiles", L"CleanupTempFolders"});
  EXPECT_EQ(answers.Texts, (std::vector<String>{host.DosPath(), L"done", L"done"}));
  EXPECT_TRUE(OrnTest::Exists(host.DosPath() + L"someone-elses.txt"));
  EXPECT_TRUE(OrnTest::Exists(host.DosPath() + L"someone-elses-folder"));
}

// The per-process base under the host's temporary folder, where the
// per-process folders of earlier runs lie.
class ProcessTempCleanup : public ::testing::Test {
 protected:
  OrnTest::HostTempFolder Host;
  OrnTest::ScopedEnvironmentVariable TmpDir{L"TMPDIR", Host.NativePath().c_str()};
  const String Base = Host.DosPath() + L"OrnTests_tmp\\";
  const String User = Host.DosPath() + L"user\\";
};

TEST_F(ProcessTempCleanup, EntriesOlderThanSevenDaysGoWithTheFoldersTheyEmpty) {
  MakeFolders(Base + L"1111");
  MakeFolders(Base + L"2222");
  MakeFolders(Base + L"3333\\sub");
  MakeFolders(User);
  MakeFile(Base + L"1111\\old.txt", 7 * 24 + 1);
  MakeFile(Base + L"1111\\recent.txt", 7 * 24 - 1);
  MakeFile(Base + L"3333\\sub\\old.txt", 8 * 24);
  Age(Base + L"2222", 8 * 24);
  MakeFile(User + L"old.txt", 8 * 24);
  MakeFile(Host.DosPath() + L"letter.txt", 8 * 24);
  MakeFolders(Base + L"4444");
  OrnTest::MakeHostSymlink(Base + L"4444", L"../../user", L"user-link");
  OrnTest::MakeHostSymlink(Base + L"4444", L"../../letter.txt", L"letter-link.txt");

  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild({L"ProcessTemp", L"CleanupProcessTempDirs"});
  EXPECT_EQ(answers.Texts[1], L"done");
  EXPECT_FALSE(OrnTest::Exists(answers.Texts[0]));  // this run's own folder, empty
  EXPECT_FALSE(OrnTest::Exists(Base + L"1111\\old.txt"));
  EXPECT_TRUE(OrnTest::Exists(Base + L"1111\\recent.txt"));
  EXPECT_FALSE(OrnTest::Exists(Base + L"2222"));
  EXPECT_FALSE(OrnTest::Exists(Base + L"3333"));
  EXPECT_TRUE(OrnTest::Exists(Base + L"4444"));
  EXPECT_TRUE(OrnTest::Exists(User + L"old.txt"));
  EXPECT_TRUE(OrnTest::Exists(Host.DosPath() + L"letter.txt"));
}

TEST_F(ProcessTempCleanup, ABaseThatIsALinkIsLeftAlone) {
  MakeFolders(User + L"old-folder");
  MakeFile(User + L"old.txt", 8 * 24);
  Age(User + L"old-folder", 8 * 24);
  OrnTest::MakeHostSymlink(Host.DosPath(), L"user", L"OrnTests_tmp");

  const OrnTest::FolderChildAnswers answers = OrnTest::AskFolderChild({L"ProcessTemp", L"CleanupProcessTempDirs"});
  EXPECT_EQ(answers.Texts[1], L"done");
  EXPECT_TRUE(OrnTest::Exists(User + L"old.txt"));
  EXPECT_TRUE(OrnTest::Exists(User + L"old-folder"));
}

TEST_F(CleanupFixture, TheShutdownPrunesLogsThenDeletesFilesThenFolders) {
  const String logs = Data / L"Ornivox\\OrnTests\\EventLogs\\";
  MakeFolders(logs);
  for (int i = 0; i < 103; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"Log_20000101_000000_%03d.txt", i);
    OrnTest::WriteFileBytes(logs + name, "x");
  }
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetDataDir:" + Data.Path(), L"MakeTemp:.txt", L"Pid"});
  const String issued = answers.Texts[1];
  EXPECT_EQ(issued.rfind(Temp + L"tmp_" + answers.Texts[2] + L"\\tmp-", 0), 0u) << issued;
  EXPECT_FALSE(OrnTest::Exists(issued));
  // The per-process folder was emptied by the file clean-up before the
  // folder sweep came to it.
  EXPECT_FALSE(OrnTest::Exists(Temp + L"tmp_" + answers.Texts[2]));
  EXPECT_FALSE(OrnTest::Exists(logs + L"Log_20000101_000000_002.txt"));
  EXPECT_TRUE(OrnTest::Exists(logs + L"Log_20000101_000000_003.txt"));
  EXPECT_TRUE(OrnTest::Exists(logs + L"Log_20000101_000000_102.txt"));
}

}  // namespace
