// A new file given the host mode of the one it replaces: every permission
// bit, the set-id bits included, also through the extended path form; and
// an original the host cannot read is an error naming the script.
#include <gtest/gtest.h>

#include "HostFileMode.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "runtime/Types.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// Two host files with other modes; the copy's mode as the host reads it.
class CopyHostMode : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Folder / L"original", "o");
    OrnTest::WriteFileBytes(Folder / L"copy", "c");
    ASSERT_EQ(OrnTest::RunHostCommand(Folder.DosPath(), L"chmod 644 copy"), 0);
  }

  String CopyMode() const { return OrnTest::HostCommandOutput(L"stat -c %a '" + Folder.NativePath() + L"copy'"); }
  void SetOriginalMode(const wchar_t* mode) {
    ASSERT_EQ(OrnTest::RunHostCommand(Folder.DosPath(), String(L"chmod ") + mode + L" original"), 0);
  }

  OrnTest::HostTempFolder Folder;
};

TEST_F(CopyHostMode, GivesTheCopyEveryModeBitOfTheOriginal) {
  for (const wchar_t* mode : {L"600", L"755", L"4751", L"2711"}) {
    SetOriginalMode(mode);
    Launcher::CopyHostMode(Folder / L"original", Folder / L"copy");
    EXPECT_EQ(CopyMode(), mode);
  }
}

TEST_F(CopyHostMode, TakesExtendedPaths) {
  SetOriginalMode(L"640");
  Launcher::CopyHostMode(L"\\\\?\\" + (Folder / L"original"), L"\\\\?\\" + (Folder / L"copy"));
  EXPECT_EQ(CopyMode(), L"640");
}

TEST_F(CopyHostMode, AnOriginalTheHostCannotReadIsAnError) {
  // A failed script leaves its folder to the clean-up: the test's own folder takes it.
  const OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", Folder.NativePath().c_str());
  const OrnTest::Raised<Orn::EExtraInfoException> raised(
      [&] { Launcher::CopyHostMode(Folder / L"missing", Folder / L"copy"); });
  EXPECT_EQ(raised.Message(),
            L"Internal Error: The script \"KeepFileMode\" failed to complete within a timely manner.");
  EXPECT_EQ(CopyMode(), L"644");
}

}  // namespace
