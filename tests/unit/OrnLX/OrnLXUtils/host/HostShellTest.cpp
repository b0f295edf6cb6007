// The host shell: the test host's own, and the search on hosts made up in a folder.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/host/HostShell.h"
#include "core/OrnSysUtils/LongPath.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

TEST(HostShell, IsBashWhereTheHostHasIt) {
  EXPECT_EQ(Orn::GetShellPath(), L"/bin/bash");
  EXPECT_EQ(Orn::GetShellPath(), L"/bin/bash");
  EXPECT_TRUE(Orn::ShellExists());
}

// The shell search on a host made up in a folder: which of the two is there.
class ShellSearch : public ::testing::Test {
 protected:
  Orn::TShellLocation Bash() const { return {FFolder / L"bash", L"/bin/bash"}; }
  Orn::TShellLocation Sh() const { return {FFolder / L"sh", L"/bin/sh"}; }
  static String Report(const String& path) {
    String report;
    Orn::FileExistsDiagnostics(path, /*FollowLink=*/true, report);
    return report;
  }
  OrnTest::LinkTempFolder FFolder;
};

TEST_F(ShellSearch, PrefersBash) {
  OrnTest::WriteFileBytes(Bash().DosPath, "");
  OrnTest::WriteFileBytes(Sh().DosPath, "");
  EXPECT_EQ(Orn::PickShell(Bash(), Sh()), L"/bin/bash");
}

TEST_F(ShellSearch, FallsBackToShThroughALink) {
  // As on hosts where /bin/sh is a link to dash.
  OrnTest::WriteFileBytes(FFolder / L"dash", "");
  OrnTest::MakeHostSymlink(FFolder.Path(), L"dash", L"sh");
  EXPECT_EQ(Orn::PickShell(Bash(), Sh()), L"/bin/sh");
}

TEST_F(ShellSearch, NeitherShellRaisesWithBothExistenceReports) {
  // A folder named like the shell is no shell.
  ASSERT_TRUE(::CreateDirectoryW(Bash().DosPath.c_str(), nullptr));
  const OrnTest::Raised<Orn::EExtraInfoException> raised([&] { Orn::PickShell(Bash(), Sh()); });
  EXPECT_EQ(raised.Message(), L"Neither /bin/bash or /bin/sh exist.");
  EXPECT_EQ(raised.ExtraInfo(), Report(Bash().DosPath) + L"\r\n\r\n" + Report(Sh().DosPath));
  EXPECT_NE(raised.ExtraInfo().find(L"FileName = [" + Bash().DosPath + L"]"), String::npos);
  EXPECT_NE(raised.ExtraInfo().find(L"FileName = [" + Sh().DosPath + L"]"), String::npos);
}

}  // namespace
