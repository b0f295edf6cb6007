// File operations with precise reports: folders with their parents, deletes
// past the read-only attribute, the shell's delete and its report, and the
// removal of folder trees that never reaches through a link.
#include <gtest/gtest.h>

#include <functional>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFileHolder.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaiseObserver.h"
#include "support/TestRaised.h"

// After runtime/win32/WinApi.h.
#include <shellapi.h>

namespace {

using Orn::String;
using OrnTest::RaisedClassAndMessage;

// Stands between the "Could not ..." sentence and the text of the error behind it, so both can be
// told apart in one message.
const String kTwoLineBreaks = L"\r\n\r\n";

// The `\\?\` prefix lifts the MAX_PATH limit, which the folders of 300 characters and more need.
// Windows takes such a path literally, so it must be absolute and written with backslashes.
DWORD Attributes(const String& path) { return ::GetFileAttributesW((L"\\\\?\\" + path).c_str()); }

// Takes the wording from the runtime instead of spelling it out, since the system's texts vary
// with its language.
String OSErrorText(DWORD code) { return Rtl::MakeOSError(code).Message(); }

// --- ForceFolder -------------------------------------------------------------

TEST(ForceFolder, CreatesEveryMissingLevel) {
  OrnTest::TempFolder folder;
  const String deep = folder / L"a\\b\\c";
  Orn::ForceFolder(deep);
  EXPECT_TRUE(Attributes(deep) & FILE_ATTRIBUTE_DIRECTORY);
  // Existing: nothing to do, nothing raised.
  Orn::ForceFolder(deep + L"\\");
  EXPECT_TRUE(OrnTest::Exists(deep));
}

TEST(ForceFolder, ReachesBeyondTheClassicPathLength) {
  OrnTest::TempFolder folder;
  String deep = folder.Path();
  // Each round adds 51 characters: fifty times one letter and a backslash. From a folder of 40
  // characters the path grows to 295 after five rounds and stops at 346 after the sixth. No single
  // name comes near the 255 characters that a file system allows.
  for (wchar_t c = L'a'; deep.size() < 300; ++c) deep += String(50, c) + L"\\";
  Orn::ForceFolder(deep);
  EXPECT_TRUE(Attributes(deep) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ForceFolder, BelowAFileRaisesTheShortMessage) {
  OrnTest::TempFolder folder;
  // A file stands where the path needs a folder, so the level below it cannot be created.
  OrnTest::WriteFileBytes(folder / L"file", "x");
  const String path = folder / L"file\\sub";
  // The message ends after the path, with no second part, and the class differs from that of the
  // empty path below.
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::ForceFolder(path); }),
            L"EOrnGeneralError: Could not create \"" + path + L"\"");
}

TEST(ForceFolder, AnErrorWhileCreatingFollowsTwoLineBreaks) {
  // The empty path fails inside the creation itself: the quotes stay empty, and the reason follows
  // as the second part.
  EXPECT_EQ(RaisedClassAndMessage([] { Orn::ForceFolder(L""); }),
            L"Exception: Could not create \"\"" + kTwoLineBreaks + L"Unable to create directory");
}

// --- Deleting files ----------------------------------------------------------

TEST(DeleteFileForced, DeletesPlainAndReadOnlyFiles) {
  OrnTest::TempFolder folder;
  const String plain = folder / L"plain.txt";
  const String readOnly = folder / L"read-only.txt";
  OrnTest::WriteFileBytes(plain, "x");
  OrnTest::WriteFileBytes(readOnly, "x");
  // Windows refuses to delete a file with this attribute. The assertion matters, for without the
  // attribute the test would only delete a second plain file.
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  Orn::DeleteFileForced(plain);
  Orn::DeleteFileForced(readOnly);
  EXPECT_FALSE(OrnTest::Exists(plain));
  EXPECT_FALSE(OrnTest::Exists(readOnly));
}

TEST(DeleteFileForced, AFileInUseRaisesWithTheSystemsMessage) {
  OrnTest::TempFolder folder;
  const String path = folder / L"held.txt";
  OrnTest::WriteFileBytes(path, "x");
  // Declared after the folder and so destroyed before it: the file is no longer held when the
  // temporary folder goes.
  OrnTest::FileHeldByChild holder(path);
  const OrnTest::Raised<Rtl::Exception> raised([&] { Orn::DeleteFileForced(path); });
  EXPECT_STREQ(raised.ClassName(), L"Exception");
  EXPECT_EQ(raised.Message(),
            L"Could not delete \"" + path + L"\"" + kTwoLineBreaks + OSErrorText(ERROR_SHARING_VIOLATION));
  // The system error rides along, its code in its text.
  EXPECT_EQ(raised.Inner(), L"EOSError: " + OSErrorText(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(OrnTest::Exists(path));
}

TEST(DeleteFileForced, AMissingFileRaisesNotFound) {
  OrnTest::TempFolder folder;
  const String path = folder / L"missing.txt";
  // Here a missing file is an error; DeleteFileIfExists below passes over it in silence.
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::DeleteFileForced(path); }),
            L"Exception: Could not delete \"" + path + L"\"" + kTwoLineBreaks + OSErrorText(ERROR_FILE_NOT_FOUND));
}

TEST(DeleteFileIfExists, DeletesOnlyWhatIsAFile) {
  OrnTest::TempFolder folder;
  const String readOnly = folder / L"read-only.txt";
  OrnTest::WriteFileBytes(readOnly, "x");
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  OrnTest::MakeFolder(folder / L"sub");

  Orn::DeleteFileIfExists(readOnly);
  Orn::DeleteFileIfExists(folder / L"missing.txt");
  // The path exists but is a folder: the call neither raises nor removes it.
  Orn::DeleteFileIfExists(folder / L"sub");
  EXPECT_FALSE(OrnTest::Exists(readOnly));
  EXPECT_TRUE(OrnTest::Exists(folder / L"sub"));
}

TEST(RemoveReadOnlyAttribute, ClearsOnlyThatBitOfFilesAndFolders) {
  OrnTest::TempFolder folder;
  const String file = folder / L"file.txt";
  const String sub = folder / L"sub";
  OrnTest::WriteFileBytes(file, "x");
  OrnTest::MakeFolder(sub);
  // The hidden bit is there to be kept: a call that reset all attributes would clear the read-only
  // bit too, but fail the check below.
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(::SetFileAttributesW(sub.c_str(), FILE_ATTRIBUTE_READONLY));

  Orn::RemoveReadOnlyAttribute(file);
  Orn::RemoveReadOnlyAttribute(sub);
  // A missing path must pass quietly; an exception here would fail the test.
  Orn::RemoveReadOnlyAttribute(folder / L"missing");
  // The mask leaves out bits that the file system may set by itself, such as the archive bit. Of
  // the two bits set above, 0x1 and 0x2, only 0x2 may remain.
  EXPECT_EQ(Attributes(file) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  // For the folder 0x11 must become 0x10: the directory bit is part of the attributes read, and
  // only the read-only bit goes.
  EXPECT_EQ(Attributes(sub) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// --- The shell's file operation ----------------------------------------------

TEST(FileOpResultTexts, GivesTheTableAndEmptyOtherwise) {
  EXPECT_EQ(Orn::FileOpResultText(0x71), L"The source and destination files are the same file.");
  EXPECT_EQ(Orn::FileOpResultText(0x7E), L"The destination path is an e");
  EXPECT_EQ(Orn::FileOpResultText(0x80), L"The destination path is an e");
  EXPECT_EQ(Orn::FileOpResultText(0xB7), L"MAX_PATH was exceeded during the operation.");
  EXPECT_EQ(Orn::FileOpResultText(0x10074), L"Destination is a root directory and cannot be renamed.");
  // Success, a plain system error and codes beside or between the known ones, such as 0x70 just
  // below 0x71 and 0x7F between 0x7E and 0x80. The empty text tells a caller that the code is
  // unknown.
  for (const int other : {0, 2, 0x70, 0x77, 0x7F, 0x401, 0x10001})
    EXPECT_EQ(Orn::FileOpResultText(other), L"") << other;
}

// One answer of the shell, the arguments of the call it belongs to, and the report expected for
// it.
struct ReportCase {
  const char* name;
  // What SHFileOperation returned; zero is success.
  int result;
  // The shell's fAnyOperationsAborted, which can be set even when the result is zero.
  bool aborted;
  // These decide about a cancelled operation: code 0x75 with FOF_SILENT alone ends in a silent
  // EAbort, but with all of kSilent in a full report.
  WORD flags;
  // Source and target shape the path lines: a source alone gives "File:", both give "From:" and
  // "To:", and with neither there is no path line.
  const wchar_t* source;
  const wchar_t* target;
  const wchar_t* raised;     // "ClassName: Message", or "none"
  const wchar_t* extraInfo;  // for EExtraInfoException
};

// GoogleTest finds this overload through the type's namespace and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class FileOpReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(FileOpReport, SaysWhatTheShellAnswered) {
  const ReportCase& c = GetParam();
  const auto check = [&] { Orn::CheckFileOpResult(c.result, c.aborted, c.flags, c.source, c.target); };
  // Wrapped in a String so that the texts are compared, not the two pointers.
  if (String(c.raised) == L"none") {
    EXPECT_NO_THROW(check());
    return;
  }
  const OrnTest::Raised<Rtl::Exception> raised(check);
  EXPECT_EQ(raised.ClassAndMessage(), c.raised);
  // EAbort carries no extra information, so its case expects the empty text here.
  EXPECT_EQ(raised.ExtraInfo(), c.extraInfo);
}

// No progress window, no questions and no error boxes: the tests that really call the shell would
// otherwise wait for someone to answer.
constexpr WORD kSilent = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;

// Together the cases fix the order of the texts. A code from the table keeps its own text even
// when aborted (0x75); an unknown code says "aborted" if the flag is set (0x20 with True) and
// "unknown error" if not (0x20 with False).
INSTANTIATE_TEST_SUITE_P(
    Answers, FileOpReport,
    ::testing::Values(
        ReportCase{"Success", 0, false, kSilent, L"C:\\x", L"", L"none", L""},
        ReportCase{"TableText", 0x7E, false, kSilent, L"C:\\x", L"",
                   L"EExtraInfoException: The destination path is an e\r\n  File: C:\\x",
                   L"FileOpResult = 0x0000007E\r\nFileOp.fAnyOperationsAborted = False"},
        ReportCase{
            "FromAndTo", 0x71, false, kSilent, L"C:\\a", L"C:\\b",
            L"EExtraInfoException: The source and destination files are the same file.\r\n  From: C:\\a\r\n  To: "
            L"C:\\b",
            L"FileOpResult = 0x00000071\r\nFileOp.fAnyOperationsAborted = False"},
        ReportCase{"UnknownCode", 0x20, false, kSilent, L"C:\\x", L"",
                   L"EExtraInfoException: An unknown error occurred.\r\n  File: C:\\x",
                   L"FileOpResult = 0x00000020\r\nFileOp.fAnyOperationsAborted = False"},
        ReportCase{"UnknownCodeAborted", 0x20, true, kSilent, L"C:\\x", L"",
                   L"EExtraInfoException: The file operation was aborted.\r\n  File: C:\\x",
                   L"FileOpResult = 0x00000020\r\nFileOp.fAnyOperationsAborted = True"},
        // A success with the flag set is a report whatever the flags: the
        // silent abort needs a failure.
        ReportCase{"SuccessButAborted", 0, true, 0, L"C:\\x", L"",
                   L"EExtraInfoException: The file operation was aborted.\r\n  File: C:\\x",
                   L"FileOpResult = 0x00000000\r\nFileOp.fAnyOperationsAborted = True"},
        ReportCase{"UserCancelled", 0x75, true, FOF_SILENT, L"C:\\x", L"", L"EAbort: Operation aborted", L""},
        ReportCase{"CancelledWithoutConfirmation", 0x75, true, kSilent, L"C:\\x", L"",
                   L"EExtraInfoException: The operation was canceled by the user, or silently canceled if the "
                   L"appropriate flags were supplied to SHFileOperation.\r\n  File: C:\\x",
                   L"FileOpResult = 0x00000075\r\nFileOp.fAnyOperationsAborted = True"},
        ReportCase{"NoSource", 0x7C, false, kSilent, L"", L"",
                   L"EExtraInfoException: The path in the source or destination or both was invalid.",
                   L"FileOpResult = 0x0000007C\r\nFileOp.fAnyOperationsAborted = False"}));

TEST(ShellFileOperation, DeletesATree) {
  OrnTest::TempFolder folder;
  const String tree = folder / L"tree";
  OrnTest::MakeFolder(tree);
  // A subfolder with a file in it makes the delete go down the tree; removing just the top folder
  // would fail, as it is not empty.
  OrnTest::MakeFolder(tree + L"\\sub");
  OrnTest::WriteFileBytes(tree + L"\\sub\\a.txt", "a");
  OrnTest::WriteFileBytes(tree + L"\\b.txt", "b");
  Orn::ShellFileOperation(nullptr, Orn::cFileOpDelete, tree, L"", kSilent, L"");
  EXPECT_FALSE(OrnTest::Exists(tree));
}

TEST(ShellFileOperation, AMissingSourceIsReported) {
  OrnTest::TempFolder folder;
  const String missing = folder / L"missing";
  const OrnTest::Raised<Orn::EExtraInfoException> raised(
      [&] { Orn::ShellFileOperation(nullptr, Orn::cFileOpDelete, missing, L"", kSilent, L""); });
  // Wine answers a missing source with the system's "file not found"
  // rather than a code of the shell's own table.
  EXPECT_EQ(raised.Message(), L"An unknown error occurred.\r\n  File: " + missing);
  // The 2 is ERROR_FILE_NOT_FOUND. The table has no text for it and nothing was aborted, hence the
  // "unknown error" above.
  EXPECT_EQ(raised.ExtraInfo(), L"FileOpResult = 0x00000002\r\nFileOp.fAnyOperationsAborted = False");
}

TEST(ShellDeleteFolder, TakesTheFolderWithATrailingBackslash) {
  OrnTest::TempFolder folder;
  const String tree = folder / L"tree";
  OrnTest::MakeFolder(tree);
  OrnTest::WriteFileBytes(tree + L"\\a.txt", "a");
  Orn::ShellDeleteFolder(tree + L"\\", kSilent, L"");
  EXPECT_FALSE(OrnTest::Exists(tree));
}

// --- Removing folder trees ---------------------------------------------------

// A folder on drive Z, whose paths the host remover converts without asking
// the host.
using HostFolder = OrnTest::HostTempFolder;

TEST(RemoveFolderTree, RemovesEverythingInside) {
  OrnTest::TempFolder folder;
  const String tree = folder / L"tree";
  OrnTest::MakeFolder(tree);
  OrnTest::MakeFolder(tree + L"\\sub");
  OrnTest::WriteFileBytes(tree + L"\\sub\\a.txt", "a");
  // Hidden and read-only below: one such file must not stop the removal of the whole tree.
  OrnTest::WriteFileBytes(tree + L"\\read-only.txt", "b");
  ASSERT_TRUE(
      ::SetFileAttributesW((tree + L"\\read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  Orn::RemoveFolderTree(tree, /*allowUndo=*/false);
  EXPECT_FALSE(OrnTest::Exists(tree));
}

TEST(RemoveFolderTree, AMissingFolderRaisesNothing) {
  OrnTest::TempFolder folder;
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::RemoveFolderTree(folder / L"missing", /*allowUndo=*/true); }),
            L"no exception");
}

TEST(RemoveFolderTree, FallsBackToTheHostShellWhenTheShellFails) {
  HostFolder folder;
  const String tree = folder / L"tree";
  OrnTest::MakeFolder(tree);
  OrnTest::WriteFileBytes(tree + L"\\held.txt", "x");
  OrnTest::FileHeldByChild holder(tree + L"\\held.txt");
  // RemoveFolderTree handles the shell's failure itself, so only the observer can show that the
  // shell was tried first. It must exist before the call.
  OrnTest::RaiseObserver observer;
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::RemoveFolderTree(tree, /*allowUndo=*/false); }), L"no exception");
  // Wine's shell gives up on the held file with the system's sharing
  // violation; the host's rm -rf, asked next, removes it all the same.
  ASSERT_FALSE(observer.Raised().empty());
  EXPECT_EQ(observer.Raised().front(), L"EExtraInfoException: An unknown error occurred.\r\n  File: " + tree);
  // One exception only: the host's removal, which came second, raised nothing.
  EXPECT_EQ(observer.Raised().size(), 1u);
  EXPECT_FALSE(OrnTest::Exists(tree));
}

// Sets the working folder for a scope; Set() tells whether it was set.
class WorkingFolder {
 public:
  explicit WorkingFolder(const String& folder)
      : FOld(OrnTest::CurrentFolder()), FSet(::SetCurrentDirectoryW(folder.c_str()) != 0) {}
  // Windows keeps the working folder open, so it must be left before the temporary folder behind
  // it can be removed.
  ~WorkingFolder() { ::SetCurrentDirectoryW(FOld.c_str()); }
  bool Set() const noexcept { return FSet; }

 private:
  // Must stay declared before FSet. Members are initialized in this order, and the old folder has
  // to be read before SetCurrentDirectoryW changes it.
  String FOld;
  bool FSet;
};

// Wine's shell works in MAX_PATH buffers: an entry deeper down comes out as
// the empty path, and the shell empties the working folder in its stead. Such
// a tree, though Windows tells it from a link, goes to the host.
TEST(RemoveFolderTree, ATreeBeyondMaxPathLeavesTheWorkingFolderAlone) {
  HostFolder folder;
  const String tree = folder / L"tree";
  OrnTest::MakeFolder(tree);
  const String deep = OrnTest::MakeLongFolder(tree + L"\\", 300);
  // A folder and a file below the long path, so that entries of both kinds lie beyond MAX_PATH.
  OrnTest::MakeFolder(deep + L"sub");
  OrnTest::WriteFileBytes(deep + L"x.txt", "x");
  OrnTest::TempFolder working;
  OrnTest::WriteFileBytes(working / L"canary.txt", "canary");
  {
    // The inner scope ends before the checks, so the old working folder is back before the
    // temporary one is cleaned up.
    const WorkingFolder in(working.Path());
    // Stops before the removal if the folder could not be set: the canary would prove nothing, and
    // a wrong delete would strike the folder the tests run in.
    ASSERT_TRUE(in.Set());
    Orn::RemoveFolderTree(tree, /*allowUndo=*/false);
  }
  EXPECT_TRUE(OrnTest::Exists(working / L"canary.txt"));
  EXPECT_FALSE(OrnTest::Exists(tree));
}

// A user's folder and file outside the tree, and links to them inside it.
class RemoveFolderTreeLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::MakeFolder(UserFolder);
    OrnTest::WriteFileBytes(UserFolder + L"\\precious.txt", "precious");
    OrnTest::WriteFileBytes(UserFile, "letter");
    OrnTest::MakeFolder(Tree);
    OrnTest::MakeFolder(Tree + L"\\sub");
    OrnTest::WriteFileBytes(Tree + L"\\own.txt", "own");
  }

  // Removes folder, which raises nothing; the user's data outside stays.
  void RemoveLeavingUserDataUntouched(const String& folder) {
    // Also records exceptions caught inside RemoveFolderTree, so a shell attempt that fails and is
    // then made good by the host would show up here.
    OrnTest::RaiseObserver observer;
    Orn::RemoveFolderTree(folder, /*allowUndo=*/false);
    // Compares the contents, so a file that was emptied or replaced is noticed as well as one that
    // is gone.
    EXPECT_EQ(OrnTest::ReadFileBytes(UserFolder + L"\\precious.txt"), "precious");
    EXPECT_EQ(OrnTest::ReadFileBytes(UserFile), "letter");
    EXPECT_EQ(observer.Raised(), std::vector<String>{});
  }

  // Must stay the first member: the paths below are built from it, and members are initialized in
  // the order of their declaration.
  HostFolder Folder;
  const String UserFolder = Folder / L"user";
  const String UserFile = Folder / L"letter.txt";
  const String Tree = Folder / L"tree";
};

TEST_F(RemoveFolderTreeLinks, ALinkToAFolderLeavesItsTargetAlone) {
  // The link's target is relative to the folder holding the link: from tree/sub two levels up,
  // then into user.
  OrnTest::MakeHostSymlink(Tree + L"\\sub", L"../../user", L"user-link");
  // The tree goes to the host's rm -rf, which removes links, not targets.
  RemoveLeavingUserDataUntouched(Tree);
  EXPECT_FALSE(OrnTest::Exists(Tree));
}

TEST_F(RemoveFolderTreeLinks, ALinkToAFileLeavesItsTargetAlone) {
  // This link lies in the tree itself, so one level up is enough to reach the letter.
  OrnTest::MakeHostSymlink(Tree, L"../letter.txt", L"letter-link.txt");
  RemoveLeavingUserDataUntouched(Tree);
  EXPECT_FALSE(OrnTest::Exists(Tree));
}

TEST_F(RemoveFolderTreeLinks, AFolderThatIsALinkIsLeftAsItIs) {
  OrnTest::MakeHostSymlink(Folder.Path(), L"user", L"linked-tree");
  // Here the folder to remove is itself the link. A delete that followed it would take
  // precious.txt, which the helper reads back.
  RemoveLeavingUserDataUntouched(Folder / L"linked-tree");
}

}  // namespace
