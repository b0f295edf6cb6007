// The utility unit's start-up self-test: when it runs, what it leaves, and
// what its failure box says. Each starting state is a child of its own.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/processes/SelfTest.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "driver/MessageBoxDriver.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Rtl::String;

// Checks a check made while a process starts, so its effects are observed from outside. The text
// of the failure box is compared directly through StartupErrorText. For the rest, a test prepares
// a redirected registry and environment variables, then starts the AfterStartup child, which
// inherits them and prints what its own start-up left behind. The parent compares that output, or
// the message box shown instead, and afterwards reads the marker from the same redirected
// registry.
const String kWrongWordSize =
    L"This program needs to be able to run 32-bit shell scripts.\r\nYou have a 64-bit /bin/bash or /bin/sh\r\n"
    L"Look into \"DebootstrapChroot\" on how to emulate a 32-bit shell.";

TEST(StartupErrorText, ShellOfTheWrongWordSizeHasItsOwnText) {
  EXPECT_EQ(Orn::StartupErrorText(Rtl::MakeOSError(ERROR_BAD_EXE_FORMAT)), kWrongWordSize);
}

// An error that was raised has a trace after the blank line. The two built without a throw have
// none, yet their text still ends in the separator.
TEST(StartupErrorText, OtherErrorsGiveClassMessageAndTrace) {
  try {
    Rtl::RaiseLastOSError(ERROR_ACCESS_DENIED);
  } catch (const Rtl::EOSError& e) {
    ASSERT_TRUE(e.StackTrace().starts_with(L"Stack list, generated ")) << "raised errors carry a trace";
    EXPECT_EQ(Orn::StartupErrorText(e), L"EOSError: " + e.Message() + L"\r\n\r\n" + e.StackTrace());
  }
  EXPECT_EQ(Orn::StartupErrorText(Rtl::EAbort(L"Operation aborted")), L"EAbort: Operation aborted\r\n\r\n");
  EXPECT_EQ(Orn::StartupErrorText(std::length_error("too long")), L"std::length_error: too long\r\n\r\n");
}

// What the start-up left: whether the data folder and the home are known,
// and the marker as this child's registry holds it.
ORN_TEST_CHILD(AfterStartup) {
  // The first literal is wrapped in String because two wide-character pointers cannot be added.
  OrnTest::WriteChildOutput(String(Orn::LocalAppDataDirKnown() ? L"data folder known" : L"data folder unknown") +
                            L", " + (Orn::LastAbsHomePath().empty() ? L"home unknown" : L"home known"));
  return 0;
}

using TMarker = std::optional<std::pair<DWORD, DWORD>>;  // type and value

// One starting state and its expected outcome. markerAfter includes the registry type, so a marker
// holding 1 under another type than REG_DWORD would fail.
struct StartCase {
  const char* name;
  std::optional<DWORD> markerBefore;  // none: absent
  const wchar_t* isWineOverride;      // HKCU\Software\Wine\OrnivoxIsWine, or null
  bool chromeOS;
  const char* state;
  TMarker markerAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SelfTestAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SelfTestAtStart, RunsOnlyUnderWineOffChromeOSWithoutTheMarker) {
  const StartCase& c = GetParam();
  OrnTest::RedirectedRegistry registry;
  // The absent marker is removed explicitly, so the case does not depend on what the redirected
  // key held before.
  if (c.markerBefore)
    registry.WriteDword(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils", *c.markerBefore);
  else
    registry.RemoveValue(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils");
  if (c.isWineOverride)
    registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", c.isWineOverride);
  // Kept in a named variable so that it lives until the child has run; a discarded temporary would
  // end at once.
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  OrnTest::ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", c.chromeOS ? L"/storage" : nullptr);
  OrnTest::ScopedEnvironmentVariable root(L"ANDROID_ROOT", c.chromeOS ? L"/system" : nullptr);

  EXPECT_TRUE(OrnTest::ChildPrints(L"AfterStartup", c.state));
  EXPECT_EQ(registry.ReadDword(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils"), c.markerAfter);
}

const TMarker kPassed = std::make_pair(DWORD{REG_DWORD}, DWORD{1});

// MarkerZero shows that a value of 0 counts like no marker: the test runs and leaves 1. In
// MarkerSet the marker is 1 before and after, so only the unknown folders prove that nothing ran.
INSTANTIATE_TEST_SUITE_P(
    States, SelfTestAtStart,
    ::testing::Values(
        StartCase{"MarkerAbsent", std::nullopt, nullptr, false, "data folder known, home known", kPassed},
        StartCase{"MarkerZero", DWORD{0}, nullptr, false, "data folder known, home known", kPassed},
        StartCase{"MarkerSet", DWORD{1}, nullptr, false, "data folder unknown, home unknown", kPassed},
        StartCase{"NotUnderWine", std::nullopt, L"False", false, "data folder unknown, home unknown", std::nullopt},
        StartCase{"OnChromeOS", std::nullopt, nullptr, true, "data folder unknown, home unknown", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A data folder that cannot be found ends the start with a box and exit
// code 0, before the child's own code and without the marker. Here the first
// script meets a temporary folder that takes no new folder.
TEST(SelfTestFailure, ShowsClassMessageAndTraceAndEndsWithZero) {
  OrnTest::RedirectedRegistry registry;
  registry.RemoveValue(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils");
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  OrnTest::HostTempFolder refusing;
  // Declared after the folder and so destroyed before it, since a folder that is still immutable
  // cannot be deleted.
  const OrnTest::ImmutableFolder immutable(refusing);
  // Without the flag the script's folder could be created and no box would appear.
  if (!immutable.Immutable()) GTEST_SKIP() << "the file system of /tmp has no immutable flag (chattr +i failed)";
  OrnTest::ScopedEnvironmentVariable tmp(L"TMPDIR", refusing.NativePath().c_str());
  OrnTest::TempFolder workingFolder;

  const OrnTest::MessageBoxSeen seen = OrnTest::RunAndAnswerMessageBox(OrnTest::ChildCommandLine(L"AfterStartup"),
                                                                       OrnTest::kHangGuardMs, workingFolder.Path());

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Startup Error");
  // Only the start of the message is compared, because the rest of the folder's name is not known
  // here.
  const String head = L"EOrnGeneralError: Could not create \"" + refusing.DosPath() + L"TestScript_";
  EXPECT_EQ(seen.text.substr(0, head.size()), head);
  // The quote closes the folder's name and two line breaks follow, five characters in all, so the
  // trace begins at trace + 5.
  const std::size_t trace = seen.text.find(L"\"\r\n\r\n");
  ASSERT_NE(trace, String::npos) << Rtl::WideToUtf8(seen.text);
  EXPECT_TRUE(seen.text.substr(trace + 5).starts_with(L"Stack list, generated ")) << Rtl::WideToUtf8(seen.text);
  // The child's own code returns 0 as well, so the box checked above is what tells the two endings
  // apart.
  EXPECT_EQ(seen.exitCode, 0u);
  EXPECT_EQ(registry.ReadDword(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxTestedLXUtils"), std::nullopt);
}

}  // namespace
