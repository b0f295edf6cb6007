// The trailing-backslash rule (only the backslash counts) and the file name
// without its extension.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "runtime/text/TextConvert.h"

namespace {

using Orn::String;

struct BackslashCase {
  const wchar_t* input;
  const wchar_t* included;
  const wchar_t* excluded;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside
// BackslashCase; a failing row is then shown by its path instead of its raw bytes.
void PrintTo(const BackslashCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.input); }

class TrailingBackslash : public ::testing::TestWithParam<BackslashCase> {};

TEST_P(TrailingBackslash, OnlyTheBackslashCounts) {
  // Both functions get the same input, so a row pins down the pair. For "C:/a/" the slash does not
  // count: including gives "C:/a/\", and excluding leaves "C:/a/" as it is.
  EXPECT_EQ(Orn::IncludeTrailingBackslash(GetParam().input), GetParam().included);
  EXPECT_EQ(Orn::ExcludeTrailingBackslash(GetParam().input), GetParam().excluded);
}

// An empty path is no special case: including turns it into a lone backslash, and excluding a lone
// backslash gives the empty path back.
INSTANTIATE_TEST_SUITE_P(Paths, TrailingBackslash,
                         ::testing::Values(BackslashCase{L"C:\\a", L"C:\\a\\", L"C:\\a"},
                                           BackslashCase{L"C:\\a\\", L"C:\\a\\", L"C:\\a"},
                                           BackslashCase{L"C:/a", L"C:/a\\", L"C:/a"},
                                           BackslashCase{L"C:/a/", L"C:/a/\\", L"C:/a/"},
                                           BackslashCase{L"", L"\\", L""}, BackslashCase{L"\\", L"\\", L""},
                                           // Only one is removed.
                                           BackslashCase{L"C:\\a\\\\", L"C:\\a\\\\", L"C:\\a\\"}));

struct NameCase {
  const wchar_t* path;
  const wchar_t* name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << Rtl::WideToUtf8(c.path); }

class FileNameNoExt : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameNoExt, DropsTheFolderAndTheLastExtension) {
  // The extension starts at the last dot of the name, so "a.tar.gz" keeps "a.tar" and ".profile"
  // leaves nothing. A dot in the folder, as in "C:\dir.d\name", must not cut the name, and a drive
  // colon ends the folder part too.
  EXPECT_EQ(Orn::ExtractFileNameNoExt(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileNameNoExt,
    ::testing::Values(NameCase{L"C:\\dir\\Launcher.exe", L"Launcher"}, NameCase{L"C:\\dir\\a.tar.gz", L"a.tar"},
                      NameCase{L"C:\\dir\\.profile", L""}, NameCase{L"C:\\dir\\README", L"README"},
                      NameCase{L"C:Launcher.exe", L"Launcher"}, NameCase{L"C:\\dir.d\\name", L"name"},
                      NameCase{L"C:\\dir\\", L""}, NameCase{L"plain.txt", L"plain"},
                      // A slash is no separator here.
                      NameCase{L"C:\\dir\\a/b.txt", L"a/b"}));

}  // namespace
