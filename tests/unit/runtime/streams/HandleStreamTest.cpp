// Streams over a handle and over a file opened by name.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;
using Rtl::TSeekOrigin;

String FullPath(const String& path) { return Rtl::FullPathName(path); }

TEST(FileStream, CreatesWritesAndReadsBack) {
  OrnTest::TempFolder folder;
  const String path = folder / L"data.bin";
  {
    // The inner block closes the writer before the file is opened again; the second open denies
    // writers and would fail while this one still held the file.
    Rtl::TFileStream stream(path, Rtl::fmCreate);
    EXPECT_EQ(stream.FileName(), path);
    stream.WriteBuffer("0123456789", 10);
  }
  Rtl::TFileStream stream(path, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
  EXPECT_EQ(stream.Size(), 10);
  // Offset 4 is the digit 4, so the next three bytes are 456.
  stream.Seek(4, TSeekOrigin::soBeginning);
  char buffer[3];
  stream.ReadBuffer(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
}

TEST(FileStream, MissingFileRaisesOpenErrorWithFullPathAndSystemText) {
  OrnTest::TempFolder folder;
  const String path = folder / L"missing.txt";
  const OrnTest::Raised<Rtl::EFOpenError> raised([&] { Rtl::TFileStream stream(path, Rtl::fmOpenRead); });
  // System error 2 is file not found: the folder exists and only the file is missing.
  EXPECT_EQ(raised.Message(), L"Cannot open file \"" + FullPath(path) + L"\". " + Rtl::SysErrorMessage(2));
}

TEST(FileStream, CreateInMissingFolderRaisesCreateError) {
  OrnTest::TempFolder folder;
  const String path = folder / L"no\\such\\file.txt";
  const OrnTest::Raised<Rtl::EFCreateError> raised([&] { Rtl::TFileStream stream(path, Rtl::fmCreate); });
  // System error 3 is path not found, because the parent folders don't exist either.
  EXPECT_EQ(raised.Message(), L"Cannot create file \"" + FullPath(path) + L"\". " + Rtl::SysErrorMessage(3));
}

TEST(FileStream, CreateNewRefusesAnExistingFile) {
  OrnTest::TempFolder folder;
  const String path = folder / L"exists.txt";
  OrnTest::WriteFileBytes(path, "x");
  EXPECT_THROW(Rtl::TFileStream(path, Rtl::fmCreate | Rtl::fmShareExclusive | Rtl::fmCreateNew), Rtl::EFCreateError);
  // The old content must survive, which shows that the refused create did not empty the file
  // first.
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "x");
}

TEST(FileStream, SharingDenyWriteKeepsWritersOut) {
  OrnTest::TempFolder folder;
  const String path = folder / L"shared.txt";
  OrnTest::WriteFileBytes(path, "x");
  // Stays open during both attempts below, since its sharing mode is what they are tested against.
  Rtl::TFileStream reader(path, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
  // Asks only to read, which the first stream allows, and closes again at the end of the
  // statement.
  EXPECT_NO_THROW(Rtl::TFileStream(path, Rtl::fmOpenRead | Rtl::fmShareDenyNone));
  EXPECT_THROW(Rtl::TFileStream(path, Rtl::fmOpenWrite | Rtl::fmShareDenyNone), Rtl::EFOpenError);
}

TEST(HandleStream, FailedReadRaisesTheOSError) {
  OrnTest::TempFolder folder;
  const String path = folder / L"writeonly.txt";
  OrnTest::WriteFileBytes(path, "data");
  // Opened for writing only, so the handle is valid but reading through it is denied.
  Rtl::UniqueHandle handle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(handle.valid());
  // The handle is declared first and so outlives the stream that uses it.
  Rtl::THandleStream stream(handle.get());
  char buffer[4];
  // Read itself must raise on a system failure, not report it as a count of bytes.
  const OrnTest::Raised<Rtl::EOSError> raised([&] { stream.Read(buffer, 4); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
