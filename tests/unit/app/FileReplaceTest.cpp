#include <gtest/gtest.h>

#include "FileReplace.h"
#include "runtime/Format.h"
#include "support/TestFolders.h"

namespace {

using Rtl::String;

TEST(SaveReplacingFile, CreatesAMissingFile) {
  OrnTest::TempFolder folder;
  const String path = folder / L"new.txt";
  Orn::TOrnStringList list{L"a", L"b"};
  list.SetWriteBOM(false);
  Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8());
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "a\r\nb\r\n");
}

TEST(SaveReplacingFile, LeftoverTemporaryNameIsPassedOver) {
  OrnTest::TempFolder folder;
  const String path = folder / L"list.txt";
  OrnTest::WriteFileBytes(path, "old");
  const String leftover = path + L".~" + Rtl::IntToHex(::GetCurrentProcessId(), 8) + L"000.tmp";
  OrnTest::WriteFileBytes(leftover, "someone else's");
  Orn::TOrnStringList list{L"new"};
  list.SetWriteBOM(false);
  Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8());
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "new\r\n");
  EXPECT_EQ(OrnTest::ReadFileBytes(leftover), "someone else's");
}

}  // namespace
