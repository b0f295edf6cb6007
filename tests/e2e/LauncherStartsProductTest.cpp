// The launcher outside a wrapper: with the product installed it starts the
// product in the product's folder, shows nothing and ends with exit code 0.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "driver/MessageBoxDriver.h"
#include "e2e/LauncherFixture.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

struct StartCase {
  const char* name;
  const wchar_t* installFolder;  // where the product is put
  const wchar_t* installPath;    // what the registry says
  const wchar_t* commandLine;    // what the product is given
  const wchar_t* workingFolder;  // where the product starts
  bool staleRecord = false;      // a record of an earlier start lies beside the product
};

class LauncherStartsProduct : public LauncherFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LauncherStartsProduct, StartsItQuotedInItsFolderAndEndsWithZero) {
  const StartCase& c = GetParam();
  if (c.staleRecord)
    WriteFileBytes(ProductRecordPath(InstallTestProduct(c.installFolder)), "a record of an earlier start\n");
  const Rtl::String productPath = InstallTestProduct(c.installFolder);
  SetInstallPath(Rtl::String(c.installPath));
  // The product inherits the launcher's environment, and so this variable.
  ScopedEnvironmentVariable tag(L"ORN_PRODUCT_TAG", L"from the test");

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  ASSERT_TRUE(WaitForFile(ProductRecordPath(productPath))) << "the product did not start";
  EXPECT_EQ(ReadFileBytes(ProductRecordPath(productPath)),
            Rtl::WideToUtf8(Rtl::String(c.commandLine) + L"\n" + c.workingFolder + L"\nfrom the test\n"));
}

INSTANTIATE_TEST_SUITE_P(Installs, LauncherStartsProduct,
                         ::testing::Values(StartCase{"FolderWithSpaces", L"C:\\Program Files\\Ornivox\\Vantrel",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel",
                                                     L"\"C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe\"",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel"},
                                           StartCase{"TrailingBackslash", L"C:\\Program Files\\Ornivox\\Vantrel",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel\\",
                                                     L"\"C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe\"",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel"},
                                           StartCase{"DriveRoot", L"C:\\", L"C:\\", L"\"C:\\Vantrel.exe\"", L"C:\\"},
                                           StartCase{"AfterAnEarlierStart", L"C:\\Program Files\\Ornivox\\Vantrel",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel",
                                                     L"\"C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe\"",
                                                     L"C:\\Program Files\\Ornivox\\Vantrel", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A product that cannot be started ends the launcher through the
// unhandled-error box with the system's error.
class LauncherProductStartFailure : public LauncherFixture {};

TEST_F(LauncherProductStartFailure, ProductThatCannotStartShowsTheSystemError) {
  const Rtl::String productPath = InstallProductBytes(L"C:\\Program Files\\Ornivox\\Vantrel", "not a program");
  SetInstallPath(Rtl::String(L"C:\\Program Files\\Ornivox\\Vantrel"));

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, kNotAProgramText);
  EXPECT_EQ(seen.exitCode, 1u);
}

// The launcher's own end (its clean-ups run a host script) waits for the
// product to be ready for input, so that it does not slow the product's
// start; a product that never asks for input holds it back for a while only.
class LauncherProductReady : public LauncherFixture {
 protected:
  Rtl::String InstallSlowProduct() {
    const Rtl::String productPath = InstallTestProduct(L"C:\\Program Files\\Ornivox\\Vantrel");
    SetInstallPath(Rtl::String(L"C:\\Program Files\\Ornivox\\Vantrel"));
    return productPath;
  }
};

TEST_F(LauncherProductReady, TheLauncherEndsOnlyOnceTheProductWaitsForInput) {
  const Rtl::String productPath = InstallSlowProduct();
  ScopedEnvironmentVariable start(L"ORN_PRODUCT_START_MS", L"1500");
  ScopedEnvironmentVariable ready(L"ORN_PRODUCT_READY_MS", L"300");

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(EndedQuietlyWithZero(seen));
  EXPECT_TRUE(Exists(ProductReadyPath(productPath))) << "the launcher ended while the product was still starting";
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath)));
}

TEST_F(LauncherProductReady, AProductThatNeverAsksForInputHoldsTheLauncherBackFiveSeconds) {
  const Rtl::String productPath = InstallSlowProduct();
  ScopedEnvironmentVariable start(L"ORN_PRODUCT_START_MS", L"9000");
  const ULONGLONG before = ::GetTickCount64();

  const MessageBoxSeen seen = RunLauncher();

  const ULONGLONG launcherMs = ::GetTickCount64() - before;
  ASSERT_TRUE(seen.exited);
  EXPECT_EQ(seen.exitCode, 0u);
  EXPECT_GE(launcherMs, 5000u);
  EXPECT_FALSE(Exists(ProductRecordPath(productPath))) << "the launcher waited for the product's end";
  // The product ends within the test.
  EXPECT_TRUE(WaitForFile(ProductRecordPath(productPath)));
}

// Wine maps an image's sections straight from the file only where they lie
// on page boundaries there; otherwise it reads every one of them at each
// start, which made the launcher's start several milliseconds slower.
TEST(LauncherImage, ItsSectionsLieOnPageBoundariesInTheFile) {
  const std::string image = ReadFileBytes(TestExeFolder() + L"Wineskin_Vantrel.exe");
  ASSERT_GE(image.size(), sizeof(IMAGE_DOS_HEADER));
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image.data(), sizeof dos);
  ASSERT_GE(image.size(), dos.e_lfanew + sizeof(IMAGE_NT_HEADERS));
  IMAGE_NT_HEADERS headers;
  std::memcpy(&headers, image.data() + dos.e_lfanew, sizeof headers);
  EXPECT_EQ(headers.OptionalHeader.FileAlignment, headers.OptionalHeader.SectionAlignment);
  const std::size_t sectionsAt =
      dos.e_lfanew + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
  for (int index = 0; index < headers.FileHeader.NumberOfSections; ++index) {
    IMAGE_SECTION_HEADER section;
    ASSERT_GE(image.size(), sectionsAt + (index + 1) * sizeof section);
    std::memcpy(&section, image.data() + sectionsAt + index * sizeof section, sizeof section);
    EXPECT_EQ(section.PointerToRawData % 0x1000, 0u) << std::string(reinterpret_cast<const char*>(section.Name), 8);
  }
}

}  // namespace
}  // namespace OrnTest
