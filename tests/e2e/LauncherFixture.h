// Runs the real launcher of the build in the test prefix. Each test starts
// with no install key; the key is removed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "driver/MessageBoxDriver.h"
#include "runtime/Types.h"

namespace OrnTest {

class LauncherFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the install key; writes InstallPath as REG_SZ, or leaves it absent.
  void SetInstallPath(const std::optional<Rtl::String>& installPath);

  // Starts the launcher and answers its message box.
  MessageBoxSeen RunLauncher();

  static Rtl::String LauncherPath();
};

}  // namespace OrnTest
