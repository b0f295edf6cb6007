// The temporary files of the crash-safe save: their names, and which of them
// the removal of leftovers takes.
#include <gtest/gtest.h>

#include "FileReplaceLeftovers.h"
#include "runtime/Types.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Rtl::String;

struct NameCase {
  const wchar_t* name;
  bool temporary;
};

TEST(TemporaryFileNames, OnlyTheExactNamingCounts) {
  const NameCase cases[] = {{L"Info.plist.~0000ABCD000.tmp", true},   {L"Info.plist.~FFFFFFFF3E7.tmp", true},
                            {L"Info.plist.~0000abcd000.tmp", false},  {L"Info.plist.~0000ABCD00.tmp", false},
                            {L"Info.plist.~0000ABCD0000.tmp", false}, {L"Info.plist.~0000ABCDG00.tmp", false},
                            {L"Info.plist.~0000ABCD000.TMP", false},  {L"Info.plist.~0000ABCD000.tmp.bak", false},
                            {L"Other.plist.~0000ABCD000.tmp", false}, {L"info.plist.~0000ABCD000.tmp", false}};
  for (const NameCase& c : cases)
    EXPECT_EQ(Launcher::IsTemporaryFileNameOf(c.name, L"Info.plist"), c.temporary) << Rtl::WideToUtf8(c.name);
  EXPECT_TRUE(Launcher::IsTemporaryFileNameOf(Launcher::TemporaryFileName(L"Info.plist", 999), L"Info.plist"));
}

// A file's own file, one of its leftovers, and the removal with what it must
// always do: take the leftover and keep the file.
class RemoveLeftoverTemporaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Path, "plist");
    OrnTest::WriteFileBytes(Leftover, "killed");
  }

  void RemoveLeftovers() {
    Launcher::RemoveLeftoverTemporaryFiles(Path);
    EXPECT_FALSE(OrnTest::Exists(Leftover));
    EXPECT_EQ(OrnTest::ReadFileBytes(Path), "plist");
  }

  OrnTest::HostTempFolder Folder;
  const String Path = Folder / L"Info.plist";
  const String Leftover = Path + L".~0000ABCD001.tmp";
};

// A save still running holds its temporary file open: it is no leftover.
TEST_F(RemoveLeftoverTemporaryFiles, LeavesTheFileOfASaveStillRunning) {
  const String running = Path + L".~0000ABCD000.tmp";
  OrnTest::WriteFileBytes(running, "being written");
  const Rtl::UniqueHandle held(::CreateFileW(running.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  RemoveLeftovers();
  EXPECT_TRUE(OrnTest::Exists(running));
}

// What only looks like a leftover stays: a folder of that naming, another
// file's temporary file, and a link of that naming with what it points to.
TEST_F(RemoveLeftoverTemporaryFiles, TakesOnlyRegularFilesOfThatFilesSaves) {
  const String namedFolder = Path + L".~0000ABCD002.tmp";
  const String otherFiles = Folder / L"Other.plist.~0000ABCD001.tmp";
  OrnTest::MakeFolder(namedFolder);
  OrnTest::WriteFileBytes(otherFiles, "other");
  OrnTest::WriteFileBytes(Folder / L"precious.txt", "precious");
  OrnTest::MakeHostSymlink(Folder.Path(), L"precious.txt", L"Info.plist.~0000ABCD003.tmp");
  RemoveLeftovers();
  EXPECT_TRUE(OrnTest::IsFolder(namedFolder));
  EXPECT_EQ(OrnTest::ReadFileBytes(otherFiles), "other");
  EXPECT_TRUE(OrnTest::Exists(Path + L".~0000ABCD003.tmp"));
  EXPECT_EQ(OrnTest::ReadFileBytes(Folder / L"precious.txt"), "precious");
}

}  // namespace
