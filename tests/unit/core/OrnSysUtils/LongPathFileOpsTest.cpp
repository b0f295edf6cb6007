// The elementary long-path file operations: open and create modes, full
// paths, attributes, delete and remove, and the attribute-data record.
#include <gtest/gtest.h>

#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;

// Open modes: access in bits 0-1, sharing in bits 4-7.
constexpr std::uint16_t kRead = 0x00, kWrite = 0x01, kReadWrite = 0x02;
// These are values of one field, not flags to combine: 0x30 is a mode of its own, not 0x10 with
// 0x20. The names say what the opener still grants to others, so kShareRead lets readers in and
// keeps writers out.
constexpr std::uint16_t kShareCompat = 0x00, kShareNothing = 0x10, kShareRead = 0x20, kShareWrite = 0x30,
                        kShareAll = 0x40;
// Bit 2 lies outside both the access and the sharing field, so it can be or-ed with a sharing
// mode: with kShareNothing it gives 0x14.
constexpr std::uint16_t kCreateNew = 0x04;

// Tells whether the handle has read access, not whether data is left: at the end of a file
// ReadFile still succeeds, with zero bytes. A successful read moves the file position by the byte
// it got.
bool CanRead(HANDLE file) {
  char byte;
  DWORD got = 0;
  return ::ReadFile(file, &byte, 1, &got, nullptr) != 0;
}

// This really writes one byte at the current position and moves past it, so the file's content and
// perhaps its size change. Tests that check a size afterwards count on that byte.
bool CanWrite(HANDLE file) {
  DWORD written = 0;
  return ::WriteFile(file, "x", 1, &written, nullptr) != 0;
}

// The size starts at zero, so a failed query yields 0 rather than a random value.
std::uint64_t SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file, &size);
  return static_cast<std::uint64_t>(size.QuadPart);
}

class FileOps : public ::testing::Test {
 protected:
  // The seven bytes of this text are what the size checks in the date-time tests expect.
  void SetUp() override { OrnTest::WriteFileBytes(File, "content"); }

  OrnTest::LinkTempFolder Folder;
  // Must stay below Folder: members are initialised in the order of declaration, and this path is
  // built from it.
  const String File = Folder / L"file.txt";
};

struct AccessCase {
  const char* name;
  std::uint16_t mode;
  bool reads;
  bool writes;
};

// The parameter comes in through WithParamInterface, so the fixture is shared while the plain
// TEST_F tests on FileOps stay without parameters.
class FileOpenAccess : public FileOps, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(FileOpenAccess, FollowsTheLowBits) {
  const AccessCase& c = GetParam();
  Rtl::UniqueHandle file = Orn::FileOpenLong(File, c.mode);
  ASSERT_TRUE(file);
  // Both rights are tried on the same handle, so a mode that grants too much fails the test just
  // as one that grants too little.
  EXPECT_EQ(CanRead(file.get()), c.reads);
  EXPECT_EQ(CanWrite(file.get()), c.writes);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileOpenAccess,
                         ::testing::Values(AccessCase{"Read", kRead | kShareAll, true, false},
                                           AccessCase{"Write", kWrite | kShareAll, false, true},
                                           AccessCase{"ReadWrite", kReadWrite | kShareAll, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SharingCase {
  const char* name;
  std::uint16_t first;
  std::uint16_t second;
  bool secondOpens;
};

// Windows checks sharing both ways: the second open must ask only for what the first shares, and
// must itself share what the first already holds. The second mode always has kShareAll here, so
// the outcome depends on the first one's sharing alone.
class FileOpenSharing : public FileOps, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(FileOpenSharing, LetsASecondOpenInOnlyAsShared) {
  const SharingCase& c = GetParam();
  // This handle has to stay open while the second open is tried; once it is closed there is
  // nothing left to conflict with.
  Rtl::UniqueHandle first = Orn::FileOpenLong(File, c.first);
  ASSERT_TRUE(first);
  Rtl::UniqueHandle second = Orn::FileOpenLong(File, c.second);
  // Read straight after the call, before the checks below can run other system calls that replace
  // the thread's last error. The other tests that look at an error keep to the same order.
  const DWORD error = ::GetLastError();
  EXPECT_EQ(static_cast<bool>(second), c.secondOpens);
  if (!c.secondOpens) {
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
}

// For example, DenyReadKeepsReadersOut opens first with 0x01 | 0x30 = 0x31, which shares writing
// only. The second mode, 0x40, asks for reading and so ends in a sharing violation.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileOpenSharing,
    ::testing::Values(SharingCase{"CompatSharesNothing", kRead | kShareCompat, kRead | kShareAll, false},
                      SharingCase{"ExclusiveSharesNothing", kRead | kShareNothing, kRead | kShareAll, false},
                      SharingCase{"DenyWriteLetsReadersIn", kRead | kShareRead, kRead | kShareAll, true},
                      SharingCase{"DenyWriteKeepsWritersOut", kRead | kShareRead, kWrite | kShareAll, false},
                      SharingCase{"DenyReadLetsWritersIn", kWrite | kShareWrite, kWrite | kShareAll, true},
                      SharingCase{"DenyReadKeepsReadersOut", kWrite | kShareWrite, kRead | kShareAll, false},
                      SharingCase{"DenyNoneLetsEveryoneIn", kRead | kShareAll, kReadWrite | kShareAll, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidModeCase {
  const char* name;
  std::uint16_t mode;
};

class FileOpenInvalidMode : public FileOps, public ::testing::WithParamInterface<InvalidModeCase> {};

TEST_P(FileOpenInvalidMode, GivesNoHandleAndAnInvalidParameterError) {
  Rtl::UniqueHandle file = Orn::FileOpenLong(File, GetParam().mode);
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(file);
  // The raw value is checked too: an empty handle must hold INVALID_HANDLE_VALUE and not null, so
  // comparing it in the way usual for CreateFileW works.
  EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Only one field is out of range in each case, and the file exists, so nothing else can explain
// the error. AccessThree is 0x43, a valid sharing with an unknown access; the other two read with
// a sharing above 0x40.
INSTANTIATE_TEST_SUITE_P(Modes, FileOpenInvalidMode,
                         ::testing::Values(InvalidModeCase{"AccessThree", 0x03 | kShareAll},
                                           InvalidModeCase{"SharingAbove0x40", kRead | 0x50},
                                           InvalidModeCase{"SharingF0", kRead | 0xF0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOps, OpenOfAMissingFileFailsWithFileNotFound) {
  Rtl::UniqueHandle file = Orn::FileOpenLong(Folder / L"missing.txt", kRead | kShareAll);
  const DWORD error = ::GetLastError();
  EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOps, OpenAndCreateReachPathsBeyond260Characters) {
  const String path = OrnTest::MakeLongFolder(Folder.Path()) + L"long.txt";
  {
    // The inner block closes this handle before the file is opened again. It shares nothing, so
    // the open below would otherwise be refused.
    Rtl::UniqueHandle created = Orn::FileCreateLong(path, kShareNothing);
    ASSERT_TRUE(created);
    EXPECT_TRUE(CanWrite(created.get()));
  }
  Rtl::UniqueHandle opened = Orn::FileOpenLong(path, kRead | kShareRead);
  ASSERT_TRUE(opened);
  // The one byte is the one CanWrite left behind, which shows that both calls reached the same
  // file.
  EXPECT_EQ(SizeOf(opened.get()), 1u);
}

TEST_F(FileOps, CreateTruncatesAnExistingFileAndOpensItForReadingAndWriting) {
  Rtl::UniqueHandle file = Orn::FileCreateLong(File, kShareNothing, /*rights=*/0644);
  ASSERT_TRUE(file);
  // The fixture had put seven bytes into the file, so zero proves that creating it emptied it.
  EXPECT_EQ(SizeOf(file.get()), 0u);
  EXPECT_TRUE(CanWrite(file.get()));
  ::SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
  // With the position set back to the start, this read meets the byte just written instead of the
  // end of the file.
  EXPECT_TRUE(CanRead(file.get()));
}

TEST_F(FileOps, CreateNewFailsOnAnExistingFileAndLeavesIt) {
  Rtl::UniqueHandle file = Orn::FileCreateLong(File, kCreateNew | kShareNothing);
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(file);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_EXISTS));
  // The refused create must not have truncated the file on its way, as a create without kCreateNew
  // does.
  EXPECT_EQ(OrnTest::ReadFileBytes(File), "content");
}

TEST_F(FileOps, CreateNewMakesAFileThatIsNotThereYet) {
  Rtl::UniqueHandle file = Orn::FileCreateLong(Folder / L"new.txt", kCreateNew | kShareAll);
  ASSERT_TRUE(file);
  // Closes the file first, so the check below looks at what remains on disk and not at an entry
  // held by an open handle.
  file.reset();
  EXPECT_TRUE(Orn::FileExistsLong(Folder / L"new.txt", true));
}

TEST_F(FileOps, CreateSharesAsItsModeSays) {
  {
    // Limited to this block because the second create below needs the file free again.
    Rtl::UniqueHandle exclusive = Orn::FileCreateLong(File, kShareNothing);
    ASSERT_TRUE(exclusive);
    EXPECT_FALSE(Orn::FileOpenLong(File, kRead | kShareAll));
  }
  Rtl::UniqueHandle shared = Orn::FileCreateLong(File, kShareAll);
  ASSERT_TRUE(shared);
  // The reader has to share writing as well: the created handle has read and write access, and a
  // second open that denied either would fail although the first shares everything.
  EXPECT_TRUE(Orn::FileOpenLong(File, kRead | kShareAll));
}

TEST_F(FileOps, CreateWithSharingAbove0x40GivesNoHandle) {
  Rtl::UniqueHandle file = Orn::FileCreateLong(Folder / L"new.txt", 0x50);
  const DWORD error = ::GetLastError();
  EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The mode has to be rejected before the file is created; a check made afterwards would leave an
  // empty new.txt behind.
  EXPECT_FALSE(Orn::FileExistsLong(Folder / L"new.txt", true));
}

// Sets the working folder for a scope.
class WorkingFolder {
 public:
  // The old folder is saved in the initialiser, before the body changes it. The working folder
  // belongs to the whole process, so tests that change it must not run in parallel threads.
  explicit WorkingFolder(const String& folder) : FOld(OrnTest::CurrentFolder()) {
    ::SetCurrentDirectoryW(folder.c_str());
  }
  // Windows does not remove a folder that is some process's working folder. As a local of the test
  // body this object ends before the fixture does, so the temporary folder is free by then.
  ~WorkingFolder() { ::SetCurrentDirectoryW(FOld.c_str()); }

 private:
  String FOld;
};

TEST_F(FileOps, ExpandFileNameLongGivesTheFullPath) {
  // The ".." is worked out on the text alone, so neither name has to exist. The path has its own
  // drive and root, which is why it can be checked before the working folder changes.
  EXPECT_EQ(Orn::ExpandFileNameLong(L"C:\\windows\\..\\file.txt"), L"C:\\file.txt");
  WorkingFolder here(Folder.Path());
  EXPECT_EQ(Orn::ExpandFileNameLong(L"sub\\file.txt"), Folder / L"sub\\file.txt");
}

TEST_F(FileOps, ExpandFileNameLongGrowsItsBufferForLongResults) {
  // A relative path stays unprefixed; its full form is longer than 260.
  const String relative = String(150, L'r') + L"\\" + String(150, L's') + L".txt";
  // The relative path has 150 + 1 + 150 + 4 = 305 characters, so the result outgrows a buffer of
  // 260 whatever folder stands in front of it.
  WorkingFolder here(Folder.Path());
  const String expanded = Orn::ExpandFileNameLong(relative);
  EXPECT_GT(expanded.size(), 300u);
  EXPECT_EQ(expanded, Folder / relative);
}

TEST_F(FileOps, ExpandFileNameLongKeepsTheLongForm) {
  // 3 + 150 + 1 + 150 + 4 = 308 characters, beyond the limit of 248, so the path gets its prefix
  // and the expansion has to keep it.
  const String path = L"C:\\" + String(150, L'a') + L"\\" + String(150, L'b') + L".txt";
  EXPECT_EQ(Orn::ExpandFileNameLong(path), L"\\\\?\\" + path);
}

TEST_F(FileOps, AttributesAreSetAndRead) {
  const DWORD wanted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  // The result is an error code, not a success flag: 0 means the attributes were set.
  EXPECT_EQ(Orn::FileSetAttrLong(File, wanted, false), 0u);
  // Masked, because the file may carry further bits, such as the archive attribute, that this test
  // does not set.
  EXPECT_EQ(Orn::FileGetAttrLong(File, false) & wanted, wanted);
  EXPECT_EQ(Orn::FileSetAttrLong(File, FILE_ATTRIBUTE_NORMAL, false), 0u);
  EXPECT_EQ(Orn::FileGetAttrLong(File, false) & wanted, 0u);
}

TEST_F(FileOps, AttributesOfAMissingEntryReportTheError) {
  const DWORD attributes = Orn::FileGetAttrLong(Folder / L"missing.txt", false);
  const DWORD error = ::GetLastError();
  EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The two calls report failure differently: reading gives INVALID_FILE_ATTRIBUTES and leaves the
  // reason in the last error, while setting returns the reason itself.
  EXPECT_EQ(Orn::FileSetAttrLong(Folder / L"missing.txt", FILE_ATTRIBUTE_NORMAL, false),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOps, AttributesReachPathsBeyond260Characters) {
  const String path = OrnTest::MakeLongFolder(Folder.Path()) + L"long.txt";
  OrnTest::WriteFileBytes(path, "x");
  EXPECT_EQ(Orn::FileSetAttrLong(path, FILE_ATTRIBUTE_HIDDEN, false), 0u);
  EXPECT_EQ(Orn::FileGetAttrLong(path, false) & FILE_ATTRIBUTE_HIDDEN, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(FileOps, AttributesOfAFolderLinkAreTheTargetsWhenResolved) {
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"target").c_str(), nullptr));
  OrnTest::MakeHostSymlink(Folder.Path(), L"target", L"dirlink");
  // Compared whole and not masked: the link shows 0x10 | 0x400 = 0x410, and after resolving just
  // the folder bit 0x10 may remain.
  EXPECT_EQ(Orn::FileGetAttrLong(Folder / L"dirlink", /*ResolveLink=*/false),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(Orn::FileGetAttrLong(Folder / L"dirlink", /*ResolveLink=*/true),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(FileOps, DeleteRemovesAFile) {
  EXPECT_TRUE(Orn::DeleteFileLong(File));
  EXPECT_FALSE(Orn::FileExistsLong(File, true));
}

TEST_F(FileOps, DeleteReachesPathsBeyond260Characters) {
  const String path = OrnTest::MakeLongFolder(Folder.Path()) + L"long.txt";
  OrnTest::WriteFileBytes(path, "x");
  EXPECT_TRUE(Orn::DeleteFileLong(path));
  EXPECT_FALSE(Orn::FileExistsLong(path, true));
}

TEST_F(FileOps, DeleteOfAReadOnlyFileFailsWithAccessDenied) {
  ASSERT_EQ(Orn::FileSetAttrLong(File, FILE_ATTRIBUTE_READONLY, false), 0u);
  const bool deleted = Orn::DeleteFileLong(File);
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(Orn::FileExistsLong(File, true));
  // Clears the attribute again, because a read-only file would also resist being deleted with its
  // folder.
  Orn::FileSetAttrLong(File, FILE_ATTRIBUTE_NORMAL, false);
}

TEST_F(FileOps, DeleteOfAMissingFileKeepsTheDeletesError) {
  const bool deleted = Orn::DeleteFileLong(Folder / L"missing.txt");
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(deleted);
  // Whatever the call tries after the failed delete, the caller must still see the error of the
  // delete itself.
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOps, DeleteOfAPlainFolderFailsAndKeepsIt) {
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"folder").c_str(), nullptr));
  ::SetLastError(0);
  const bool deleted = Orn::DeleteFileLong(Folder / L"folder");
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(deleted);
  // The last error was set to 0 just before the call, so a value other than 0 must come from it.
  // The exact code is left open.
  EXPECT_NE(error, 0u);
  // The folder is empty and could be removed, so this shows that the removal as a folder is not
  // applied to plain folders.
  EXPECT_TRUE(Orn::DirectoryExistsLong(Folder / L"folder", false));
}

// Deleting host links: Windows removes the link and leaves its target. Wine 8
// deletes what the link points at and keeps the link, even when the link is
// opened with FILE_FLAG_OPEN_REPARSE_POINT; there is no Windows call under
// Wine 8 that removes a host link itself. These tests record what Wine does.
TEST_F(FileOps, DeleteOfAFileLinkUnderWineDeletesTheTarget) {
  OrnTest::MakeHostSymlink(Folder.Path(), L"file.txt", L"filelink");
  EXPECT_TRUE(Orn::DeleteFileLong(Folder / L"filelink"));
  EXPECT_EQ(::GetFileAttributesW(File.c_str()), INVALID_FILE_ATTRIBUTES);
  // The host's test -L exits with 0 if the name is a symbolic link, even when its target is gone.
  // A Windows call could not tell, as it would follow the link.
  EXPECT_EQ(OrnTest::RunHostCommand(Folder.Path(), L"test -L filelink"), 0) << "the link is gone";
}

TEST_F(FileOps, DeleteOfAFolderLinkRemovesItAsAFolder) {
  // DeleteFileW refuses a folder link; the fallback removes it as a folder,
  // which Wine 8 applies to the (empty) target.
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"target").c_str(), nullptr));
  OrnTest::MakeHostSymlink(Folder.Path(), L"target", L"dirlink");
  EXPECT_TRUE(Orn::DeleteFileLong(Folder / L"dirlink"));
  EXPECT_EQ(::GetFileAttributesW((Folder / L"target").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(OrnTest::RunHostCommand(Folder.Path(), L"test -L dirlink"), 0) << "the link is gone";
}

TEST_F(FileOps, DeleteOfAFolderLinkToAFullFolderFailsUnderWine) {
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"target").c_str(), nullptr));
  OrnTest::WriteFileBytes(Folder / L"target\\inside.txt", "x");
  OrnTest::MakeHostSymlink(Folder.Path(), L"target", L"dirlink");
  const bool deleted = Orn::DeleteFileLong(Folder / L"dirlink");
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(deleted);
  // This is the error of the removal as a folder, not that of the file delete tried before it.
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(Orn::DirectoryExistsLong(Folder / L"dirlink", true));
  // Nothing inside the target may be lost: the removal does not empty a folder first.
  EXPECT_TRUE(Orn::FileExistsLong(Folder / L"target\\inside.txt", true));
}

TEST_F(FileOps, RemoveDirRemovesOnlyEmptyFolders) {
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"empty").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"full").c_str(), nullptr));
  OrnTest::WriteFileBytes(Folder / L"full\\inside.txt", "x");
  EXPECT_TRUE(Orn::RemoveDirLong(Folder / L"empty"));
  EXPECT_FALSE(Orn::DirectoryExistsLong(Folder / L"empty", false));
  const bool removed = Orn::RemoveDirLong(Folder / L"full");
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(removed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST_F(FileOps, RemoveDirReachesPathsBeyond260Characters) {
  const String folder = OrnTest::MakeLongFolder(Folder.Path());
  // The innermost folder is still empty here, as the removal requires.
  EXPECT_TRUE(Orn::RemoveDirLong(folder));
  EXPECT_FALSE(Orn::DirectoryExistsLong(folder, false));
}

// The attribute-data record.
FILETIME FileTimeOf(std::uint64_t value) {
  // The cast keeps the low 32 bits and the shift brings down the high ones: 0x100000002 becomes
  // low 2, high 1.
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

std::uint64_t ValueOf(const FILETIME& time) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // This reverses FileTimeOf.
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void SetLastWriteTime(const String& path, std::uint64_t time) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, needed for the link's
  // target below. The path is passed on without a prefix, so this helper is for short paths.
  Rtl::UniqueHandle entry(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry) Rtl::RaiseLastOSError();
  const FILETIME written = FileTimeOf(time);
  // The null arguments leave the creation and last access times as they are.
  if (!::SetFileTime(entry.get(), nullptr, nullptr, &written)) Rtl::RaiseLastOSError();
}

// 2020-01-02 03:04:05 UTC and a day later, in 100 ns units since 1601.
constexpr std::uint64_t kFileTime = 132224414450000000ULL;
// A day is 86,400 seconds of 10,000,000 units each, which makes 864,000,000,000.
constexpr std::uint64_t kFolderTime = kFileTime + 864000000000ULL;

TEST_F(FileOps, DateTimeInfoOfAFile) {
  SetLastWriteTime(File, kFileTime);
  Orn::TDateTimeInfoRec info;
  ::SetLastError(ERROR_ACCESS_DENIED);
  ASSERT_TRUE(Orn::FileGetDateTimeInfoLong(File, info, true));
  // The last error was set to access denied beforehand, so 0 shows that a successful call clears
  // it.
  EXPECT_EQ(::GetLastError(), 0u);
  EXPECT_EQ(info.Size, 7u);
  EXPECT_EQ(ValueOf(info.LastWriteTime), kFileTime);
  EXPECT_EQ(info.Attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(ValueOf(info.CreationTime), 0u);
}

TEST_F(FileOps, DateTimeInfoOfAMissingEntryAnswersFalse) {
  Orn::TDateTimeInfoRec info;
  const bool read = Orn::FileGetDateTimeInfoLong(Folder / L"missing.txt", info, true);
  const DWORD error = ::GetLastError();
  EXPECT_FALSE(read);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileOps, DateTimeInfoOfAFolderLinkNeedsResolveLink) {
  ASSERT_TRUE(::CreateDirectoryW((Folder / L"target").c_str(), nullptr));
  SetLastWriteTime(Folder / L"target", kFolderTime);
  OrnTest::MakeHostSymlink(Folder.Path(), L"target", L"dirlink");

  Orn::TDateTimeInfoRec info;
  // Without resolving, a folder link is refused rather than described by its own data. The same
  // record is then filled by the resolved call.
  EXPECT_FALSE(Orn::FileGetDateTimeInfoLong(Folder / L"dirlink", info, /*ResolveLink=*/false));
  ASSERT_TRUE(Orn::FileGetDateTimeInfoLong(Folder / L"dirlink", info, /*ResolveLink=*/true));
  EXPECT_EQ(info.Attributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  // The target was given this time before the link was made, so the match shows that the data
  // comes from the target.
  EXPECT_EQ(ValueOf(info.LastWriteTime), kFolderTime);
}

TEST_F(FileOps, DateTimeInfoOfAFileLinkIsTheTargets) {
  SetLastWriteTime(File, kFileTime);
  OrnTest::MakeHostSymlink(Folder.Path(), L"file.txt", L"filelink");
  Orn::TDateTimeInfoRec info;
  ASSERT_TRUE(Orn::FileGetDateTimeInfoLong(Folder / L"filelink", info, true));
  EXPECT_EQ(ValueOf(info.LastWriteTime), kFileTime);
  EXPECT_EQ(info.Size, 7u);
  // Wine shows a host link to a file as the file itself, so even unresolved it
  // reads the target; Windows would answer false here (a reparse point).
  EXPECT_TRUE(Orn::FileGetDateTimeInfoLong(Folder / L"filelink", info, false));
}

}  // namespace
