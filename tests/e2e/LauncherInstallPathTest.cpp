// The launcher as a user meets it: its message box and exit code when the
// install path in the prefix's registry is missing or empty.
#include <gtest/gtest.h>

#include <optional>

#include "driver/MessageBoxDriver.h"
#include "e2e/LauncherFixture.h"

namespace OrnTest {
namespace {

struct InstallPathCase {
  const char* name;
  std::optional<Rtl::String> installPath;  // nullopt: value absent
  bool keyPresent;
};

class LauncherWithoutInstallPath : public LauncherFixture, public ::testing::WithParamInterface<InstallPathCase> {};

TEST_P(LauncherWithoutInstallPath, ShowsPathMessageAndExitsWithOne) {
  const InstallPathCase& c = GetParam();
  if (c.keyPresent) SetInstallPath(c.installPath);

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, L"Exception: Vantrel.exe path cannot be found.");
  EXPECT_EQ(seen.exitCode, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherWithoutInstallPath,
                         ::testing::Values(InstallPathCase{"NoKey", std::nullopt, false},
                                           InstallPathCase{"ValueAbsent", std::nullopt, true},
                                           InstallPathCase{"ValueEmpty", Rtl::String(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OrnTest
