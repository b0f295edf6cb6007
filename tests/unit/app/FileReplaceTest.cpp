/*
 * Saves string lists over files and compares the exact bytes that end up there, for a missing
 * target, an occupied temporary name and a folder that takes no new entry. The save works through
 * a temporary file beside the target and falls back to writing an existing target directly when
 * that file cannot be made. The tests with an immutable folder depend on the host's file system
 * and skip themselves where the flag cannot be set.
 */
#include <gtest/gtest.h>

#include "FileReplace.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// The process id fills eight hex digits and the attempt three: attempt 0 of process 0xABCD on
// list.txt gives list.txt.~0000ABCD000.tmp. This has to match the name the save builds, or the
// tests below occupy and expect the wrong file.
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
  // With attempt 0 occupied the save has to go on to another number, and may neither overwrite nor
  // remove the file it found.
  const String leftover = OwnTemporaryName(path, 0);
  OrnTest::WriteFileBytes(leftover, "someone else's");
  Orn::TOrnStringList list{L"new"};
  list.SetWriteBOM(false);
  Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8());
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "new\r\n");
  EXPECT_EQ(OrnTest::ReadFileBytes(leftover), "someone else's");
}

constexpr const char* kNoImmutableFlag = "the file system of /tmp has no immutable flag (chattr +i failed)";

TEST(SaveReplacingFile, FolderThatTakesNoNewFileGetsTheFileWrittenInPlace) {
  // The new text is 11 bytes long, so the file must shrink from 300 bytes and grow from one; old
  // bytes left at the end would show.
  for (const std::string& before : {std::string(300, 'x'), std::string("x")}) {
    SCOPED_TRACE(before.size());
    OrnTest::HostTempFolder host;
    const String path = host.DosPath() + L"list.txt";
    OrnTest::WriteFileBytes(path, before);
    // The target has to exist before this, since the folder takes no new file afterwards.
    const OrnTest::ImmutableFolder immutable(host);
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
  const OrnTest::ImmutableFolder immutable(host);
  if (!immutable.Immutable()) GTEST_SKIP() << kNoImmutableFlag;
  Orn::TOrnStringList list{L"new"};
  const OrnTest::Raised<Rtl::EFCreateError> raised(
      [&] { Launcher::SaveReplacingFile(list, path, Rtl::TEncoding::UTF8()); });
  EXPECT_EQ(raised.Message(), L"Cannot create file \"" + OwnTemporaryName(path, 0) + L"\". " +
                                  Rtl::SysErrorMessage(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(OrnTest::Exists(path));
}

}  // namespace
