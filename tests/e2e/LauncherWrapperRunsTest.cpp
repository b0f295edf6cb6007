// How runs inside a wrapper end and what they leave: the shell self-test at
// the start (once per prefix, remembered by a marker; its failure a
// "Startup Error" box), and a wrapper whose Info.plist cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <vector>

#include "driver/MessageBoxDriver.h"
#include "e2e/WrapperFixture.h"
#include "runtime/system/Directories.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

// Every folder below root, at any depth.
void CollectFolders(const Rtl::String& root, std::vector<Rtl::String>& names) {
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((root + L"\\*").c_str(), &found));
  if (!find) return;
  do {
    const Rtl::String name = found.cFileName;
    if (name == L"." || name == L".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;  // the link to Wine's server
    names.push_back(name);
    CollectFolders(root + L"\\" + name, names);
  } while (::FindNextFileW(find.get(), &found));
}

// A script's folder: its name, the CRC of its text, a random number.
bool IsScriptFolder(const Rtl::String& name) {
  static const std::wregex pattern(L"[A-Za-z]+_[0-9A-F]{8}_[0-9A-F]{8}");
  return std::regex_match(name, pattern);
}

class LauncherWrapperRuns : public WrapperFixture {
 protected:
  Rtl::String DataFolder() const { return HomePath() + L"\\Library\\Application Support"; }
};

TEST_F(LauncherWrapperRuns, FirstRunWritesTheMarkerAndLeavesNoScriptFolders) {
  SetMarker(std::nullopt);
  MakeWrapper({.infoPlist = kPlist});
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  const MessageBoxSeen seen = RunLauncherInWrapper();

  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  EXPECT_EQ(Marker(), std::optional<DWORD>(1));
  // The scripts ran in this tree: the data folder lies in the test's home.
  ASSERT_NE(::GetFileAttributesW(DataFolder().c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<Rtl::String> folders;
  CollectFolders(TmpPath(), folders);
  CollectFolders(DataFolder(), folders);
  for (const Rtl::String& name : folders) EXPECT_FALSE(IsScriptFolder(name)) << Rtl::WideToUtf8(name);
}

// Started as the wrapper's own launcher starts it, by the Wine loader from a
// host program, the launcher has no console to hand on to the host shells
// of its scripts; their ends must be seen all the same, on the first run
// (the self-test's scripts) and on a warm one.
TEST_F(LauncherWrapperRuns, StartedByTheWineLoaderFromTheHost) {
  MakeWrapper({.infoPlist = kPlist});
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));
  for (const std::optional<DWORD> marker : {std::optional<DWORD>(), std::optional<DWORD>(1)}) {
    SCOPED_TRACE(marker ? "warm" : "first run");
    SetMarker(marker);
    ::DeleteFileW(ProductRecordPath(productPath).c_str());

    const MessageBoxSeen seen = RunLauncherInWrapper({.byWineLoader = true});

    ASSERT_TRUE(seen.exited) << "the launcher did not end (a message box?)";
    EXPECT_EQ(seen.exitCode, 0u);
    EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
    EXPECT_EQ(Marker(), std::optional<DWORD>(1));
    EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
  }
}

// A home in which the data folder cannot be made: the self-test meets it at
// the start, says so and ends the launcher there. A prefix that passed the
// self-test before runs none: its scripts go to the host's temporary folder
// until something needs the data folder, so the launcher does its job.
struct FailingHomeCase {
  const char* name;
  std::optional<DWORD> marker;
  bool startupError;  // else no box, the plist patched and the product started
};

TEST_F(LauncherWrapperRuns, DataFolderThatCannotBeMade) {
  const FailingHomeCase cases[] = {
      {"MarkerAbsent", std::nullopt, true}, {"MarkerZero", DWORD{0}, true}, {"MarkerSet", DWORD{1}, false}};
  WriteFileBytes(HomePath() + L"\\Library", "a file where the folder should be");
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));
  MakeWrapper({.infoPlist = kPlist});
  for (const FailingHomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(PlistPath(), kPlist);
    SetMarker(c.marker);

    const MessageBoxSeen seen = RunLauncherInWrapper();

    ASSERT_TRUE(seen.exited);
    EXPECT_EQ(seen.exitCode, 0u);
    EXPECT_EQ(Marker(), c.marker) << "the marker is written only after a passing self-test";
    if (c.startupError) {
      ASSERT_TRUE(seen.shown);
      EXPECT_EQ(seen.caption, L"Startup Error");
      const Rtl::String head = L"EOrnGeneralError: Could not create \"" + DataFolder() + L"\"\r\n\r\n";
      EXPECT_EQ(seen.text.substr(0, head.size()), head);
      EXPECT_TRUE(seen.text.substr(head.size()).starts_with(L"Stack list, generated "))
          << Rtl::WideToUtf8(seen.text);
      EXPECT_FALSE(ProductStarted(productPath));
      EXPECT_EQ(ReadFileBytes(PlistPath()), kPlist);
    } else {
      EXPECT_FALSE(seen.shown) << Rtl::WideToUtf8(seen.caption + L": " + seen.text);
      EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
      EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
    }
  }
}

// A warm run (the marker set, the plist patched before) writes no report, so
// it loads no library that only a report needs (DbgHelp), nor any random
// source of the system's (the script folders' numbers come from the
// runtime's generator).
TEST_F(LauncherWrapperRuns, WarmRunLoadsNoReportOrRandomLibraries) {
  MakeWrapper({.infoPlist = kPatchedPlist});
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  const MessageBoxSeen seen = RunLauncherInWrapper({.traceLibraries = true});

  ASSERT_TRUE(seen.exited);
  EXPECT_FALSE(seen.shown) << Rtl::WideToUtf8(seen.caption + L": " + seen.text);
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  const std::vector<std::string> libraries = LauncherLibraries();
  auto loaded = [&libraries](const char* name) {
    return std::find(libraries.begin(), libraries.end(), name) != libraries.end();
  };
  ASSERT_TRUE(loaded("wineskin_vantrel.exe") && loaded("kernel32.dll")) << "no trace of the launcher's loads";
  for (const char* name : {"dbghelp.dll", "bcrypt.dll", "crypt32.dll", "rsaenh.dll"})
    EXPECT_FALSE(loaded(name)) << name;
}

// The shutdown's clean-ups come after the product's start, and a warm run
// makes them all the same: the event logs pruned to the newest 100, a
// temporary file older than a day deleted. (Its data folder, in the host's
// home, is found then.)
TEST_F(LauncherWrapperRuns, WarmRunCleansUpAfterStartingTheProduct) {
  const Rtl::String programFolder = DataFolder() + L"\\Ornivox\\Wineskin_Vantrel\\";
  const Rtl::String logs = programFolder + L"EventLogs\\";
  ASSERT_TRUE(Rtl::ForceDirectories(logs) && Rtl::ForceDirectories(programFolder + L"Temp"));
  WriteFileBytes(logs + L"Log_20010101_000000_000.txt", "the oldest");
  for (int number = 1; number <= 100; ++number)
    WriteFileBytes(logs + L"Log_20250101_000000_" + std::to_wstring(1000 + number).substr(1) + L".txt", "newer");
  const Rtl::String oldTempFile = programFolder + L"Temp\\left-behind.txt";
  WriteFileBytes(oldTempFile, "old");
  MakeFileOld(oldTempFile);
  MakeWrapper({.infoPlist = kPatchedPlist});
  const Rtl::String productPath = InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  const MessageBoxSeen seen = RunLauncherInWrapper();

  ASSERT_TRUE(seen.exited);
  EXPECT_FALSE(seen.shown) << Rtl::WideToUtf8(seen.caption + L": " + seen.text);
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  EXPECT_EQ(::GetFileAttributesW((logs + L"Log_20010101_000000_000.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(::GetFileAttributesW((logs + L"Log_20250101_000000_001.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(::GetFileAttributesW(oldTempFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A property list that cannot be written: the product is not started and
// the launcher ends through the unhandled-error box; the file stays as it was.
TEST_F(LauncherWrapperRuns, PlistThatCannotBeWritten) {
  MakeWrapper({.infoPlist = kPlist});
  MakeFileOld(PlistPath());
  ASSERT_TRUE(::SetFileAttributesW(PlistPath().c_str(), FILE_ATTRIBUTE_READONLY));
  const std::uint64_t plistTime = LastWriteTime(PlistPath());
  const Rtl::String productPath = InstallTestProduct(L"C:\\Program Files\\Ornivox\\Vantrel");
  SetInstallPath(Rtl::String(L"C:\\Program Files\\Ornivox\\Vantrel"));

  const MessageBoxSeen seen = RunLauncherInWrapper();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, L"EFCreateError: Cannot create file \"" + PlistPath() + L"\". Access denied");
  EXPECT_EQ(seen.exitCode, 1u);
  EXPECT_FALSE(ProductStarted(productPath));
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPlist);
  EXPECT_EQ(LastWriteTime(PlistPath()), plistTime);
}

}  // namespace
}  // namespace OrnTest
