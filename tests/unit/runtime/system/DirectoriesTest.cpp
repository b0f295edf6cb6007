// Folder creation with every missing parent: which levels it makes, what
// counts as done, and how it fails.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Directories.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

TEST(ForceDirectories, MakesEveryMissingLevelWithOrWithoutATrailingBackslash) {
  OrnTest::TempFolder folder;
  for (const String& path : {folder / L"a\\b\\c", folder / L"d\\e\\"}) {
    EXPECT_TRUE(Rtl::ForceDirectories(path)) << testing::PrintToString(path);
    EXPECT_TRUE(OrnTest::IsFolder(path)) << testing::PrintToString(path);
  }
  EXPECT_TRUE(OrnTest::IsFolder(folder / L"a\\b"));
}

TEST(ForceDirectories, AFolderThatExistsIsDone) {
  OrnTest::TempFolder folder;
  OrnTest::MakeFolder(folder / L"here");
  OrnTest::WriteFileBytes(folder / L"here\\kept.txt", "kept");
  EXPECT_TRUE(Rtl::ForceDirectories(folder / L"here"));
  EXPECT_EQ(OrnTest::ReadFileBytes(folder / L"here\\kept.txt"), "kept");
}

// The extended form reaches below the classic path length.
TEST(ForceDirectories, MakesLevelsBehindTheExtendedPrefix) {
  OrnTest::TempFolder folder;
  const String deep =
      L"\\\\?\\" + folder.Path() + String(120, L'x') + L"\\" + String(120, L'y') + L"\\" + String(120, L'z');
  ASSERT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_TRUE(Rtl::ForceDirectories(deep));
  EXPECT_TRUE(OrnTest::IsFolder(deep));
}

// A file in the way of a level: false, with the system's reason kept.
TEST(ForceDirectories, AFileInTheWayIsAFailureWithItsSystemCode) {
  OrnTest::TempFolder folder;
  OrnTest::WriteFileBytes(folder / L"file", "x");
  EXPECT_FALSE(Rtl::ForceDirectories(folder / L"file\\below"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(Rtl::ForceDirectories(folder / L"file"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(OrnTest::IsFolder(folder / L"file"));
}

TEST(ForceDirectories, AnEmptyPathIsRefused) {
  EXPECT_EQ(OrnTest::RaisedMessage<Rtl::EInOutError>([] { Rtl::ForceDirectories(L""); }),
            L"Unable to create directory");
}

}  // namespace
