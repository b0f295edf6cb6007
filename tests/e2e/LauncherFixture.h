// Runs the real launcher of the build in the test prefix. Each test starts
// with no install key; the key is removed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "driver/MessageBoxDriver.h"
#include "runtime/Types.h"

namespace OrnTest {

// The launcher's box text when the product file is not a program: Windows
// error 193 with Wine's text for it, its insert left as it is and its final
// period trimmed.
inline const Rtl::String kNotAProgramText = L"EOSError: System Error.  Code: 193.\r\nBad EXE format for %1";

// Folders below base (which ends with a backslash) so that the folder's path,
// without a trailing backslash, has exactly `length` characters; made with
// the extended-length form, so any length works.
Rtl::String MakeFolderOfLength(const Rtl::String& base, std::size_t length);

// The launcher ended by itself with exit code 0 and showed no box; else
// what it did instead.
::testing::AssertionResult EndedQuietlyWithZero(const MessageBoxSeen& seen);

class LauncherFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the install key; writes InstallPath as REG_SZ, or leaves it absent.
  // The view is this program's own (0), or the one an installer of the other
  // word size writes to (KEY_WOW64_32KEY, KEY_WOW64_64KEY).
  void SetInstallPath(const std::optional<Rtl::String>& installPath, REGSAM view = 0);

  // Starts the launcher and answers its message box.
  MessageBoxSeen RunLauncher();

  // Puts the test product into the folder (made with its parents) as
  // Vantrel.exe, and removes a record left there by an earlier start; the
  // file, its record and the folders made are removed after the test.
  // Answers the product's path.
  Rtl::String InstallTestProduct(const Rtl::String& folder);
  // Puts other bytes there as Vantrel.exe, cleaned up the same way.
  Rtl::String InstallProductBytes(const Rtl::String& folder, std::string_view bytes);

  // The record the test product writes next to itself when it starts: its
  // command line, working folder and ORN_PRODUCT_TAG, one a line.
  static Rtl::String ProductRecordPath(const Rtl::String& productPath);
  // The mark the test product writes once it is ready for input (with
  // ORN_PRODUCT_READY_MS set).
  static Rtl::String ProductReadyPath(const Rtl::String& productPath);

  static Rtl::String LauncherPath();
  static Rtl::String TestProductPath();

 private:
  void MakeFolders(const Rtl::String& folder);

  std::vector<Rtl::String> FFilesMade;
  std::vector<Rtl::String> FFoldersMade;  // in the order made
};

}  // namespace OrnTest
