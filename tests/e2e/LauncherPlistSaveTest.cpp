// The wrapper's Info.plist in the setups a wrapper author meets: a product
// folder whose name is no plain XML text, a plist with its own permissions
// and owner, a Contents folder that takes no new file, leftovers of a killed
// save, a full disk, and a product that cannot be started at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/MessageBoxDriver.h"
#include "e2e/WrapperFixture.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace OrnTest {
namespace {

// Every name in the folder that ends in ".tmp".
std::vector<Rtl::String> TemporaryFilesIn(const Rtl::String& folder) {
  std::vector<Rtl::String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*.tmp").c_str(), &found));
  if (!find) return names;
  do names.push_back(found.cFileName);
  while (::FindNextFileW(find.get(), &found));
  return names;
}

// The texts of the launcher's event-log files in the folder (UTF-16 after FF FE).
std::vector<Rtl::String> EventLogTexts(const Rtl::String& folder) {
  std::vector<Rtl::String> texts;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((folder + L"\\Log_*.txt").c_str(), &found));
  if (!find) return texts;
  do {
    const std::string bytes = ReadFileBytes(folder + L"\\" + found.cFileName);
    texts.emplace_back(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
  } while (::FindNextFileW(find.get(), &found));
  return texts;
}

// Runs a host command in the tree for the life of the object, another when
// it goes, whatever the test did in between (a mount, an immutable flag).
class HostUndo {
 public:
  HostUndo(const Rtl::String& folder, const Rtl::String& undo) : FFolder(folder), FUndo(undo) {}
  HostUndo(const HostUndo&) = delete;
  HostUndo& operator=(const HostUndo&) = delete;
  ~HostUndo() {
    try {
      RunHostCommand(FFolder, FUndo);
    } catch (const std::exception&) {
      ADD_FAILURE() << "could not undo: " << Rtl::WideToUtf8(FUndo);
    }
  }

 private:
  Rtl::String FFolder;
  Rtl::String FUndo;
};

class LauncherPlistSave : public WrapperFixture {
 protected:
  Rtl::String ContentsDos() const { return TreeDos() + L"Vantrel.app\\Contents"; }
  Rtl::String ContentsNative() const { return TreeNative() + L"Vantrel.app/Contents"; }
  Rtl::String PlistNative() const { return ContentsNative() + L"/Info.plist"; }
  bool HostSays(const Rtl::String& command) { return RunHostCommand(TreeDos(), command) == 0; }

  void ExpectStartedWithoutBox(const MessageBoxSeen& seen, const Rtl::String& productPath) {
    ASSERT_TRUE(EndedQuietlyWithZero(seen));
    EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  }
};

// A folder name with "&", "'" and letters beyond ASCII: a property-list
// parser on the host reads the patched entry back as exactly the product's
// path on drive C.
TEST_F(LauncherPlistSave, PathThatIsNoPlainXmlTextReadsBackExactly) {
  const Rtl::String folder = L"C:\\Program Files\\Games & Tools\\\u00D1and\u00FA's Caf\u00E9 \u65E5\u672C";
  const Rtl::String expected = L"/Program Files/Games & Tools/\u00D1and\u00FA's Caf\u00E9 \u65E5\u672C/Vantrel.exe";
  MakeWrapper({.infoPlist = kPlist});
  const Rtl::String productPath = InstallTestProduct(folder);
  SetInstallPath(folder);

  ExpectStartedWithoutBox(RunLauncherInWrapper(), productPath);

  const Rtl::String readBack = TreeNative() + L"read-back.txt";
  ASSERT_TRUE(HostSays(L"python3 -c " +
                       ShellWord(L"import plistlib, sys; "
                                 L"value = plistlib.load(open(sys.argv[1], 'rb'))['Program Name and Path']; "
                                 L"open(sys.argv[2], 'w', encoding='utf-8').write(value)") +
                       L" " + ShellWord(PlistNative()) + L" " + ShellWord(readBack)))
      << "the parser refused the patched plist:\n"
      << ReadFileBytes(PlistPath());
  EXPECT_EQ(Rtl::Utf8ToWide(ReadFileBytes(TreeDos() + L"read-back.txt")), expected);
}

// When Contents takes no new file (an immutable folder: permissions do not
// stop root) but Info.plist itself is writable, the plist is written in
// place and the product starts.
TEST_F(LauncherPlistSave, FolderThatTakesNoNewFileGetsThePlistWrittenInPlace) {
  MakeWrapper({.infoPlist = kPlist});
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));
  const HostUndo mutableAgain(TreeDos(), L"chattr -i " + ShellWord(ContentsNative()) + L" 2>/dev/null");
  if (!HostSays(L"chattr +i " + ShellWord(ContentsNative()) + L" 2>/dev/null"))
    GTEST_SKIP() << "the file system of /tmp has no immutable flag (chattr +i failed)";
  ASSERT_FALSE(HostSays(L"touch " + ShellWord(ContentsNative() + L"/probe"))) << "the folder still takes new files";

  ExpectStartedWithoutBox(RunLauncherInWrapper(), productPath);

  EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
  EXPECT_EQ(TemporaryFilesIn(ContentsDos()), std::vector<Rtl::String>{});
}

// A disk that fills up during the save: the old bytes stay, the error box
// names the disk's error, nothing is started and nothing is left behind.
TEST_F(LauncherPlistSave, FullDiskKeepsTheOldBytes) {
  // Wine's server opens the files, in its own mount namespace: a mount made
  // inside the Mac-shaped host's is not seen there.
  if (Rtl::EnvironmentVariable(L"ORN_HOST_PROFILE") == L"mac") GTEST_SKIP() << "no mount on the Mac-shaped host";
  ASSERT_TRUE(HostSays(L"mkdir -p " + ShellWord(ContentsNative())));
  const HostUndo unmount(TreeDos(), L"umount " + ShellWord(ContentsNative()) + L" 2>/dev/null || umount -l " +
                                        ShellWord(ContentsNative()) + L" 2>/dev/null; true");
  if (!HostSays(L"mount -t tmpfs -o size=64k tmpfs " + ShellWord(ContentsNative())))
    GTEST_SKIP() << "no small file system to fill: mount -t tmpfs failed";
  MakeWrapper({.infoPlist = kPlist});
  // dd ends at the first write the file system refuses.
  HostSays(L"dd if=/dev/zero of=" + ShellWord(ContentsNative() + L"/filler") + L" bs=4096 2>/dev/null");
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  const MessageBoxSeen seen = RunLauncherInWrapper();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_TRUE(seen.text.starts_with(L"EOSError: System Error.  Code: 112.\r\n")) << Rtl::WideToUtf8(seen.text);
  EXPECT_EQ(seen.exitCode, 1u);
  EXPECT_FALSE(ProductStarted(productPath));
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPlist);
  EXPECT_EQ(TemporaryFilesIn(ContentsDos()), std::vector<Rtl::String>{});
  // The error's report, in the event-log folder under the host's home.
  const std::vector<Rtl::String> logs =
      EventLogTexts(HomePath() + L"\\Library\\Application Support\\Ornivox\\Wineskin_Vantrel\\EventLogs");
  const auto report = std::find_if(logs.begin(), logs.end(), [](const Rtl::String& text) {
    return text.starts_with(L"EOSError: System Error.  Code: 112.") && text.find(L"Stack list") != Rtl::String::npos;
  });
  EXPECT_NE(report, logs.end()) << logs.size() << " event-log file(s), none with the error's report";
}

// What a save killed before its end left is removed by the next run, even
// one that has nothing to patch; only plain files of exactly that naming go.
TEST_F(LauncherPlistSave, NextRunRemovesLeftoversOfItsOwnNamingOnly) {
  MakeWrapper({.infoPlist = kPatchedPlist});
  const Rtl::String leftover = L"Info.plist.~0000ABCD000.tmp";
  const std::vector<Rtl::String> kept = {L"Info.plist.~0000abcd000.tmp", L"Info.plist.~0000ABCD00.tmp",
                                         L"Info.plist.~0000ABCDX00.tmp", L"Other.plist.~0000ABCD000.tmp",
                                         L"Info.plist.~0000ABCD000.tmp.bak"};
  // Made on the host: through Wine a name differing only in case opens the other file.
  for (const Rtl::String& name : kept)
    ASSERT_TRUE(HostSays(L"printf %s \"someone else's\" > " + ShellWord(ContentsNative() + L"/" + name)));
  ASSERT_TRUE(HostSays(L"printf %s 'half a plist' > " + ShellWord(ContentsNative() + L"/" + leftover)));
  ASSERT_TRUE(::CreateDirectoryW((ContentsDos() + L"\\Info.plist.~0000ABCD001.tmp").c_str(), nullptr));
  WriteFileBytes(TreeDos() + L"outside.txt", "behind the link");
  MakeHostSymlink(ContentsDos(), L"../../outside.txt", L"Info.plist.~0000ABCD002.tmp");
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  ExpectStartedWithoutBox(RunLauncherInWrapper(), productPath);

  EXPECT_FALSE(HostSays(L"test -e " + ShellWord(ContentsNative() + L"/" + leftover)));
  for (const Rtl::String& name : kept)
    EXPECT_EQ(HostCommandOutput(L"cat " + ShellWord(ContentsNative() + L"/" + name)), L"someone else's")
        << Rtl::WideToUtf8(name);
  EXPECT_TRUE(HostSays(L"test -d " + ShellWord(ContentsNative() + L"/Info.plist.~0000ABCD001.tmp")));
  EXPECT_TRUE(HostSays(L"test -L " + ShellWord(ContentsNative() + L"/Info.plist.~0000ABCD002.tmp")));
  EXPECT_EQ(ReadFileBytes(TreeDos() + L"outside.txt"), "behind the link");
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
}

// A product the launcher would refuse to start is refused before the plist
// is touched.
TEST_F(LauncherPlistSave, ProductPathTooLongLeavesThePlistUntouched) {
  MakeWrapper({.infoPlist = kPlist});
  MakeFileOld(PlistPath());
  const std::uint64_t plistTime = LastWriteTime(PlistPath());
  const TempFolder base;
  const Rtl::String folder = MakeFolderOfLength(base.Path(), MAX_PATH - Rtl::String(L"\\Vantrel.exe").size());
  const Rtl::String productPath = InstallTestProduct(folder);
  ASSERT_EQ(productPath.size(), static_cast<std::size_t>(MAX_PATH));
  ASSERT_TRUE(productPath.starts_with(L"C:\\")) << "the plist would be left alone anyway";
  SetInstallPath(folder);

  const MessageBoxSeen seen = RunLauncherInWrapper();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, L"Exception: File (" + productPath + L") cannot be started because its path is too long.");
  EXPECT_EQ(seen.exitCode, 1u);
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPlist);
  EXPECT_EQ(LastWriteTime(PlistPath()), plistTime);
}

// The plist's permissions and owner survive the save, which replaces the
// file with a new one.
struct ModeCase {
  const char* name;
  const wchar_t* mode;
  const wchar_t* owner;  // uid:gid
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class LauncherPlistMode : public LauncherPlistSave, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LauncherPlistMode, KeptAcrossThePatch) {
  const ModeCase& c = GetParam();
  MakeWrapper({.infoPlist = kPlist});
  ASSERT_TRUE(HostSays(L"chown " + Rtl::String(c.owner) + L" " + ShellWord(PlistNative()) + L" && chmod " + c.mode +
                       L" " + ShellWord(PlistNative())));
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  ExpectStartedWithoutBox(RunLauncherInWrapper(), productPath);

  EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
  EXPECT_EQ(HostCommandOutput(L"find " + ShellWord(PlistNative()) + L" -prune -printf '%m %U:%G'"),
            Rtl::String(c.mode) + L" " + c.owner);
}

INSTANTIATE_TEST_SUITE_P(Modes, LauncherPlistMode,
                         ::testing::Values(ModeCase{"OwnerOnly", L"600", L"0:0"},
                                           ModeCase{"GroupWritable", L"664", L"0:0"},
                                           ModeCase{"AnotherOwner", L"640", L"1234:5678"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OrnTest
