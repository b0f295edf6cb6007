#include <gtest/gtest.h>

#include "core/OrnClasses.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/Exceptions.h"
#include "support/TestFolders.h"

namespace {

using Orn::TOrnFileStream;
using Rtl::String;

TEST(OrnFileStream, CreatesAndOpensBeyondTheClassicPathLength) {
  OrnTest::TempFolder folder;
  const String path = OrnTest::MakeLongFolder(folder.Path()) + L"data.bin";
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
    EXPECT_THROW(TOrnFileStream(path, Rtl::fmOpenRead | Rtl::fmShareDenyNone), Rtl::EFOpenError);
    stream.WriteBuffer("new", 3);
  }
  EXPECT_EQ(OrnTest::ReadFileBytes(path), "new");
}

TEST(OrnFileStream, MissingFileRaisesOpenErrorWithTheExpandedLongForm) {
  OrnTest::TempFolder folder;
  const String path = OrnTest::MakeLongFolder(folder.Path()) + L"missing.txt";
  try {
    TOrnFileStream stream(path, Rtl::fmOpenRead);
    FAIL() << "no exception";
  } catch (const Rtl::EFOpenError& e) {
    EXPECT_EQ(e.Message(), L"Cannot open file \"" + Orn::ExpandFileNameLong(path) + L"\". " + Rtl::SysErrorMessage(2));
    EXPECT_EQ(Orn::ExpandFileNameLong(path).rfind(L"\\\\?\\", 0), 0u);
  }
}

TEST(OrnFileStream, CreateFailuresRaiseCreateError) {
  OrnTest::TempFolder folder;
  const String existing = folder / L"exists.txt";
  OrnTest::WriteFileBytes(existing, "keep");
  try {
    TOrnFileStream stream(existing, Rtl::fmCreate | Rtl::fmShareExclusive | Rtl::fmCreateNew);
    FAIL() << "no exception";
  } catch (const Rtl::EFCreateError& e) {
    EXPECT_EQ(e.Message(),
              L"Cannot create file \"" + Orn::ExpandFileNameLong(existing) + L"\". " + Rtl::SysErrorMessage(80));
  }
  EXPECT_EQ(OrnTest::ReadFileBytes(existing), "keep");
  EXPECT_THROW(TOrnFileStream(folder / L"no\\such\\file", Rtl::fmCreate), Rtl::EFCreateError);
}

}  // namespace
