// The patch lock that lets launchers of one wrapper patch its Info.plist one
// after another: held across processes, per file, and free again once a
// holder was killed.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "PlistPatchLock.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Rtl::String;

// Takes the lock of the plist args[0], tells so in the file args[1] and
// holds it until it is killed.
ORN_TEST_CHILD(HoldPlistPatchLock) {
  const Launcher::TPlistPatchLock lock(args.at(0));
  OrnTest::WriteFileBytes(args.at(1), lock.Held() ? "held" : "not held");
  ::Sleep(OrnTest::kHangGuardMs);
  return 0;
}

class PlistPatchLock : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Plist, "a");
    OrnTest::WriteFileBytes(Other, "b");
  }

  // Starts a child that holds the lock of plist; answers once it does.
  Rtl::UniqueProcessInfo StartHolder(const String& plist) {
    Rtl::UniqueProcessInfo holder =
        Orn::StartProcess(OrnTest::ChildCommandLine(L"HoldPlistPatchLock", {plist, Told}), String(), SW_HIDE,
                          NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L"");
    EXPECT_TRUE(OrnTest::WaitForFile(Told));
    EXPECT_EQ(OrnTest::ReadFileBytes(Told), "held");
    return holder;
  }

  OrnTest::HostTempFolder Folder;
  const String Plist = Folder / L"Info.plist";
  const String Other = Folder / L"Other.plist";
  const String Told = Folder / L"told.txt";
};

TEST_F(PlistPatchLock, IsHeldByOneProcessAtATimeAndOnlyForItsOwnFile) {
  const Rtl::UniqueProcessInfo holder = StartHolder(Plist);
  EXPECT_FALSE(Launcher::TPlistPatchLock(Plist, 200).Held());
  EXPECT_TRUE(Launcher::TPlistPatchLock(Other, 200).Held());
  ::TerminateProcess(holder.Process.get(), 9);
  ::WaitForSingleObject(holder.Process.get(), OrnTest::kHangGuardMs);
}

// A launcher killed inside its patch leaves the lock abandoned: the next
// one takes it at once.
TEST_F(PlistPatchLock, AHolderThatWasKilledBlocksNobody) {
  const Rtl::UniqueProcessInfo holder = StartHolder(Plist);
  ASSERT_TRUE(::TerminateProcess(holder.Process.get(), 9));
  ASSERT_EQ(::WaitForSingleObject(holder.Process.get(), OrnTest::kHangGuardMs), WAIT_OBJECT_0);
  EXPECT_TRUE(Launcher::TPlistPatchLock(Plist, 0).Held());
}

// A plist reached through a host link is the file it names: one lock.
TEST_F(PlistPatchLock, APlistReachedThroughALinkSharesItsLock) {
  OrnTest::MakeHostSymlink(Folder.DosPath(), L"Info.plist", L"linked.plist");
  EXPECT_EQ(Launcher::PlistPatchLockName(Folder / L"linked.plist"), Launcher::PlistPatchLockName(Plist));
  EXPECT_NE(Launcher::PlistPatchLockName(Other), Launcher::PlistPatchLockName(Plist));
}

}  // namespace
