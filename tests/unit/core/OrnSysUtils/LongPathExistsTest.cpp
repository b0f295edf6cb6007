// The file and folder existence decisions, their diagnostics report and the
// directory-listing fallback, on real entries: files, folders, host links,
// locked files, missing and invalid names, paths beyond 260 characters.
#include <gtest/gtest.h>

#include <memory>

#include "core/OrnSysUtils/LongPath.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFileHolder.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;

// One folder of entries for the whole suite: making host links takes a shell.
class ExistenceEntries : public ::testing::Test {
 protected:
  // GoogleTest calls this once for each suite built on the fixture, so the entries are made anew
  // for the plain, the decision and the diagnostics tests. All three use the same static members,
  // which works because one suite is torn down before the next is set up.
  static void SetUpTestSuite() {
    Folder = std::make_unique<OrnTest::LinkTempFolder>();
    OrnTest::WriteFileBytes(*Folder / L"file.txt", "data");
    OrnTest::WriteFileBytes(*Folder / L"readonly.txt", "data");
    ASSERT_TRUE(::SetFileAttributesW((*Folder / L"readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateDirectoryW((*Folder / L"folder").c_str(), nullptr));
    OrnTest::MakeHostSymlink(Folder->Path(), L"file.txt", L"filelink");
    OrnTest::MakeHostSymlink(Folder->Path(), L"folder", L"dirlink");
    // The target nothing.txt is never created, which is what makes this link dangle.
    OrnTest::MakeHostSymlink(Folder->Path(), L"nothing.txt", L"danglinglink");

    // Beyond 260 characters.
    LongFolder = OrnTest::MakeLongFolder(Folder->Path());
    OrnTest::WriteFileBytes(LongFolder + L"file.txt", "data");
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + LongFolder + L"folder").c_str(), nullptr));
  }

  static void TearDownTestSuite() {
    ::SetFileAttributesW((*Folder / L"readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    // The read-only attribute has to be gone by now, because Windows refuses to delete a file that
    // carries it.
    Folder.reset();
  }

  static inline std::unique_ptr<OrnTest::LinkTempFolder> Folder;
  static inline String LongFolder;
};

// Where an entry lies: below the suite's folder, below the long folder, or
// an absolute path.
enum class Base { Folder, LongFolder, Absolute };

// One entry and the four answers expected for it. The file and directory answers are separate,
// since a link to a folder that is not followed counts as both.
struct ExistenceCase {
  const char* name;
  Base base;
  String entry;
  bool fileNoFollow;
  bool fileFollow;
  bool directoryNoFollow;
  bool directoryFollow;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const ExistenceCase& c, std::ostream* os) { *os << c.name; }

class ExistenceDecisions : public ExistenceEntries, public ::testing::WithParamInterface<ExistenceCase> {
 protected:
  // Joins the path while the test runs. The case table is built before SetUpTestSuite has created
  // the folders, so a case can hold only the base and the entry's name.
  static String PathOf(const ExistenceCase& c) {
    switch (c.base) {
      case Base::Folder: return *Folder / c.entry;
      case Base::LongFolder: return LongFolder + c.entry;
      case Base::Absolute: return c.entry;
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return {};
  }
};

// Asks all four questions about one path. For dirlink the file answer changes from true to false
// once the link is followed, while the directory answer stays true both ways.
TEST_P(ExistenceDecisions, AnswerAsTheEntryIs) {
  const ExistenceCase& c = GetParam();
  const String path = PathOf(c);
  EXPECT_EQ(Orn::FileExistsLong(path, /*FollowLink=*/false), c.fileNoFollow);
  EXPECT_EQ(Orn::FileExistsLong(path, /*FollowLink=*/true), c.fileFollow);
  EXPECT_EQ(Orn::DirectoryExistsLong(path, /*FollowLink=*/false), c.directoryNoFollow);
  EXPECT_EQ(Orn::DirectoryExistsLong(path, /*FollowLink=*/true), c.directoryFollow);
}

// The closing lambda names each test after its case, so case names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, ExistenceDecisions,
    ::testing::Values(
        ExistenceCase{"File", Base::Folder, L"file.txt", true, true, false, false},
        ExistenceCase{"ReadOnlyFile", Base::Folder, L"readonly.txt", true, true, false, false},
        ExistenceCase{"Folder", Base::Folder, L"folder", false, false, true, true},
        ExistenceCase{"FolderWithTrailingBackslash", Base::Folder, L"folder\\", false, false, true, true},
        // Windows answers the same for links to files, but through the
        // reparse-point branch; Wine shows them as plain files.
        ExistenceCase{"LinkToFile", Base::Folder, L"filelink", true, true, false, false},
        ExistenceCase{"LinkToFolder", Base::Folder, L"dirlink", true, false, true, true},
        // Wine cannot read the attributes of a dangling link (error 2), so it
        // is absent every way. On Windows the link itself is a reparse point:
        // true, false, true, false.
        ExistenceCase{"DanglingLink", Base::Folder, L"danglinglink", false, false, false, false},
        ExistenceCase{"MissingFile", Base::Folder, L"missing.txt", false, false, false, false},
        ExistenceCase{"MissingFolderOnTheWay", Base::Folder, L"nofolder\\file.txt", false, false, false, false},
        ExistenceCase{"InvalidName", Base::Folder, L"bad<name", false, false, false, false},
        ExistenceCase{"FileBeyond260", Base::LongFolder, L"file.txt", true, true, false, false},
        ExistenceCase{"FolderBeyond260", Base::LongFolder, L"folder", false, false, true, true},
        ExistenceCase{"MissingBeyond260", Base::LongFolder, L"missing.txt", false, false, false, false},
        ExistenceCase{"UnreachableShare", Base::Absolute, L"\\\\ornnosuchserver\\share", false, false, false, false},
        ExistenceCase{"UnreachableShareFolder", Base::Absolute, L"\\\\ornnosuchserver\\share\\folder", false, false,
                      false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The number set beforehand must survive the call: an empty name is answered without disturbing
// the caller's last error.
TEST(DirectoryExistsLongEmpty, AnswersFalseAndKeepsTheLastError) {
  ::SetLastError(12345);
  EXPECT_FALSE(Orn::DirectoryExistsLong(L"", true));
  EXPECT_EQ(::GetLastError(), 12345u);
}

// The header lines every report begins with.
String ReportHeader(const String& path, bool followLink, const String& flags) {
  // Long_FileName is worked out with LongFileName itself, so a match shows that the report carries
  // that function's result, not that the conversion is correct.
  return L"FileName = [" + path + L"]\r\nLong_FileName = [" + Orn::LongFileName(path, false) +
         L"]\r\nFollowLink = " + (followLink ? L"True" : L"False") + L"\r\nFlags_1 = " + flags + L"\r\n";
}

// Flags is the attribute value as eight hex digits, with FFFFFFFF standing for attributes that
// could not be read. The ending is all that follows the header, and its last line has no line
// break.
struct DiagnosticsCase {
  const char* name;
  Base base;
  String entry;
  bool followLink;
  String flags;
  String ending;
};

void PrintTo(const DiagnosticsCase& c, std::ostream* os) { *os << c.name; }

class Diagnostics : public ExistenceEntries, public ::testing::WithParamInterface<DiagnosticsCase> {};

TEST_P(Diagnostics, ReportTheDecisionLineByLine) {
  const DiagnosticsCase& c = GetParam();
  const String path = c.base == Base::Folder       ? *Folder / c.entry
                      : c.base == Base::LongFolder ? LongFolder + c.entry
                                                   : c.entry;
  // Text already in the report must vanish: FileExistsDiagnostics starts afresh, whereas
  // ExistsLockedOrShared appends.
  String report = L"left over from before\r\n";
  Orn::FileExistsDiagnostics(path, c.followLink, report);
  EXPECT_EQ(report, ReportHeader(path, c.followLink, c.flags) + c.ending);
}

// The error codes are hexadecimal, so 00000042 is 66 and 0000007B is 123, an invalid name. Flags
// of 00000410 combine the reparse-point bit 400 with the directory bit 10. Unfollowed, the link
// bit decides and the result is True; followed, the directory bit decides and the result is False.
// A plain file has neither bit, so following makes no difference to it.
INSTANTIATE_TEST_SUITE_P(
    Entries, Diagnostics,
    ::testing::Values(DiagnosticsCase{"MissingFile", Base::Folder, L"missing.txt", true, L"FFFFFFFF",
                                      L"LastError = 00000002\r\nFinal_Result = False"},
                      DiagnosticsCase{"MissingFolderOnTheWay", Base::Folder, L"nofolder\\file.txt", true,
                                      L"FFFFFFFF", L"LastError = 00000003\r\nFinal_Result = False"},
                      DiagnosticsCase{"InvalidName", Base::Folder, L"bad<name", false, L"FFFFFFFF",
                                      L"LastError = 0000007B\r\nFinal_Result = False"},
                      // Wine answers ERROR_BAD_DEV_TYPE (66) for a network path it cannot
                      // reach, so the listing is asked; Windows would answer 53 or 67.
                      DiagnosticsCase{
                          "UnreachableShare", Base::Absolute, L"\\\\ornnosuchserver\\share\\file.txt", true,
                          L"FFFFFFFF",
                          L"LastError = 00000042\r\nExistsLockedOrShared :: Result = False\r\nFinal_Result = False"},
                      DiagnosticsCase{"File", Base::Folder, L"file.txt", true, L"00000020",
                                      L"Result = True (faDirectory and Flags = 0)"},
                      DiagnosticsCase{"FileBeyond260", Base::LongFolder, L"file.txt", false, L"00000020",
                                      L"Result = True (faDirectory and Flags = 0)"},
                      DiagnosticsCase{"Folder", Base::Folder, L"folder", true, L"00000010",
                                      L"Result = False (faDirectory and Flags <> 0)"},
                      DiagnosticsCase{"LinkToFolderNotFollowed", Base::Folder, L"dirlink", false, L"00000410",
                                      L"Result = True (faSymLink and Flags <> 0)"},
                      DiagnosticsCase{"LinkToFolderFollowed", Base::Folder, L"dirlink", true, L"00000410",
                                      L"Result = False (faDirectory and Flags <> 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The endings for a reparse point that is not a folder ("Handle <>
// INVALID_HANDLE_VALUE", "LastError = ERROR_SHARING_VIOLATION", "LastError <>
// ERROR_SHARING_VIOLATION") cannot be reached under Wine 8: it gives no file
// entry the reparse-point bit.

TEST_F(ExistenceEntries, MissingEntriesLeaveTheirErrorAsTheLastError) {
  const bool fileExists = Orn::FileExistsLong(*Folder / L"missing.txt", true);
  // Fetched straight after the call and before any EXPECT, because later calls may overwrite the
  // thread's last error.
  const DWORD fileError = ::GetLastError();
  // Here the parent folder is missing too, which Windows reports as error 3 where a missing last
  // part gives error 2.
  const bool pathExists = Orn::FileExistsLong(*Folder / L"nofolder\\file.txt", true);
  const DWORD pathError = ::GetLastError();
  EXPECT_FALSE(fileExists);
  EXPECT_EQ(fileError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(pathExists);
  EXPECT_EQ(pathError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ExistenceEntries, ListingShowsAFileAndAppendsItsAccount) {
  String report = L"before\r\n";
  EXPECT_TRUE(Orn::ExistsLockedOrShared(*Folder / L"file.txt", report));
  // The earlier line stays in front. Attributes 00000020 lack the directory bit, so the entry
  // found counts as a file.
  EXPECT_EQ(report,
            L"before\r\n"
            L"ExistsLockedOrShared :: LHandle <> INVALID_HANDLE_VALUE\r\n"
            L"ExistsLockedOrShared :: FindData.dwFileAttributes = 00000020\r\n"
            L"ExistsLockedOrShared :: Result = True\r\n");
}

// Finding an entry is not enough: the handle is valid, but the directory bit in 00000010 turns the
// result to False.
TEST_F(ExistenceEntries, ListingShowsAFolderAsNoFile) {
  String report;
  EXPECT_FALSE(Orn::ExistsLockedOrShared(*Folder / L"folder", report));
  EXPECT_EQ(report,
            L"ExistsLockedOrShared :: LHandle <> INVALID_HANDLE_VALUE\r\n"
            L"ExistsLockedOrShared :: FindData.dwFileAttributes = 00000010\r\n"
            L"ExistsLockedOrShared :: Result = False\r\n");
  // The overload without a report must come to the same answer.
  EXPECT_FALSE(Orn::ExistsLockedOrShared(*Folder / L"folder"));
}

TEST_F(ExistenceEntries, ListingWithoutTheEntryAnswersFalse) {
  String report;
  EXPECT_FALSE(Orn::ExistsLockedOrShared(*Folder / L"missing.txt", report));
  // With nothing found there are no handle or attribute lines, only the result.
  EXPECT_EQ(report, L"ExistsLockedOrShared :: Result = False\r\n");
}

TEST_F(ExistenceEntries, ListingWorksBeyond260Characters) {
  // The name goes through LongFileName first, so the listing is asked with the converted form of
  // the path.
  EXPECT_TRUE(Orn::ExistsLockedOrShared(Orn::LongFileName(LongFolder + L"file.txt", false)));
}

// Another process holds the file open and shares nothing with anyone.
class LockedFile : public ::testing::Test {
 protected:
  void SetUp() override { OrnTest::WriteFileBytes(Path, "locked"); }

  // Must be declared before Path: members are initialised in declaration order, and Path is built
  // from this folder.
  OrnTest::LinkTempFolder Folder;
  const String Path = Folder / L"locked.txt";
};

TEST_F(LockedFile, StillCountsAsAnExistingFile) {
  // A local object, so it is destroyed when the test body ends, before the fixture's Folder goes.
  OrnTest::FileHeldByChild holder(Path);
  // The hold is real: nobody else can open it.
  const Rtl::UniqueHandle opened = Orn::FileOpenLong(Path, /*read, share all=*/0x40);
  // Saved before the first EXPECT, so that the check below sees the error of the failed open.
  const DWORD openError = ::GetLastError();
  EXPECT_FALSE(opened);
  EXPECT_EQ(openError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

  // Reading attributes does not need the access that the sharing mode denies, so the lock changes
  // none of the existence answers.
  EXPECT_TRUE(Orn::FileExistsLong(Path, true));
  EXPECT_TRUE(Orn::FileExistsLong(Path, false));
  EXPECT_FALSE(Orn::DirectoryExistsLong(Path, true));
  EXPECT_TRUE(Orn::ExistsLockedOrShared(Path));
  String report;
  Orn::FileExistsDiagnostics(Path, true, report);
  // The ending is the one for an ordinary file, without a LastError line: the attributes were read
  // directly and the listing fallback was not needed.
  EXPECT_EQ(report, ReportHeader(Path, true, L"00000020") + L"Result = True (faDirectory and Flags = 0)");
}

TEST_F(LockedFile, ThroughAHostLinkStillCountsAsExisting) {
  // The link is made before the child takes hold of the target. Both ways of asking must then find
  // the entry, although the file behind it cannot be opened.
  OrnTest::MakeHostSymlink(Folder.Path(), L"locked.txt", L"lockedlink");
  OrnTest::FileHeldByChild holder(Path);
  EXPECT_TRUE(Orn::FileExistsLong(Folder / L"lockedlink", /*FollowLink=*/true));
  EXPECT_TRUE(Orn::FileExistsLong(Folder / L"lockedlink", /*FollowLink=*/false));
}

}  // namespace
