// Where the product may lie beyond the plain case: registered by a 32-bit
// installer, whose key lands in the 32-bit view of HKLM\Software, and at a
// path longer than a program path may be when it starts.
#include <gtest/gtest.h>

#include <optional>

#include "driver/MessageBoxDriver.h"
#include "e2e/LauncherFixture.h"
#include "e2e/StartedProcesses.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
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

// Whether two paths name the same file or folder, however they are spelled.
bool SameEntry(const Rtl::String& a, const Rtl::String& b) {
  const auto identity = [](const Rtl::String& path) {
    const Rtl::String extended = path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\" + path;
    Rtl::UniqueHandle entry(::CreateFileW(extended.c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!entry || !::GetFileInformationByHandle(entry.get(), &info)) return std::optional<std::uint64_t>();
    return std::optional<std::uint64_t>((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                                        info.nFileIndexLow);
  };
  const auto first = identity(a);
  return first && first == identity(b);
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

  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  const Rtl::String started = Rtl::String(c.started) == L"A" ? productA : productB;
  const Rtl::String other = started == productA ? productB : productA;
  ASSERT_TRUE(WaitForFile(ProductRecordPath(started))) << "the product did not start";
  EXPECT_EQ(RecordLines(ProductRecordPath(started)).at(0), L"\"" + started + L"\"");
  EXPECT_EQ(::GetFileAttributesW(ProductRecordPath(other).c_str()), INVALID_FILE_ATTRIBUTES)
      << "the other product started";
}

INSTANTIATE_TEST_SUITE_P(Views, LauncherInstallerView,
                         ::testing::Values(ViewCase{"Registered32BitOnly", L"A", std::nullopt, L"A"},
                                           ViewCase{"Registered64BitOnly", std::nullopt, L"B", L"B"},
                                           ViewCase{"BothViewsThe32BitOneFirst", L"A", L"B", L"A"},
                                           ViewCase{"Empty32BitValueFallsBackTo64Bit", L"", L"B", L"B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Product paths beyond the length of a program path ----------------------

class LauncherLongProductPath : public LauncherFixture {
 protected:
  TempFolder FFolder;
};

// The longest program path there is, 259 characters, starts as it is, in the
// product's own folder.
TEST_F(LauncherLongProductPath, StartsTheLongestProgramPathInItsFolder) {
  const std::size_t length = MAX_PATH - 1;
  const Rtl::String folder = MakeFolderOfLength(FFolder.Path(), length - Rtl::String(L"\\Vantrel.exe").size());
  const Rtl::String productPath = InstallTestProduct(folder);
  ASSERT_EQ(productPath.size(), length);
  SetInstallPath(folder);

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  ASSERT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  const std::vector<Rtl::String> record = RecordLines(ProductRecordPath(productPath));
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[0], L"\"" + productPath + L"\"");
  EXPECT_TRUE(SameEntry(record[1], folder)) << Rtl::WideToUtf8(record[1]);
}

// A product path of MAX_PATH characters or more cannot be started: the
// launcher says so and starts nothing. Wine 8 builds a new process's image
// path in a MAX_PATH buffer that it leaves unfilled when the long form does
// not fit, whatever form of the path it was given, so no shorter spelling
// helps either.
class LauncherProductPathTooLong : public LauncherFixture, public ::testing::WithParamInterface<std::size_t> {
 protected:
  TempFolder FFolder;
};

TEST_P(LauncherProductPathTooLong, SaysWhyAndStartsNothing) {
  const std::size_t length = GetParam();
  const Rtl::String folder = MakeFolderOfLength(FFolder.Path(), length - Rtl::String(L"\\Vantrel.exe").size());
  const Rtl::String productPath = InstallTestProduct(folder);
  ASSERT_EQ(productPath.size(), length);
  SetInstallPath(folder);
  const DWORD processesBefore = StartedProcessCount();

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, L"Exception: File (" + productPath + L") cannot be started because its path is too long.");
  EXPECT_EQ(seen.exitCode, 1u);
  EXPECT_EQ(StartedProcessCount() - processesBefore, 1u) << "a process other than the launcher was started";
}

INSTANTIATE_TEST_SUITE_P(Lengths, LauncherProductPathTooLong, ::testing::Values(260u, 400u, 1900u),
                         [](const auto& info) { return "Length" + std::to_string(info.param); });

}  // namespace
}  // namespace OrnTest
