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

// A save still running holds its temporary file open: it is no leftover.
TEST(RemoveLeftoverTemporaryFiles, LeavesTheFileOfASaveStillRunning) {
  OrnTest::TempFolder folder;
  const String path = folder / L"Info.plist";
  OrnTest::WriteFileBytes(path, "plist");
  const String running = path + L".~0000ABCD000.tmp";
  const String leftover = path + L".~0000ABCD001.tmp";
  OrnTest::WriteFileBytes(running, "being written");
  OrnTest::WriteFileBytes(leftover, "killed");
  const Rtl::UniqueHandle held(::CreateFileW(running.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);

  Launcher::RemoveLeftoverTemporaryFiles(path);

  EXPECT_TRUE(OrnTest::Exists(running));
  EXPECT_FALSE(OrnTest::Exists(leftover));
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "plist");
}

// What only looks like a leftover stays: a folder of that naming, another
// file's temporary file, and a link of that naming with what it points to.
TEST(RemoveLeftoverTemporaryFiles, TakesOnlyRegularFilesOfThatFilesSaves) {
  OrnTest::HostTempFolder folder;
  const String path = folder / L"Info.plist";
  OrnTest::WriteFileBytes(path, "plist");
  const String leftover = path + L".~0000ABCD001.tmp";
  const String namedFolder = path + L".~0000ABCD002.tmp";
  const String otherFiles = folder / L"Other.plist.~0000ABCD001.tmp";
  const String link = path + L".~0000ABCD003.tmp";
  OrnTest::WriteFileBytes(leftover, "killed");
  OrnTest::MakeFolder(namedFolder);
  OrnTest::WriteFileBytes(otherFiles, "other");
  OrnTest::WriteFileBytes(folder / L"precious.txt", "precious");
  OrnTest::MakeHostSymlink(folder.Path(), L"precious.txt", L"Info.plist.~0000ABCD003.tmp");

  Launcher::RemoveLeftoverTemporaryFiles(path);

  EXPECT_FALSE(OrnTest::Exists(leftover));
  EXPECT_TRUE(OrnTest::IsFolder(namedFolder));
  EXPECT_EQ(OrnTest::ReadFileBytes(otherFiles), "other");
  EXPECT_TRUE(OrnTest::Exists(link));
  EXPECT_EQ(OrnTest::ReadFileBytes(folder / L"precious.txt"), "precious");
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "plist");
}

}  // namespace
