// The Wine session of the tests keeps them away from the real home of the
// user who runs them: every way a test process has to the host's home (the
// HOME of the host programs it starts, the host shell's answer, the data
// folder below it, the prefix's user folders that Wine links there) leads
// into the session's own home. (Wine gives a Windows process no HOME.)
// Nor do the tests leave their folders in the host's /tmp.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "runtime/system/Environment.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

#include <shlobj.h>

namespace {

using Rtl::String;

bool Within(const String& path, const String& folder) { return path == folder || path.starts_with(folder + L"/"); }

TEST(WineSession, EveryWayToTheHostHomeLeadsIntoTheSession) {
  const String session = Rtl::EnvironmentVariable(L"ORN_WINE_SESSION");
  ASSERT_FALSE(session.empty()) << "not started by wine-run.sh";
  const String home = session + L"/home";
  struct Way {
    const char* name;
    String path;
  };
  const Way ways[] = {
      {"HOME of a host program it starts", OrnTest::HostCommandOutput(L"echo \"$HOME\"")},
      {"the home the host shell reports", Orn::GetAbsHomePath()},
      {"the data folder", Orn::Wine_ConvertDosPathToNative(Orn::GetNativeAppSupportDir(), /*escapeQuotes=*/false)},
      {"the prefix's Documents", Orn::Wine_ResolveSymLink(Orn::GetSpecialFolderPath(CSIDL_PERSONAL), true)},
      {"the prefix's Desktop", Orn::Wine_ResolveSymLink(Orn::GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), true)},
  };
  for (const Way& way : ways) EXPECT_TRUE(Within(way.path, home)) << way.name << ": " << Rtl::WideToUtf8(way.path);
}

// Host names that Wine cannot list or reach, a dangling link and a link to
// a file outside: the folder goes all the same, the link's target stays.
TEST(WineSession, AHostTemporaryFolderLeavesNothingInTheHostsTmp) {
  OrnTest::HostTempFolder outside;
  OrnTest::WriteFileBytes(outside.DosPath() + L"canary.txt", "canary");
  String gone;
  {
    OrnTest::HostTempFolder folder;
    gone = folder.NativePath();
    ASSERT_EQ(
        OrnTest::RunHostCommand(folder.DosPath(),
                                L"mkdir 'a:b' 'c\\d' && touch 'a:b/x' 'trailing.' && "
                                L"ln -s nowhere dangling && ln -s " +
                                    OrnTest::ShellWord(outside.NativePath() + L"canary.txt") + L" canary-link"),
        0);
  }
  EXPECT_EQ(OrnTest::RunHostCommand(outside.DosPath(), L"test ! -e " + OrnTest::ShellWord(gone) + L" && test ! -L " +
                                                           OrnTest::ShellWord(gone)),
            0)
      << Rtl::WideToUtf8(gone);
  EXPECT_EQ(OrnTest::ReadFileBytes(outside.DosPath() + L"canary.txt"), "canary");
}

// A host command that hangs must be placeable from the test's log alone: the
// error names the command and lists the host's processes with their states.
TEST(WineSession, AHostCommandThatDoesNotFinishIsNamedWithTheHostsProcesses) {
  OrnTest::HostTempFolder folder;
  const String command = L"while [ ! -e stop ]; do sleep 0.05; done";
  std::string error;
  try {
    OrnTest::RunHostCommand(folder.DosPath(), command, 500);
  } catch (const std::runtime_error& raised) {
    error = raised.what();
  }
  OrnTest::WriteFileBytes(folder.DosPath() + L"stop", "");
  ASSERT_FALSE(error.empty()) << "the command was not given up";
  EXPECT_NE(error.find("did not finish within 500 ms: " + Rtl::WideToUtf8(command) + "\n"), std::string::npos)
      << error;
  const std::size_t shell = error.find(" S /bin/sh -c cd -- ");
  EXPECT_NE(shell, std::string::npos) << error;
  EXPECT_NE(error.find("(" + Rtl::WideToUtf8(command) + ")", shell), std::string::npos) << error;
  // Its end marker comes into the folder, which must wait for it.
  EXPECT_TRUE(OrnTest::WaitForFileMatching(folder.DosPath() + L".host-done-*", OrnTest::kHangGuardMs));
}

}  // namespace
