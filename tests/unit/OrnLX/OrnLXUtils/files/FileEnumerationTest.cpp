// Folder walks: which entries they list, in which order, with which options,
// and how Wine shows host names and host links to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "OrnLX/OrnLXUtils/files/FileEnumeration.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;

void SetAttributes(const String& path, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), attributes)) << ::GetLastError();
}

std::vector<String> Entries(const Rtl::TStringList& list) { return std::vector<String>(list.begin(), list.end()); }

std::vector<String> Sorted(std::vector<String> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

// x holds files a, b, hidden h, system s and the folders below.
class FolderWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"a", L"b", L"h", L"s"}) OrnTest::WriteFileBytes(X + name, "x");
    SetAttributes(X + L"h", FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(X + L"s", FILE_ATTRIBUTE_SYSTEM);
    for (const wchar_t* name : {L"fa", L"fa\\fb", L"fc", L"hidden", L"system"}) OrnTest::MakeFolder(X + name);
    SetAttributes(X + L"hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    SetAttributes(X + L"system", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
    OrnTest::WriteFileBytes(X + L"fa\\c", "x");
    OrnTest::WriteFileBytes(X + L"fa\\fb\\d", "x");
    OrnTest::WriteFileBytes(X + L"hidden\\e", "x");
  }

  OrnTest::TempFolder Folder;
  const String X = Folder.Path();
};

TEST_F(FolderWalk, FilesOfTheFolderIncludeHiddenAndSystemOnes) {
  Orn::TOrnStringList list;
  Orn::ListFiles(X, list, L"*.*");
  EXPECT_EQ(Sorted(Entries(list)), (std::vector<String>{X + L"a", X + L"b", X + L"h", X + L"s"}));
}

TEST_F(FolderWalk, RecursiveFilesComeFolderByFolderAfterTheTopLevel) {
  Orn::TOrnStringList list;
  Orn::ListFiles(X, list, L"*.*", {.Recursive = true});
  const std::vector<String> entries = Entries(list);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(Sorted({entries.begin(), entries.begin() + 4}),
            (std::vector<String>{X + L"a", X + L"b", X + L"h", X + L"s"}));
  // Below fa (c, then fb's d), then fc (empty); the hidden folder is not entered.
  EXPECT_EQ(entries[4], X + L"fa\\c");
  EXPECT_EQ(entries[5], X + L"fa\\fb\\d");
}

TEST_F(FolderWalk, FoldersComeInPreOrderWithoutHiddenAndSystemOnes) {
  Orn::TOrnStringList list;
  Orn::ListFolders(X, list, {.Recursive = true});
  EXPECT_EQ(Entries(list), (std::vector<String>{X + L"fa", X + L"fa\\fb", X + L"fc"}));
  Orn::ListFolders(X, list);
  EXPECT_EQ(Entries(list), (std::vector<String>{X + L"fa", X + L"fc"}));
}

TEST_F(FolderWalk, ListClearsAndAppendAdds) {
  Orn::TOrnStringList list;
  list.Add(L"kept");
  Orn::AppendFolders(X, list);
  EXPECT_EQ(Entries(list), (std::vector<String>{L"kept", X + L"fa", X + L"fc"}));
  Orn::AppendFiles(X + L"fa", list, L"*");
  EXPECT_EQ(list.Count(), 4);
  Orn::ListFolders(X + L"fa", list);
  EXPECT_EQ(Entries(list), (std::vector<String>{X + L"fa\\fb"}));
}

TEST_F(FolderWalk, TheMaskSelectsFiles) {
  OrnTest::WriteFileBytes(X + L"Log_1.txt", "x");
  OrnTest::WriteFileBytes(X + L"fa\\Log_2.txt", "x");
  Orn::TOrnStringList list;
  Orn::ListFiles(X, list, L"Log_*.txt", {.Recursive = true});
  EXPECT_EQ(Entries(list), (std::vector<String>{X + L"Log_1.txt", X + L"fa\\Log_2.txt"}));
}

TEST_F(FolderWalk, TheListIsChangedOnceForTheWholeWalk) {
  Orn::TOrnStringList list;
  int changes = 0;
  list.OnChange = [&changes](Rtl::TStringList&) { ++changes; };
  Orn::ListFiles(X, list, L"*.*", {.Recursive = true});
  EXPECT_EQ(changes, 1);
}

// Counts the entries visited; raises the silent abort at the given call.
class CountingProgress : public Orn::IFlashCore {
 public:
  explicit CountingProgress(int abortAt = 0) : FAbortAt(abortAt) {}
  void CheckCancel() override {
    ++Calls;
    if (Calls == FAbortAt) throw Rtl::EAbort(L"Operation aborted");
  }
  int Calls = 0;

 private:
  int FAbortAt;
};

TEST_F(FolderWalk, ProgressIsAskedForEveryEntryVisited) {
  CountingProgress progress;
  Orn::TOrnStringList list;
  Orn::ListFiles(X, list, L"*.*", {.Progress = &progress});
  // The file search visits the four files only.
  EXPECT_EQ(progress.Calls, 4);
  progress.Calls = 0;
  Orn::ListFolders(X, list, {.Progress = &progress});
  // The folder search also visits ".", ".." and the files a and b (hidden and
  // system entries are left out by the search itself).
  EXPECT_EQ(progress.Calls, 6);
}

TEST_F(FolderWalk, WhateverProgressRaisesEndsTheWalk) {
  CountingProgress progress(/*abortAt=*/3);
  Orn::TOrnStringList list;
  EXPECT_THROW(Orn::ListFiles(X, list, L"*.*", {.Progress = &progress}), Rtl::EAbort);
  EXPECT_EQ(progress.Calls, 3);
  EXPECT_EQ(list.Count(), 2);
}

TEST(FolderWalkStart, AMissingFolderRaisesTheUserWordedError) {
  // On drive Z the user's (native) path needs no host script.
  OrnTest::HostTempFolder folder;
  Orn::TOrnStringList list;
  for (const auto& walk : {+[](const String&f, Rtl::TStringList&l) { Orn::ListFiles(f, l, L"*.*"); },
                           +[](const String&f, Rtl::TStringList&l) { Orn::ListFolders(f, l); }}) {
    const OrnTest::Raised<Rtl::Exception> raised([&] { walk(folder.DosPath() + L"missing", list); });
    EXPECT_STREQ(raised.ClassName(), L"Exception");
    EXPECT_EQ(raised.Message(), L"Directory \"" + folder.NativePath() + L"missing/\" doesn't exist.");
  }
}

TEST(FolderWalkLongPaths, ReachBeyondTheClassicPathLength) {
  OrnTest::TempFolder folder;
  const String deep = OrnTest::MakeLongFolder(folder.Path());
  OrnTest::WriteFileBytes(deep + L"deep.txt", "x");
  Orn::TOrnStringList list;
  Orn::ListFiles(folder.Path(), list, L"*.*", {.Recursive = true});
  EXPECT_EQ(Entries(list), std::vector<String>{deep + L"deep.txt"});
  Orn::ListFolders(folder.Path(), list, {.Recursive = true});
  EXPECT_EQ(list.Strings(list.Count() - 1) + L"\\", deep);
}

TEST(FolderWalkBundles, SkippedBundlesAreNeitherListedNorEntered) {
  OrnTest::TempFolder folder;
  const String x = folder.Path();
  for (const wchar_t* name : {L"X.app", L"X.app\\Contents", L"X.app\\Contents\\Inner", L"Y.app", L"Y.app\\Contents"})
    OrnTest::MakeFolder(x + name);
  OrnTest::WriteFileBytes(x + L"X.app\\Contents\\Info.plist", "<plist/>");
  OrnTest::WriteFileBytes(x + L"Z.app", "a file");

  Orn::TOrnStringList list;
  Orn::ListFolders(x, list, {.Recursive = true, .SkipBundles = true});
  // Y.app lacks its Info.plist: an ordinary folder.
  EXPECT_EQ(Entries(list), (std::vector<String>{x + L"Y.app", x + L"Y.app\\Contents"}));
  Orn::ListFiles(x, list, L"*", {.Recursive = true, .SkipBundles = true});
  EXPECT_EQ(Entries(list), std::vector<String>{x + L"Z.app"});
  Orn::ListFolders(x, list, {.Recursive = true});
  EXPECT_EQ(list.Count(), 5);
}

TEST(FolderWalkHostNames, FoldersBeginningWithAColonAreLeftOutUnderWine) {
  // Wine 8 shows host names with a colon as they are.
  OrnTest::LinkTempFolder folder;
  ASSERT_EQ(OrnTest::RunHostCommand(folder.Path(), L"mkdir ':first' 'mid:dle' && touch ':file'"), 0);
  Orn::TOrnStringList list;
  Orn::ListFolders(folder.Path(), list);
  EXPECT_EQ(Entries(list), std::vector<String>{folder / L"mid:dle"});
  // The file walk has no such rule.
  Orn::ListFiles(folder.Path(), list, L"*");
  EXPECT_EQ(Entries(list), std::vector<String>{folder / L":file"});
  // Windows paths cannot carry these names: the host removes them.
  EXPECT_EQ(OrnTest::RunHostCommand(folder.Path(), L"rm -rf ./:first ./mid:dle ./:file"), 0);
}

// a\b\up links back to the walk's start: without the guard the walk would
// go round for ever. The start itself is not recorded, so the loop shows
// once before it ends.
TEST(FolderWalkLinkLoops, GuardLinkLoopsEntersEachHostFolderOnce) {
  OrnTest::LinkTempFolder folder;
  ASSERT_EQ(OrnTest::RunHostCommand(folder.Path(), L"mkdir -p a/b && touch a/f.txt && ln -s ../.. a/b/up"), 0);
  Orn::TListOptions options;
  options.Recursive = true;
  options.GuardLinkLoops = true;
  Orn::TOrnStringList list;
  Orn::ListFolders(folder.Path(), list, options);
  EXPECT_EQ(Entries(list), (std::vector<String>{folder / L"a", folder / L"a\\b", folder / L"a\\b\\up"}));
  Orn::ListFiles(folder.Path(), list, L"*.*", options);
  EXPECT_EQ(Entries(list), std::vector<String>{folder / L"a\\f.txt"});
}

TEST(IsSubFolderEntry, OnlyRealSubFolders) {
  Rtl::TSearchRec rec;
  const auto is = [&rec](const wchar_t* name, DWORD attributes) {
    rec.Name = name;
    rec.Attr = attributes;
    return Orn::IsSubFolderEntry(rec);
  };
  EXPECT_TRUE(is(L"sub", FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(is(L"...", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(is(L"link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_FALSE(is(L".", FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(is(L"..", FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(is(L"file", FILE_ATTRIBUTE_ARCHIVE));
}

// Host links: Wine shows a link to a file as a plain file and a link to a
// folder as a folder, and walks follow both unless told to skip links.
class FolderWalkLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::MakeFolder(Folder / L"walked");
    OrnTest::MakeFolder(Folder / L"outside");
    OrnTest::WriteFileBytes(Folder / L"outside\\o.txt", "o");
    OrnTest::WriteFileBytes(Folder / L"walked\\own.txt", "w");
    OrnTest::MakeFolder(Folder / L"walked\\sub");
    OrnTest::MakeHostSymlink(Folder / L"walked", L"../outside", L"folder-link");
    OrnTest::MakeHostSymlink(Folder / L"walked\\sub", L"../../outside/o.txt", L"file-link.txt");
  }

  OrnTest::LinkTempFolder Folder;
  const String W = Folder / L"walked\\";
};

TEST_F(FolderWalkLinks, AreFollowedByDefault) {
  Orn::TOrnStringList list;
  Orn::ListFiles(W, list, L"*", {.Recursive = true});
  EXPECT_EQ(Sorted(Entries(list)),
            (std::vector<String>{W + L"folder-link\\o.txt", W + L"own.txt", W + L"sub\\file-link.txt"}));
  Orn::ListFolders(W, list, {.Recursive = true});
  EXPECT_EQ(Sorted(Entries(list)), (std::vector<String>{W + L"folder-link", W + L"sub"}));
}

TEST_F(FolderWalkLinks, AreNeitherListedNorEnteredWhenSkipped) {
  Orn::TOrnStringList list;
  Orn::ListFiles(W, list, L"*", {.Recursive = true, .SkipLinks = true});
  EXPECT_EQ(Entries(list), std::vector<String>{W + L"own.txt"});
  Orn::ListFolders(W, list, {.Recursive = true, .SkipLinks = true});
  EXPECT_EQ(Entries(list), std::vector<String>{W + L"sub"});
}

}  // namespace
