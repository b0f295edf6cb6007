// The macOS version text from what the host's sw_vers printed.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/MacVersion.h"

namespace {

struct SwVersCase {
  const char* name;
  const wchar_t* output;
  const wchar_t* expected;
};

void PrintTo(const SwVersCase& c, std::ostream* os) { *os << c.name; }

class MacVersionFromSwVersCases : public ::testing::TestWithParam<SwVersCase> {};

TEST_P(MacVersionFromSwVersCases, JoinsProductNameVersionAndBuild) {
  EXPECT_EQ(Orn::MacVersionFromSwVers(GetParam().output), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, MacVersionFromSwVersCases,
    ::testing::Values(
        SwVersCase{"Ventura", L"ProductName:\t\tmacOS\nProductVersion:\t\t13.4\nBuildVersion:\t\t22F66\n",
                   L"macOS, 13.4, 22F66"},
        SwVersCase{"OldMacOSX", L"ProductName:\tMac OS X\r\nProductVersion:\t10.6.8\r\nBuildVersion:\t10K549\r\n",
                   L"Mac OS X, 10.6.8, 10K549"},
        SwVersCase{"OrderOfLinesDoesNotMatter", L"BuildVersion: 22F66\nProductName: macOS\nProductVersion: 13.4",
                   L"macOS, 13.4, 22F66"},
        SwVersCase{"NamesIgnoreCase", L"productname: macOS\nPRODUCTVERSION: 14.0\nbuildversion: 23A344",
                   L"macOS, 14.0, 23A344"},
        SwVersCase{"ValueKeepsLaterColons", L"ProductName: macOS\nProductVersion: 13.4\nBuildVersion: a:b",
                   L"macOS, 13.4, a:b"},
        // A missing name still leaves its separator once the text has begun.
        SwVersCase{"VersionMissing", L"ProductName: macOS\nBuildVersion: 22F66", L"macOS, , 22F66"},
        SwVersCase{"OnlyLaterNames", L"ProductVersion: 13.4\nBuildVersion: 22F66\nmacOS", L"n/a"},
        SwVersCase{"NotMac", L"ProductName: Linux\nProductVersion: 6.1\nBuildVersion: x", L"n/a"},
        // Without any of the three names the whole output, as comma text, is kept if it mentions macOS.
        SwVersCase{"NoNamesMentioningMac", L"this is macOS\nsecond", L"\"this is macOS\",second"},
        SwVersCase{"NoNamesMentioningMacOsX", L"Mac OS X\n\"quoted\"", L"\"Mac OS X\",\"\"\"quoted\"\"\""},
        SwVersCase{"NoNamesCommaInLine", L"MACOS,a", L"\"MACOS,a\""},
        SwVersCase{"NoNamesNotMac", L"sw_vers: command not found\n", L"n/a"},
        SwVersCase{"Empty", L"", L"n/a"}));

}  // namespace
