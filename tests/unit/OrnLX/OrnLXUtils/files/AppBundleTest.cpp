// Application bundles: a folder whose name ends in ".app" with a file
// Contents\Info.plist, links followed.
#include <gtest/gtest.h>

#include <functional>

#include "OrnLX/OrnLXUtils/files/AppBundle.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;

// Takes the path without a trailing backslash and creates each folder before what goes inside it.
// The suffix is the caller's choice, so this also builds layouts that must be refused.
void MakeBundle(const String& path) {
  OrnTest::MakeFolder(path);
  OrnTest::MakeFolder(path + L"\\Contents");
  OrnTest::WriteFileBytes(path + L"\\Contents\\Info.plist", "<plist/>");
}

// Each row carries its own builder, so the layout stands next to the answer expected for it. The
// builders append names directly to the folder text, which therefore has to end in a backslash.
struct BundleCase {
  const char* name;
  std::function<void(const String& folder)> make;  // makes what the path names
  const wchar_t* path;                             // relative to the folder
  bool isBundle;
};

void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.name; }

class AppBundleCases : public ::testing::TestWithParam<BundleCase> {};

TEST_P(AppBundleCases, NeedsTheFolderContentsAndInfoPlist) {
  // A new folder for each case, so no row sees another's files; the layout must be built before
  // the question is asked.
  OrnTest::LinkTempFolder folder;
  GetParam().make(folder.Path());
  EXPECT_EQ(Orn::IsAppBundle(folder / GetParam().path), GetParam().isBundle);
}

// Most refused rows spoil one condition. "X.apps" has the complete layout and fails by its suffix
// alone, whereas "X.APP" passes because case is ignored there.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AppBundleCases,
    ::testing::Values(
        BundleCase{"Complete", [](const String& f) { MakeBundle(f + L"X.app"); }, L"X.app", true},
        BundleCase{"TrailingBackslash", [](const String& f) { MakeBundle(f + L"X.app"); }, L"X.app\\", true},
        BundleCase{"UpperCaseSuffix", [](const String& f) { MakeBundle(f + L"X.APP"); }, L"X.APP", true},
        BundleCase{"NoInfoPlist",
                   [](const String& f) {
                     OrnTest::MakeFolder(f + L"X.app");
                     OrnTest::MakeFolder(f + L"X.app\\Contents");
                   },
                   L"X.app", false},
        BundleCase{"NoContents", [](const String& f) { OrnTest::MakeFolder(f + L"X.app"); }, L"X.app", false},
        BundleCase{"InfoPlistIsAFolder",
                   [](const String& f) {
                     OrnTest::MakeFolder(f + L"X.app");
                     OrnTest::MakeFolder(f + L"X.app\\Contents");
                     // The right name in the right place, but as a folder: the name's mere
                     // existence is not enough.
                     OrnTest::MakeFolder(f + L"X.app\\Contents\\Info.plist");
                   },
                   L"X.app", false},
        BundleCase{"FileNamedLikeABundle", [](const String& f) { OrnTest::WriteFileBytes(f + L"X.app", "x"); },
                   L"X.app", false},
        BundleCase{"OtherSuffix", [](const String& f) { MakeBundle(f + L"X.apps"); }, L"X.apps", false},
        BundleCase{"Missing", [](const String&) {}, L"X.app", false},
        BundleCase{"LinkToABundle",
                   [](const String& f) {
                     // The link target is relative to the folder holding the link. Linked.app has
                     // no Contents of its own, so a true answer means the check went through to
                     // Real.app.
                     MakeBundle(f + L"Real.app");
                     OrnTest::MakeHostSymlink(f, L"Real.app", L"Linked.app");
                   },
                   L"Linked.app", true}));

}  // namespace
