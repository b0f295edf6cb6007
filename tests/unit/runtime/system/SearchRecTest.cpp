// The class library's search record: which entries a search leaves out, what
// it fills in, and the codes with which it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "runtime/Types.h"
#include "runtime/system/SearchRec.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"

namespace {

using Rtl::String;

// Names that a whole search finds, "." and ".." left out.
std::set<String> SearchAll(const String& mask, DWORD attr) {
  std::set<String> names;
  Rtl::TSearchRec rec;
  // FindFirst and FindNext both answer 0 for an entry and a system code otherwise, so one variable
  // drives the loop and holds the reason for its end.
  DWORD result = Rtl::FindFirst(mask, attr, rec);
  for (; result == 0; result = Rtl::FindNext(rec))
    if (rec.Name != L"." && rec.Name != L"..") names.insert(rec.Name);
  // A search that found entries must end with this code. A mask that matches nothing fails here,
  // because FindFirst then answers ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(result, static_cast<DWORD>(ERROR_NO_MORE_FILES));
  return names;
}

class SearchRec : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Folder / L"plain.txt", "12345");
    OrnTest::WriteFileBytes(Folder / L"hidden.txt", "");
    OrnTest::WriteFileBytes(Folder / L"system.txt", "");
    // SetFileAttributesW replaces the whole set of attributes, so each of these two files differs
    // from a plain one by a single special attribute.
    ASSERT_TRUE(::SetFileAttributesW((Folder / L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesW((Folder / L"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM));
    OrnTest::MakeFolder(Folder / L"sub");
  }

  OrnTest::TempFolder Folder;
};

// The attributes add special kinds to the result and do not narrow it: plain.txt is found in each
// search, also when just hidden or system entries are named.
TEST_F(SearchRec, LeavesOutTheSpecialEntriesTheAttributesDoNotName) {
  EXPECT_EQ(SearchAll(Folder / L"*", 0), (std::set<String>{L"plain.txt"}));
  EXPECT_EQ(SearchAll(Folder / L"*", Rtl::faHidden), (std::set<String>{L"plain.txt", L"hidden.txt"}));
  EXPECT_EQ(SearchAll(Folder / L"*", Rtl::faSysFile | Rtl::faDirectory),
            (std::set<String>{L"plain.txt", L"system.txt", L"sub"}));
  EXPECT_EQ(SearchAll(Folder / L"*", Rtl::faAnyFile),
            (std::set<String>{L"plain.txt", L"hidden.txt", L"system.txt", L"sub"}));
}

TEST_F(SearchRec, FillsTheRecord) {
  FILETIME written;
  // The fields are year, month, weekday, day and then the time: 4 March 2021, 05:06:08.
  // SystemTimeToFileTime ignores the weekday, so 0 will do.
  SYSTEMTIME local{2021, 3, 0, 4, 5, 6, 8, 0};
  FILETIME localFile;
  ASSERT_TRUE(::SystemTimeToFileTime(&local, &localFile));
  // File times are stored in UTC, while the record is expected to hold local time, so the local
  // time is converted before it is set.
  ASSERT_TRUE(::LocalFileTimeToFileTime(&localFile, &written));
  {
    // The block closes the handle before the search starts. Write access to the attributes is
    // enough for SetFileTime.
    Rtl::UniqueHandle file(::CreateFileW((Folder / L"plain.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
  }
  Rtl::TSearchRec rec;
  ASSERT_EQ(Rtl::FindFirst(Folder / L"plain.txt", 0, rec), 0u);
  EXPECT_EQ(rec.Name, L"plain.txt");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Attr & Rtl::faDirectory, 0u);
  // DOS date 2021-03-04 and time 05:06:08 (two-second steps).
  const std::uint32_t date = ((2021 - 1980) << 9) | (3 << 5) | 4;
  // The date gives 41 * 512 + 3 * 32 + 4 = 21092 and the time 5 * 2048 + 6 * 32 + 4 = 10436; the
  // date goes into the upper 16 bits. The even second, 8, loses nothing when halved.
  const std::uint32_t time = (5 << 11) | (6 << 5) | (8 / 2);
  EXPECT_EQ(static_cast<std::uint32_t>(rec.Time), (date << 16) | time);
}

// A failed start leaves no search open, with the system's code as answer.
TEST_F(SearchRec, AFailedStartAnswersTheSystemsCodeAndClosesTheSearch) {
  struct Case {
    const wchar_t* mask;
    DWORD attr;
    DWORD code;
  };
  for (const Case& c : {Case{L"missing\\*.*", Rtl::faAnyFile, ERROR_PATH_NOT_FOUND},
                        Case{L"*.none", Rtl::faAnyFile, ERROR_FILE_NOT_FOUND},
                        // Every entry left out: the end of the search.
                        Case{L"hidden.txt", 0, ERROR_NO_MORE_FILES}}) {
    Rtl::TSearchRec rec;
    EXPECT_EQ(Rtl::FindFirst(Folder / c.mask, c.attr, rec), c.code) << testing::PrintToString(String(c.mask));
    // This matters most for hidden.txt: the system does find an entry there, so a search was open
    // before the entry was left out, and it has to be closed again.
    EXPECT_FALSE(rec.FindHandle) << testing::PrintToString(String(c.mask));
  }
}

TEST_F(SearchRec, FindCloseEndsTheSearchAndMayBeCalledAgain) {
  Rtl::TSearchRec rec;
  ASSERT_EQ(Rtl::FindFirst(Folder / L"*", Rtl::faAnyFile, rec), 0u);
  ASSERT_TRUE(rec.FindHandle);
  Rtl::FindClose(rec);
  EXPECT_FALSE(rec.FindHandle);
  // The first call left the handle empty, so the second has nothing to close and must not change
  // that.
  Rtl::FindClose(rec);
  EXPECT_FALSE(rec.FindHandle);
}

}  // namespace
