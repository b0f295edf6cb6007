/*
 * Opens and creates real files through TOrnFileStream, with the plain Rtl::TFileStream beside it
 * where the two must differ or agree. The tests work in temporary folders, open a path with a mode
 * word and then check the bytes on disk or the class and exact wording of the error raised.
 * Streams that write sit in an inner block, because their handle must be closed before the file is
 * opened again or read back.
 */
#include <gtest/gtest.h>

#include "core/OrnClasses.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Orn::TOrnFileStream;
using Rtl::String;

TEST(OrnFileStream, CreatesAndOpensBeyondTheClassicPathLength) {
  OrnTest::TempFolder folder;
  const String path = OrnTest::MakeLongFolder(folder.Path()) + L"data.bin";
  // The path has to pass 260 characters, the classic Windows limit, or the plain stream's failure
  // at the end would prove nothing.
  ASSERT_GT(path.size(), 260u);
  {
    TOrnFileStream stream(path, Rtl::fmCreate);
    EXPECT_EQ(stream.FileName(), path);
    stream.WriteBuffer("long", 4);
  }
  TOrnFileStream stream(path, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
  char buffer[4];
  stream.ReadBuffer(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "long");
  EXPECT_THROW(Rtl::TFileStream(path, Rtl::fmOpenRead), Rtl::EFOpenError) << "the plain stream cannot";
}

TEST(OrnFileStream, CreateTruncatesAnExistingFile) {
  OrnTest::TempFolder folder;
  const String path = folder / L"old.txt";
  OrnTest::WriteFileBytes(path, "old content");
  {
    TOrnFileStream stream(path, 0xFFFF);  // create, sharing nothing
    EXPECT_EQ(stream.Size(), 0);
    // Even an opener that denies nothing is refused while the creating stream shares nothing.
    EXPECT_THROW(TOrnFileStream(path, Rtl::fmOpenRead | Rtl::fmShareDenyNone), Rtl::EFOpenError);
    // Three bytes go over a file of eleven: had the old bytes stayed, the file would read "new
    // content".
    stream.WriteBuffer("new", 3);
  }
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "new");
}

TEST(OrnFileStream, MissingFileRaisesOpenErrorWithTheExpandedLongForm) {
  OrnTest::TempFolder folder;
  // The folder exists and only the file is missing, so the system answers error 2 (file not
  // found).
  const String path = OrnTest::MakeLongFolder(folder.Path()) + L"missing.txt";
  const OrnTest::Raised<Rtl::EFOpenError> raised([&] { TOrnFileStream stream(path, Rtl::fmOpenRead); });
  EXPECT_EQ(raised.Message(),
            L"Cannot open file \"" + Orn::ExpandFileNameLong(path) + L"\". " + Rtl::SysErrorMessage(2));
  // Searching backwards from position 0 can match only at the very start, so this tests for the
  // prefix that lifts the path limit.
  EXPECT_EQ(Orn::ExpandFileNameLong(path).rfind(L"\\\\?\\", 0), 0u);
}

// Access 3, sharing above 0x40, and a create mode with such sharing: both
// file streams touch no file, and the message gives the reason rather than
// an earlier error.
TEST(FileStreams, InvalidModeIsAnIncorrectParameter) {
  OrnTest::TempFolder folder;
  const String path = folder / L"exists.txt";
  OrnTest::WriteFileBytes(path, "x");
  struct Stream {
    const char* name;
    void (*open)(const String& path, std::uint16_t mode);
  };
  const Stream streams[] = {
      {"TFileStream", [](const String& p, std::uint16_t mode) { Rtl::TFileStream stream(p, mode); }},
      {"TOrnFileStream", [](const String& p, std::uint16_t mode) { TOrnFileStream stream(p, mode); }},
  };
  struct Case {
    std::uint16_t mode;
    const wchar_t* format;
  };
  // The wording follows the mode: only the case built on fmCreate speaks of creating.
  const Case cases[] = {{0x0003, L"Cannot open file \"%s\". %s"},
                        {0x0050, L"Cannot open file \"%s\". %s"},
                        {0x00F2, L"Cannot open file \"%s\". %s"},
                        {Rtl::fmCreate | 0x0050, L"Cannot create file \"%s\". %s"}};
  for (const Stream& stream : streams) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(stream.name) + " mode " + std::to_string(c.mode));
      ::SetLastError(ERROR_SUCCESS);
      const OrnTest::Raised<Rtl::Exception> raised([&] { stream.open(path, c.mode); });
      EXPECT_EQ(raised.Message(), Rtl::Format(c.format, {Orn::ExpandFileNameLong(path),
                                                         Rtl::SysErrorMessage(ERROR_INVALID_PARAMETER)}));
      // The byte is still there, so the refused create mode did not truncate the file either.
      EXPECT_EQ(OrnTest::ReadFileBytes(path), "x");
    }
  }
}

TEST(OrnFileStream, CreateFailuresRaiseCreateError) {
  OrnTest::TempFolder folder;
  const String existing = folder / L"exists.txt";
  OrnTest::WriteFileBytes(existing, "keep");
  const OrnTest::Raised<Rtl::EFCreateError> raised(
      [&] { TOrnFileStream stream(existing, Rtl::fmCreate | Rtl::fmShareExclusive | Rtl::fmCreateNew); });
  // Error 80 says that the file exists; fmCreateNew must refuse it, not empty it.
  EXPECT_EQ(raised.Message(),
            L"Cannot create file \"" + Orn::ExpandFileNameLong(existing) + L"\". " + Rtl::SysErrorMessage(80));
  EXPECT_EQ(OrnTest::ReadFileBytes(existing), "keep");
  // Missing parent folders are not made on the way.
  EXPECT_THROW(TOrnFileStream(folder / L"no\\such\\file", Rtl::fmCreate), Rtl::EFCreateError);
}

}  // namespace
