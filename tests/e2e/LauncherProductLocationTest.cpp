// Where the product may be registered beyond the plain case: by a 32-bit
// installer, whose key lands in the 32-bit view of HKLM\Software.
#include <gtest/gtest.h>

#include <optional>

#include "driver/MessageBoxDriver.h"
#include "e2e/LauncherFixture.h"
#include "runtime/TextConvert.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

// The lines of the product's record: command line, working folder, tag.
std::vector<Rtl::String> RecordLines(const Rtl::String& recordPath) {
  const Rtl::String text = Rtl::Utf8ToWide(ReadFileBytes(recordPath));
  std::vector<Rtl::String> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(L'\n', start)) != Rtl::String::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// --- The registry view of the installer ------------------------------------

// Two products, in folders A and B; each view of the install key names one
// of them, holds an empty value, or is absent.
struct ViewCase {
  const char* name;
  std::optional<const wchar_t*> view32;  // folder name, or "" for an empty value
  std::optional<const wchar_t*> view64;
  const wchar_t* started;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class LauncherInstallerView : public LauncherFixture, public ::testing::WithParamInterface<ViewCase> {
 protected:
  Rtl::String Folder(const Rtl::String& name) const { return FFolder.Path() + name; }
  std::optional<Rtl::String> InstallPath(std::optional<const wchar_t*> name) const {
    if (!name) return std::nullopt;
    return **name ? Folder(*name) : Rtl::String();
  }

  TempFolder FFolder;
};

TEST_P(LauncherInstallerView, StartsTheProductThatTheViewsName) {
  const ViewCase& c = GetParam();
  const Rtl::String productA = InstallTestProduct(Folder(L"A"));
  const Rtl::String productB = InstallTestProduct(Folder(L"B"));
  if (c.view32) SetInstallPath(InstallPath(c.view32), KEY_WOW64_32KEY);
  if (c.view64) SetInstallPath(InstallPath(c.view64), KEY_WOW64_64KEY);

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(seen.exited);
  EXPECT_FALSE(seen.shown) << Rtl::WideToUtf8(seen.caption + L": " + seen.text);
  EXPECT_EQ(seen.exitCode, 0u);
  const Rtl::String started = Rtl::String(c.started) == L"A" ? productA : productB;
  const Rtl::String other = started == productA ? productB : productA;
  ASSERT_TRUE(WaitForFile(ProductRecordPath(started))) << "the product did not start";
  EXPECT_EQ(RecordLines(ProductRecordPath(started)).at(0), L"\"" + started + L"\"");
  EXPECT_EQ(::GetFileAttributesW(ProductRecordPath(other).c_str()), INVALID_FILE_ATTRIBUTES)
      << "the other product started";
}

INSTANTIATE_TEST_SUITE_P(
    Views, LauncherInstallerView,
    ::testing::Values(ViewCase{"Registered32BitOnly", L"A", std::nullopt, L"A"},
                      ViewCase{"Registered64BitOnly", std::nullopt, L"B", L"B"},
                      ViewCase{"BothViewsThe32BitOneFirst", L"A", L"B", L"A"},
                      ViewCase{"Empty32BitValueFallsBackTo64Bit", L"", L"B", L"B"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OrnTest
