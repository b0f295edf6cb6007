// A file's time stamps as local dates and times, and the report when they
// cannot be read.
#include <gtest/gtest.h>

#include <cmath>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/files/FileTimeStamp.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;
using Orn::TFileTimeStampType;

// The file time that the local clock shows as the given date and time.
FILETIME FromLocal(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  const SYSTEMTIME local{year, month, 0, day, hour, minute, second, 0};
  FILETIME localFile;
  FILETIME utc;
  ::SystemTimeToFileTime(&local, &localFile);
  ::LocalFileTimeToFileTime(&localFile, &utc);
  return utc;
}

double Days(int serialDay, int hour, int minute, int second) {
  return serialDay + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TEST(FileTimeStamp, EachKindGivesItsStampAsALocalDateTime) {
  OrnTest::TempFolder folder;
  const String path = folder / L"stamped.txt";
  OrnTest::WriteFileBytes(path, "x");
  {
    const FILETIME created = FromLocal(2001, 2, 3, 4, 5, 6);
    const FILETIME accessed = FromLocal(2010, 11, 12, 13, 14, 15);
    const FILETIME written = FromLocal(2021, 3, 4, 5, 6, 7);
    Rtl::UniqueHandle file(
        ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(::SetFileTime(file.get(), &created, &accessed, &written));
  }
  // Days since 1899-12-30.
  EXPECT_NEAR(Orn::GetFileTimeStamp(path, TFileTimeStampType::ftstTimeStamp), Days(44259, 5, 6, 7), 1e-8);
  // Wine on Linux keeps no creation time of a file's own: it shows the last
  // write time there, and setting it changes nothing.
  EXPECT_NEAR(Orn::GetFileTimeStamp(path, TFileTimeStampType::ftstCreationDateTime), Days(44259, 5, 6, 7), 1e-8);
  EXPECT_NEAR(Orn::GetFileTimeStamp(path, TFileTimeStampType::ftstLastAccessDateTime), Days(40494, 13, 14, 15),
              1e-8);
}

TEST(FileTimeStamp, AFolderHasStampsToo) {
  OrnTest::TempFolder folder;
  EXPECT_GT(Orn::GetFileTimeStamp(folder.Path(), TFileTimeStampType::ftstTimeStamp), 40000.0);
}

TEST(FileTimeStamp, AMissingFileRaisesWithItsExistenceReport) {
  OrnTest::TempFolder folder;
  const String path = folder / L"missing.txt";
  const OrnTest::Raised<Orn::EExtraInfoException> raised(
      [&] { Orn::GetFileTimeStamp(path, TFileTimeStampType::ftstTimeStamp); });
  EXPECT_EQ(raised.Message(), Rtl::MakeOSError(ERROR_FILE_NOT_FOUND).Message() + L"\r\n\r\nFile: " + path);
  EXPECT_EQ(raised.ExtraInfo().rfind(L"FileName = [" + path + L"]\r\n", 0), 0u);
  EXPECT_NE(raised.ExtraInfo().find(L"Final_Result = False"), String::npos);
}

TEST(FileTimeStamp, AKindOutsideTheEnumerationIsReported) {
  OrnTest::TempFolder folder;
  const OrnTest::Raised<Orn::EOrnInternalError> raised(
      [&] { Orn::GetFileTimeStamp(folder.Path(), static_cast<TFileTimeStampType>(3)); });
  EXPECT_EQ(raised.Message(), L"Internal Error: Unexpected TFileTimeStampType: 3 (above maximum of 2)");
}

}  // namespace
