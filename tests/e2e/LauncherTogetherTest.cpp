// Launchers started together in one wrapper, as a user who double-clicks
// it several times starts them, or killed in the middle of their work:
// each that runs on starts the product without a box, the plist is patched
// once and whole, and nothing else is left in Contents/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/MessageBoxDriver.h"
#include "e2e/WrapperFixture.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

// The names in the folder, but "." and "..".
std::vector<Rtl::String> NamesIn(const Rtl::String& folder) {
  std::vector<Rtl::String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!find) return names;
  do
    if (Rtl::String(found.cFileName) != L"." && Rtl::String(found.cFileName) != L"..")
      names.push_back(found.cFileName);
  while (::FindNextFileW(find.get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

struct TogetherCase {
  const char* name;
  int launchers;
  bool firstRun;  // the prefix's shell self-test not yet passed
};

void PrintTo(const TogetherCase& c, std::ostream* os) { *os << c.name; }

class LaunchersTogether : public WrapperFixture, public ::testing::WithParamInterface<TogetherCase> {};

TEST_P(LaunchersTogether, EachStartsTheProductAndThePlistIsPatchedOnce) {
  MakeWrapper({.infoPlist = kPlist});
  InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));
  if (GetParam().firstRun) SetMarker(std::nullopt);

  const std::vector<MessageBoxSeen> seen = RunLaunchersTogether(GetParam().launchers);

  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].exited) << "launcher " << i;
    EXPECT_FALSE(seen[i].shown) << "launcher " << i << ": " << Rtl::WideToUtf8(seen[i].caption) << ": "
                                << Rtl::WideToUtf8(seen[i].text);
    EXPECT_EQ(seen[i].exitCode, 0u) << "launcher " << i;
  }
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
  const Rtl::String contents = TreeDos() + L"Vantrel.app\\Contents";
  EXPECT_EQ(NamesIn(contents), (std::vector<Rtl::String>{L"Info.plist", L"MacOS", L"SharedSupport"}));
}

INSTANTIATE_TEST_SUITE_P(Counts, LaunchersTogether,
                         ::testing::Values(TogetherCase{"TwoWarm", 2, false}, TogetherCase{"SixWarm", 6, false},
                                           TogetherCase{"TwelveWarm", 12, false}, TogetherCase{"TwoFirst", 2, true},
                                           TogetherCase{"SixFirst", 6, true}, TogetherCase{"TwelveFirst", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A launcher killed (kill -9 of its process) at a moment spread over a
// patching run leaves the plist whole, old or patched, and the next run
// starts the product and removes what the killed one left.
class LauncherKilled : public WrapperFixture, public ::testing::WithParamInterface<unsigned> {};

TEST_P(LauncherKilled, LeavesThePlistWholeAndTheNextRunTidies) {
  MakeWrapper({.infoPlist = kPlist});
  InstallTestProduct(kInstallFolder);
  SetInstallPath(Rtl::String(kInstallFolder));

  RunLauncherKilledAfter(GetParam());

  const std::string afterKill = ReadFileBytes(PlistPath());
  EXPECT_TRUE(afterKill == kPlist || afterKill == kPatchedPlist) << afterKill;
  const MessageBoxSeen seen = RunLauncherInWrapper();
  EXPECT_TRUE(seen.exited);
  EXPECT_FALSE(seen.shown) << Rtl::WideToUtf8(seen.caption) << ": " << Rtl::WideToUtf8(seen.text);
  EXPECT_EQ(seen.exitCode, 0u);
  EXPECT_EQ(ReadFileBytes(PlistPath()), kPatchedPlist);
  EXPECT_EQ(NamesIn(TreeDos() + L"Vantrel.app\\Contents"),
            (std::vector<Rtl::String>{L"Info.plist", L"MacOS", L"SharedSupport"}));
}

// From before the launcher's first step to after its end (a warm run takes
// about 300 ms here, a loaded machine longer).
INSTANTIATE_TEST_SUITE_P(Moments, LauncherKilled,
                         ::testing::Values(0u, 60u, 120u, 180u, 240u, 300u, 400u, 600u, 1000u),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
}  // namespace OrnTest
