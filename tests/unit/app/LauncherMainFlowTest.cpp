// The folder the product starts in. The flow itself (install key, wrapper,
// start) runs in the end-to-end launcher tests, against the real program.
#include <gtest/gtest.h>

#include "LauncherMainFlow.h"
#include "runtime/Types.h"
#include "runtime/text/TextConvert.h"

namespace {

struct FolderCase {
  const char* name;
  const wchar_t* productPath;
  const wchar_t* folder;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ProductFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProductFolder, IsThePathWithoutItsFileName) {
  EXPECT_EQ(Launcher::ProductFolder(GetParam().productPath), GetParam().folder)
      << Rtl::WideToUtf8(GetParam().productPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProductFolder,
    ::testing::Values(FolderCase{"Installed", L"C:\\Program Files\\Ornivox\\Vantrel\\Vantrel.exe",
                                 L"C:\\Program Files\\Ornivox\\Vantrel"},
                      // "C:" alone would name the drive's current folder.
                      FolderCase{"DriveRoot", L"C:\\Vantrel.exe", L"C:\\"},
                      FolderCase{"Share", L"\\\\server\\share\\Vantrel.exe", L"\\\\server\\share"},
                      FolderCase{"ExtendedLength", L"\\\\?\\C:\\Apps\\Vantrel.exe", L"\\\\?\\C:\\Apps"},
                      // No folder at all: the launcher's own working folder serves.
                      FolderCase{"NameOnly", L"Vantrel.exe", L""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
