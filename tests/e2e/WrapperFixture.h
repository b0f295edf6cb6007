// The launcher inside a Wineskin wrapper on this host: a wrapper-shaped tree
// in the host's /tmp whose Contents/SharedSupport/prefix is a host link to
// the test's own prefix, a sw_vers stand-in that makes this Linux host
// answer like macOS, and a home and temporary folder of the test's own. The
// launcher runs from the host with that environment (the host's PATH and
// HOME reach the launcher's scripts only so), driven by the command-line
// message-box driver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "e2e/LauncherFixture.h"

namespace OrnTest {

// What the wrapper holds; by default a complete wrapper whose Info.plist
// still has the placeholder.
struct WrapperLayout {
  std::optional<std::string> infoPlist;                  // Contents/Info.plist, none when absent
  bool wineskinPlist = true;                             // Wineskin.app/Contents/Info.plist
  bool wineskinLauncher = true;                          // Contents/MacOS/WineskinLauncher
  std::optional<std::string> engineVersion = "8.0.1\n";  // Contents/SharedSupport/wine/version
};

// How the launcher is started.
struct WrapperRun {
  bool macHost = true;          // the sw_vers first on PATH says macOS; else it is missing
  bool prefixInWrapper = true;  // WINEPREFIX names the wrapper's prefix, else the prefix itself
  bool traceLibraries = false;  // Wine traces every library load (see LauncherLibraries)
  // Started by the Wine loader straight from the host, as the wrapper's own
  // launcher starts it: no Windows parent, no console to inherit. No box is
  // answered then; one that shows keeps the launcher until the time limit
  // ends it (exit code 124).
  bool byWineLoader = false;
};

class WrapperFixture : public LauncherFixture {
 protected:
  // The self-test counts as passed in the prefix unless a test says otherwise.
  void SetUp() override;
  void TearDown() override;

  void MakeWrapper(const WrapperLayout& layout);
  MessageBoxSeen RunLauncherInWrapper(const WrapperRun& run = {});
  // Starts count launchers at once, each through a driver of its own, as a
  // user who double-clicks the wrapper several times; what each driver saw.
  std::vector<MessageBoxSeen> RunLaunchersTogether(int count, const WrapperRun& run = {});
  // Starts the launcher by the Wine loader from the host, as the wrapper
  // does, and kills its process (kill -9) after delayMs, or lets it end
  // where it ends first.
  void RunLauncherKilledAfter(unsigned delayMs, const WrapperRun& run = {});

  // Sets the self-test's marker (HKCU\Software\Wine\OrnivoxTestedLXUtils)
  // as a REG_DWORD, or removes it; reads it back (its type must be REG_DWORD).
  void SetMarker(std::optional<DWORD> value);
  std::optional<DWORD> Marker();

  // The libraries that the launcher's process loaded in the last run with
  // traceLibraries, in the order loaded, by file name in lower case (its
  // own program among them); also those it released again.
  std::vector<std::string> LauncherLibraries();

  // Makes drive D: of the prefix a folder of the tree; answers its root.
  Rtl::String MakeDriveD();

  // Whether the launcher started the product (looked at once the launcher
  // has ended): it is running still, or it has written its record.
  bool ProductStarted(const Rtl::String& productPath);

  // DOS paths in the tree: the wrapper's Info.plist, the launcher's home and
  // its TMPDIR.
  Rtl::String PlistPath() const;
  Rtl::String HomePath() const;
  Rtl::String TmpPath() const;

  Rtl::String TreeDos() const { return L"Z:\\tmp\\" + FTreeName + L"\\"; }
  Rtl::String TreeNative() const { return L"/tmp/" + FTreeName + L"/"; }

 private:
  void LinkServerFolder();
  // The host's variable assignments of a launcher run in the wrapper, ending
  // in a blank; writes the sw_vers that the run asks for.
  Rtl::String LauncherEnvironment(const WrapperRun& run);
  // The driver's command line that starts the launcher and records what it saw.
  Rtl::String DriverCommand(const Rtl::String& record);
  // Runs the host command that starts drivers with these records; raises
  // std::runtime_error naming each driver's last steps when it does not end
  // in time or fails.
  void RunDrivers(const Rtl::String& command, const std::vector<Rtl::String>& records);

  Rtl::String FTreeName;
  bool FDriveD = false;
};

// A wrapper's Info.plist: the usual head, the entry lines as given, the
// usual end; lineEnd after every line.
std::string WrapperPlist(const std::vector<std::string>& entries, const std::string& lineEnd = "\n");

// The plist as Wineskin ships it (the placeholder), the same as the launcher
// leaves it for a product in kInstallFolder, and that folder.
extern const std::string kPlist;
extern const std::string kPatchedPlist;
extern const wchar_t* const kInstallFolder;

}  // namespace OrnTest
