#include <gtest/gtest.h>

#include "FileReplace.h"
#include "FileReplaceLeftovers.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

String OwnTemporaryName(const String& path, unsigned attempt) {
  return path + L".~" + Rtl::IntToHex(::GetCurrentProcessId(), 8) + Rtl::IntToHex(attempt, 3) + L".tmp";
}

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
  const String leftover = OwnTemporaryName(path, 0);
  OrnTest::WriteFileBytes(leftover, "someone else's");
  Orn::TOrnStringList list{L"new"};
  list.SetWriteBOM(false);
  Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8());
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "new\r\n");
  EXPECT_EQ(OrnTest::ReadFileBytes(leftover), "someone else's");
}

// Makes the host folder take no new file (immutable: permissions do not stop
// root) for the life of the object. The commands run in /tmp: a host
// command leaves its end marker in its working folder.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const OrnTest::HostTempFolder& folder) : FFolder(folder.NativePath()) {
    FImmutable =
        OrnTest::RunHostCommand(L"Z:\\tmp", L"chattr +i " + OrnTest::ShellWord(FFolder) + L" 2>/dev/null") == 0;
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  ~ImmutableFolder() {
    if (FImmutable) OrnTest::RunHostCommand(L"Z:\\tmp", L"chattr -i " + OrnTest::ShellWord(FFolder));
  }
  bool Immutable() const noexcept { return FImmutable; }

 private:
  String FFolder;
  bool FImmutable = false;
};

constexpr const char* kNoImmutableFlag = "the file system of /tmp has no immutable flag (chattr +i failed)";

TEST(SaveReplacingFile, FolderThatTakesNoNewFileGetsTheFileWrittenInPlace) {
  for (const std::string& before : {std::string(300, 'x'), std::string("x")}) {
    SCOPED_TRACE(before.size());
    OrnTest::HostTempFolder host;
    const String path = host.DosPath() + L"list.txt";
    OrnTest::WriteFileBytes(path, before);
    const ImmutableFolder immutable(host);
    if (!immutable.Immutable()) GTEST_SKIP() << kNoImmutableFlag;
    Orn::TOrnStringList list{L"new", L"text"};
    list.SetWriteBOM(false);

    Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8());

    EXPECT_EQ(OrnTest::ReadFileBytes(path), "new\r\ntext\r\n");
  }
}

// Where even the in-place write is impossible, the error names the file that
// could not be made: the temporary one.
TEST(SaveReplacingFile, FolderThatTakesNoNewFileAndNoFileToWriteNamesTheTemporaryFile) {
  OrnTest::HostTempFolder host;
  const String path = host.DosPath() + L"new.txt";
  const ImmutableFolder immutable(host);
  if (!immutable.Immutable()) GTEST_SKIP() << kNoImmutableFlag;
  Orn::TOrnStringList list{L"new"};
  const OrnTest::Raised<Rtl::EFCreateError> raised(
      [&] { Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8()); });
  EXPECT_EQ(raised.Message(), L"Cannot create file \"" + OwnTemporaryName(path, 0) + L"\". " +
                                  Rtl::SysErrorMessage(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(OrnTest::Exists(path));
}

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

}  // namespace
