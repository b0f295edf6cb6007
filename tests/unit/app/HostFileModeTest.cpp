// A new file given the host mode of the one it replaces: every permission
// bit, the set-id bits included, also through the extended path form; and
// an original the host cannot read is an error naming the script.
#include <gtest/gtest.h>

#include "HostFileMode.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "support/TestChild.h"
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

  // find, not stat: on a Mac-shaped host stat is BSD's.
  String CopyMode() const {
    return OrnTest::HostCommandOutput(L"find '" + Folder.NativePath() + L"copy' -prune -printf %m");
  }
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

// Copies the host mode of the first file to the second; prints "done" or
// the error.
ORN_TEST_CHILD(CopyHostModeChild) {
  String text = L"done";
  try {
    Launcher::CopyHostMode(args.at(0), args.at(1));
  } catch (const Rtl::Exception& e) {
    text = e.Message();
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

// macOS's BSD stat refuses -c and gives the set-id and sticky bits only
// through %Mp; a stand-in first on the host's PATH answers as it does. A
// host program's PATH is the one the Wine loader got: the copy runs in a
// child started from the host.
TEST_F(CopyHostMode, KeepsTheSetIdAndStickyBitsWithBsdStat) {
  ASSERT_EQ(OrnTest::RunHostCommand(
                Folder.DosPath(),
                L"mkdir bsd && printf '%s\\n' '#!/bin/sh' "
                L"'[ \"$1\" = -f ] || { echo \"stat: illegal option -- ${1#-}\" >&2; exit 1; }' "
                L"'m=$(/usr/bin/stat -c %04a \"$3\") && o=$(/usr/bin/stat -c %u:%g \"$3\") || exit 1' "
                L"'printf \"%s\\n\" \"$2\" | sed \"s/%Mp/${m%???}/; s/%Lp/${m#?}/; s/%u:%g/$o/\"' > bsd/stat && "
                L"chmod +x bsd/stat"),
            0);
  for (const wchar_t* mode : {L"4751", L"2711", L"1777", L"640"}) {
    SetOriginalMode(mode);
    EXPECT_EQ(OrnTest::HostCommandOutput(L"PATH='" + Folder.NativePath() + L"bsd':\"$PATH\" WINEDEBUG=-all '" +
                                         String(ORN_WINE_LOADER) + L"' '" + OrnTest::TestExePath() +
                                         L"' --orn-child CopyHostModeChild '" + (Folder / L"original") + L"' '" +
                                         (Folder / L"copy") + L"'"),
              L"done");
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
