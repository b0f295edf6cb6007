// Telling host links apart from the Windows side under Wine: a link to a
// folder carries the reparse-point bit, a link to a file does not, and both
// show their target's place as their final path.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/files/Links.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFileHolder.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;

class HostLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::MakeFolder(Folder / L"tree");
    OrnTest::MakeFolder(Folder / L"tree\\sub");
    OrnTest::MakeFolder(Folder / L"outside");
    OrnTest::WriteFileBytes(Folder / L"tree\\plain.txt", "p");
    OrnTest::WriteFileBytes(Folder / L"outside\\o.txt", "o");
    OrnTest::MakeHostSymlink(Folder / L"tree", L"../outside/o.txt", L"file-link.txt");
    OrnTest::MakeHostSymlink(Folder / L"tree", L"../outside", L"folder-link");
    FolderFinal = Orn::FinalPathNameLong(Tree);
  }

  bool IsLink(const String& name) {
    return Orn::IsLinkEntry(FolderFinal, Tree, name, ::GetFileAttributesW((Tree + name).c_str()));
  }

  OrnTest::LinkTempFolder Folder;
  const String Tree = Folder / L"tree\\";
  String FolderFinal;
};

TEST_F(HostLinks, FinalPathsShowWhereAnEntryReallyIs) {
  ASSERT_FALSE(FolderFinal.empty());
  EXPECT_EQ(Orn::FinalPathNameLong(Tree + L"file-link.txt"), Orn::FinalPathNameLong(Folder / L"outside\\o.txt"));
  EXPECT_EQ(Orn::FinalPathNameLong(Tree + L"missing"), L"");
}

TEST_F(HostLinks, EntriesThatAreLinks) {
  EXPECT_FALSE(IsLink(L"plain.txt"));
  EXPECT_FALSE(IsLink(L"sub"));
  EXPECT_TRUE(IsLink(L"file-link.txt"));
  EXPECT_TRUE(IsLink(L"folder-link"));
  // Reached through a link: the entry lies elsewhere.
  EXPECT_TRUE(Orn::IsLinkEntry(FolderFinal, Tree + L"folder-link", L"o.txt",
                               ::GetFileAttributesW((Tree + L"folder-link\\o.txt").c_str())));
  // A folder whose place is unknown makes every entry suspect.
  EXPECT_TRUE(Orn::IsLinkEntry(L"", Tree, L"plain.txt", FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(HostLinks, AFileHeldWithoutSharingIsNoLink) {
  OrnTest::FileHeldByChild holder(Tree + L"plain.txt");
  EXPECT_FALSE(IsLink(L"plain.txt"));
}

TEST_F(HostLinks, FoldersThatAreLinks) {
  EXPECT_TRUE(Orn::IsLinkedFolder(Tree + L"folder-link"));
  EXPECT_TRUE(Orn::IsLinkedFolder(Tree + L"folder-link\\"));
  EXPECT_FALSE(Orn::IsLinkedFolder(Tree + L"sub"));
  EXPECT_FALSE(Orn::IsLinkedFolder(Tree));
}

TEST_F(HostLinks, TreesThatHoldALink) {
  EXPECT_TRUE(Orn::TreeHoldsLink(Tree));
  EXPECT_FALSE(Orn::TreeHoldsLink(Tree + L"sub"));
  EXPECT_FALSE(Orn::TreeHoldsLink(Folder / L"outside"));
  OrnTest::MakeHostSymlink(Tree + L"sub", L"../../outside/o.txt", L"deep-link.txt");
  EXPECT_TRUE(Orn::TreeHoldsLink(Tree + L"sub"));
}

// Past MAX_PATH, where Wine 8's own final-path call fails, an entry that
// could not be told from a link would be taken for one.
TEST(HostLinksInALongFolder, EntriesThatAreLinks) {
  OrnTest::LinkTempFolder folder;
  const String tree = OrnTest::MakeLongFolder(folder.Path(), 300);
  OrnTest::WriteFileBytes(tree + L"plain.txt", "p");
  OrnTest::MakeFolder(tree + L"sub");
  OrnTest::MakeHostSymlink(tree, L"plain.txt", L"file-link.txt");
  OrnTest::MakeHostSymlink(tree, L"sub", L"folder-link");
  const String treeFinal = Orn::FinalPathNameLong(tree);
  struct Case {
    const wchar_t* name;
    bool link;
  };
  for (const Case& c :
       {Case{L"plain.txt", false}, Case{L"sub", false}, Case{L"file-link.txt", true}, Case{L"folder-link", true}}) {
    const DWORD attributes = Orn::FileGetAttrLong(tree + c.name, /*resolveLink=*/false);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << testing::PrintToString(c.name);
    EXPECT_EQ(Orn::IsLinkEntry(treeFinal, tree, c.name, attributes), c.link) << testing::PrintToString(c.name);
  }
}

}  // namespace
