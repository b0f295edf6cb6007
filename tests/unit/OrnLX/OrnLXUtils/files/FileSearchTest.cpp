// Folder searches with precise failures, and the extended search route of
// Windows 10 and later.
#include <gtest/gtest.h>

#include <set>

#include "OrnLX/OrnLXUtils/files/FileSearch.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/SearchRec.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestOutsideWine.h"
#include "support/TestRaised.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Orn::String;

// Names that a whole search finds, "." and ".." left out.
std::set<String> SearchAll(const String& mask, DWORD attr) {
  std::set<String> names;
  Rtl::TSearchRec rec;
  for (DWORD result = Orn::FindFirstChecked(mask, attr, rec, false, false); result == 0;
       result = Orn::FindNextChecked(rec))
    if (rec.Name != L"." && rec.Name != L"..") names.insert(rec.Name);
  return names;
}

class FileSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Folder / L"plain.txt", "12345");
    OrnTest::WriteFileBytes(Folder / L"hidden.txt", "");
    ASSERT_TRUE(::SetFileAttributesW((Folder / L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  }

  OrnTest::TempFolder Folder;
};

TEST_F(FileSearch, NothingToFindIsAnAnswer) {
  Rtl::TSearchRec rec;
  EXPECT_EQ(Orn::FindFirstChecked(Folder / L"missing\\*.*", Rtl::faAnyFile, rec, false, false),
            static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Orn::FindFirstChecked(Folder / L"*.none", Rtl::faAnyFile, rec, false, false),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Every entry left out: the end of the search.
  EXPECT_EQ(Orn::FindFirstChecked(Folder / L"hidden.txt", 0, rec, false, false),
            static_cast<DWORD>(ERROR_NO_MORE_FILES));
}

TEST_F(FileSearch, AnotherFailureNamesTheSearchedPath) {
  // Wine answers a search below a file with "invalid name" (Windows says
  // "path not found" or "directory name invalid").
  const String path = Folder / L"plain.txt\\*.*";
  Rtl::TSearchRec rec;
  const OrnTest::Raised<Rtl::EOSError> raised(
      [&] { Orn::FindFirstChecked(path, Rtl::faAnyFile, rec, /*ignoreAccessDenied=*/true, false); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(raised.Message(), Rtl::MakeOSError(ERROR_INVALID_NAME).Message() + L"\r\n\r\nPath: " + path);
}

TEST_F(FileSearch, ReachesBeyondTheClassicPathLength) {
  const String deep = OrnTest::MakeLongFolder(Folder.Path());
  OrnTest::WriteFileBytes(deep + L"deep.txt", "x");
  EXPECT_EQ(SearchAll(deep + L"*.txt", 0), (std::set<String>{L"deep.txt"}));
}

// Wine, running as root, cannot be made to deny a folder listing, so the
// verdict on "access denied" is checked on the result codes themselves.
struct VerdictCase {
  DWORD result;
  bool ignoreAccessDenied;
  bool raises;
};

class FindFirstVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(FindFirstVerdict, PassesTheExpectedResultsAndRaisesTheRest) {
  const VerdictCase& c = GetParam();
  const String path = L"C:\\searched\\*.*";
  if (!c.raises) {
    EXPECT_EQ(Orn::CheckFindFirstResult(c.result, path, c.ignoreAccessDenied), c.result);
    return;
  }
  const OrnTest::Raised<Rtl::EOSError> raised(
      [&] { Orn::CheckFindFirstResult(c.result, path, c.ignoreAccessDenied); });
  EXPECT_EQ(raised.ErrorCode(), c.result);
  EXPECT_EQ(raised.Message(), Rtl::MakeOSError(c.result).Message() + L"\r\n\r\nPath: " + path);
}

INSTANTIATE_TEST_SUITE_P(Results, FindFirstVerdict,
                         ::testing::Values(VerdictCase{0, false, false}, VerdictCase{2, false, false},
                                           VerdictCase{3, false, false}, VerdictCase{18, false, false},
                                           VerdictCase{5, true, false}, VerdictCase{5, false, true},
                                           VerdictCase{123, true, true}, VerdictCase{21, false, true}));

// The search route of Windows 10 and later, taken when the flag says so and
// the program is not under Wine (the child's override says it is not). The
// route asks for no short names, which tells it apart: Wine fills the short
// name of a long one in the other route.
ORN_TEST_CHILD(SearchRoute) {
  Orn::IsWindows10OrLater = args.at(1) == L"on";
  Rtl::TSearchRec rec;
  const DWORD result = Orn::FindFirstChecked(args.at(0), 0, rec, false, /*limitToFolders=*/false);
  OrnTest::WriteChildOutput(std::to_wstring(result) + L" " + rec.Name + L" [" + rec.FindData.cAlternateFileName +
                            L"]");
  return 0;
}

TEST(ExtendedSearchRoute, IsTakenOnWindows10OutsideWine) {
  OrnTest::TempFolder folder;
  OrnTest::WriteFileBytes(folder / L"a-long-file-name.text", "x");
  const auto run = [&](const wchar_t* flag) {
    return OrnTest::RunChildOutsideWine(L"SearchRoute", {folder / L"*.text", flag});
  };
  EXPECT_EQ(run(L"on"), L"0 a-long-file-name.text []");
  const String classic = run(L"off");
  EXPECT_EQ(classic.substr(0, 26), L"0 a-long-file-name.text [A");
  EXPECT_NE(classic, L"0 a-long-file-name.text []");
}

TEST(ExtendedSearchRoute, FillsTheRecordAsTheClassicSearch) {
  OrnTest::TempFolder folder;
  OrnTest::WriteFileBytes(folder / L"one.txt", "1");
  OrnTest::WriteFileBytes(folder / L"two.txt", "22");
  OrnTest::WriteFileBytes(folder / L"hidden.txt", "");
  ASSERT_TRUE(::SetFileAttributesW((folder / L"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ::CreateDirectoryW((folder / L"sub").c_str(), nullptr);

  const auto collect = [&](bool extended, bool limitToFolders) {
    std::set<String> seen;
    Rtl::TSearchRec rec;
    DWORD result = extended ? Orn::FindFirstExtended(folder / L"*", 0, rec, limitToFolders)
                            : Rtl::FindFirst(folder / L"*", 0, rec);
    for (; result == 0; result = Rtl::FindNext(rec))
      seen.insert(rec.Name + L":" + std::to_wstring(rec.Size) + L":" + std::to_wstring(rec.Attr) + L":" +
                  std::to_wstring(rec.Time));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_NO_MORE_FILES));
    return seen;
  };
  const std::set<String> classic = collect(false, false);
  EXPECT_EQ(classic.size(), 2u);
  EXPECT_EQ(collect(true, false), classic);
  // Limiting to folders is a hint that the file system may ignore, and
  // folders are left out here anyway.
  EXPECT_EQ(collect(true, true), classic);
}

}  // namespace
