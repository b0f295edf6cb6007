// The launcher inside a Wineskin wrapper: whether it makes the wrapper's
// Info.plist name the product, and that it starts the product either way.
// Each test has a wrapper tree, home and temporary folder of its own.
#include <gtest/gtest.h>

#include <optional>

#include "driver/MessageBoxDriver.h"
#include "e2e/WrapperFixture.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

const std::string kPlaceholder = "\t<string>/ProgramData/__/Vantrel.exe</string>";
const std::string kEntry = "\t<string>/Program Files/Ornivox/Vantrel/Vantrel.exe</string>";
const std::string kBom = "\xEF\xBB\xBF";
// Built by a call here rather than copied from the fixture's kPlist: the order in which two source
// files initialise their globals is not fixed, and WrapperPlist reads no global.
const std::string kPlaceholderPlist = WrapperPlist({kPlaceholder});

struct WrapperCase {
  const char* name;
  WrapperLayout layout;
  WrapperRun run;
  std::optional<std::string> plistAfter;  // the expected bytes; none: left alone, time stamp and all
  bool productOnD = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, not
// the raw bytes of the struct.
void PrintTo(const WrapperCase& c, std::ostream* os) { *os << c.name; }

WrapperLayout Layout(std::optional<std::string> infoPlist) {
  WrapperLayout layout;
  layout.infoPlist = std::move(infoPlist);
  return layout;
}

class LauncherInWrapper : public WrapperFixture, public ::testing::WithParamInterface<WrapperCase> {};

TEST_P(LauncherInWrapper, PatchesOnlyWhatItShouldAndStartsTheProduct) {
  const WrapperCase& c = GetParam();
  MakeWrapper(c.layout);
  std::uint64_t plistTime = 0;
  if (c.layout.infoPlist) {
    // The plist was written a moment ago, so a rewrite could leave the same time stamp. The time
    // is therefore taken from an aged file.
    MakeFileOld(PlistPath());
    plistTime = LastWriteTime(PlistPath());
  }
  const Rtl::String folder =
      c.productOnD ? MakeDriveD() + L"Ornivox\\Vantrel" : L"C:\\Program Files\\Ornivox\\Vantrel";
  const Rtl::String productPath = InstallTestProduct(folder);
  SetInstallPath(folder);

  const MessageBoxSeen seen = RunLauncherInWrapper(c.run);

  // Stops here on a box or a bad exit code, as the checks below mean little after a failed run.
  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  // The product writes its record as its last act and may outlive the launcher, so the file is
  // waited for.
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  if (!c.layout.infoPlist) {
    EXPECT_EQ(::GetFileAttributesW(PlistPath().c_str()), INVALID_FILE_ATTRIBUTES) << "no Info.plist is made";
  } else if (c.plistAfter) {
    EXPECT_EQ(ReadFileBytes(PlistPath()), *c.plistAfter);
  } else {
    // The bytes alone would not show a launcher that writes the same text again; the time stamp
    // does.
    EXPECT_EQ(ReadFileBytes(PlistPath()), *c.layout.infoPlist);
    EXPECT_EQ(LastWriteTime(PlistPath()), plistTime) << "the file was written";
  }
}

WrapperCase WithoutWineskinPlist() {
  WrapperCase c{"NoWineskinAppPlist", Layout(kPlaceholderPlist), {}, std::nullopt};
  c.layout.wineskinPlist = false;
  return c;
}

WrapperCase WithoutWineskinLauncher() {
  WrapperCase c{"NoWineskinLauncher", Layout(kPlaceholderPlist), {}, std::nullopt};
  c.layout.wineskinLauncher = false;
  return c;
}

// Unlike the two cases above, this one expects the patched plist: a missing version file does not
// hold the patch back.
WrapperCase WithoutEngineVersion() {
  WrapperCase c{"NoWineVersionFile", Layout(kPlaceholderPlist), {}, WrapperPlist({kEntry})};
  c.layout.engineVersion.reset();
  return c;
}

// CrLfMarkAndTwoPlaceholders goes in with a byte order mark, CR LF line ends and the placeholder
// twice. It must come out without the mark, with plain LF, and with just the first placeholder
// replaced. The case names become test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, LauncherInWrapper,
    ::testing::Values(
        WrapperCase{"PatchedExactly", Layout(kPlaceholderPlist), {}, WrapperPlist({kEntry})},
        WrapperCase{"AlreadyPatchedLeftAlone", Layout(WrapperPlist({kEntry})), {}, std::nullopt},
        WrapperCase{"CrLfMarkAndTwoPlaceholders",
                    Layout(kBom + WrapperPlist({kPlaceholder, "\t<key>Again</key>", kPlaceholder}, "\r\n")),
                    {},
                    WrapperPlist({kEntry, "\t<key>Again</key>", kPlaceholder})},
        WrapperCase{"ProductOnDriveD", Layout(kPlaceholderPlist), {}, std::nullopt, /*productOnD=*/true},
        WrapperCase{"NoInfoPlist", Layout(std::nullopt), {}, std::nullopt},
        WrapperCase{"NotMacOS", Layout(kPlaceholderPlist), {.macHost = false}, std::nullopt},
        WrapperCase{"PrefixNotInAWrapper", Layout(kPlaceholderPlist), {.prefixInWrapper = false}, std::nullopt},
        WithoutWineskinPlist(), WithoutWineskinLauncher(), WithoutEngineVersion()),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OrnTest
