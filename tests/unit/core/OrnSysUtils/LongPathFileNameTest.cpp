// LongFileName: when a path gets the extended-length prefix, and how links
// are resolved to their final path.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/OrnSysUtils/LongPath.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Orn::String;

// A path of exactly `length` characters: head, then 'a's, then tail.
String PathOfLength(const String& head, std::size_t length, const String& tail = L"\\end.txt") {
  return head + String(length - head.size() - tail.size(), L'a') + tail;
}

struct PrefixCase {
  const char* name;
  String path;
  String expected;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class LongFileNamePrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(LongFileNamePrefix, AddsThePrefixOnlyBeyond248Characters) {
  const PrefixCase& c = GetParam();
  EXPECT_EQ(Orn::LongFileName(c.path, /*ResolveLink=*/false), c.expected);
}

const String kDrive248 = PathOfLength(L"C:\\", 248);
const String kDrive249 = PathOfLength(L"C:\\", 249);
const String kNetwork300 = PathOfLength(L"\\\\server\\share\\", 300);
const String kExtended300 = PathOfLength(L"\\\\?\\C:\\", 300);
const String kExtendedNetwork300 = PathOfLength(L"\\\\?\\UNC\\server\\share\\", 300);
const String kRelative300 = PathOfLength(L"folder\\", 300);
const String kSlashes300 = PathOfLength(L"//server/share/", 300, L"/end.txt");
const String kRooted300 = PathOfLength(L"\\folder\\", 300);
const String kNetwork248 = PathOfLength(L"\\\\server\\share\\", 248);

INSTANTIATE_TEST_SUITE_P(
    Cases, LongFileNamePrefix,
    ::testing::Values(PrefixCase{"Empty", L"", L""},
                      PrefixCase{"ShortDrivePath", L"C:\\folder\\file.txt", L"C:\\folder\\file.txt"},
                      PrefixCase{"DrivePathOf248", kDrive248, kDrive248},
                      PrefixCase{"DrivePathOf249", kDrive249, L"\\\\?\\" + kDrive249},
                      PrefixCase{"NetworkPathOf248", kNetwork248, kNetwork248},
                      PrefixCase{"NetworkPathOf300", kNetwork300, L"\\\\?\\UNC\\" + kNetwork300.substr(2)},
                      PrefixCase{"ExtendedOf300", kExtended300, kExtended300},
                      PrefixCase{"ExtendedNetworkOf300", kExtendedNetwork300, kExtendedNetwork300},
                      PrefixCase{"RelativeOf300", kRelative300, kRelative300},
                      PrefixCase{"ForwardSlashesOf300", kSlashes300, kSlashes300},
                      PrefixCase{"RootedWithoutDriveOf300", kRooted300, kRooted300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongFileNamePrefixLength, CountsUtf16Units) {
  // 'U+1F600' takes two UTF-16 units: 247 units plus one pair make 249.
  const String path = PathOfLength(L"C:\\", 247) + L"\U0001F600";
  ASSERT_EQ(path.size(), 249u);
  EXPECT_EQ(Orn::LongFileName(path, false), L"\\\\?\\" + path);
}

// A long drive path may be written with slashes, "." and ".." as any path
// may; the extended-length form takes names literally, so the long form is
// the normal full path. The file and folder exist; every spelling finds them.
struct SpellingCase {
  const char* name;
  String (*spell)(const String& folder, const String& file);
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

String WithSlashes(const String& path) {
  String result = path;
  std::replace(result.begin(), result.end(), L'\\', L'/');
  return result;
}

class LongFileNameSpellings : public ::testing::TestWithParam<SpellingCase> {
 protected:
  void SetUp() override {
    FLongFolder = OrnTest::MakeLongFolder(FFolder.Path());
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + FLongFolder + L"sub").c_str(), nullptr));
    OrnTest::WriteFileBytes(FLongFolder + L"file.txt", "data");
  }

  OrnTest::TempFolder FFolder;
  String FLongFolder;  // with a trailing backslash
};

TEST_P(LongFileNameSpellings, ReachTheEntryThroughTheNormalFullPath) {
  const SpellingCase& c = GetParam();
  const String file = c.spell(FLongFolder, L"file.txt");
  const String folder = c.spell(FLongFolder, L"sub");
  ASSERT_GT(file.size(), Orn::cLongFileNameThreshold);
  EXPECT_EQ(Orn::LongFileName(file, /*ResolveLink=*/false), L"\\\\?\\" + FLongFolder + L"file.txt");
  EXPECT_TRUE(Orn::FileExistsLong(file, /*FollowLink=*/true));
  EXPECT_TRUE(Orn::DirectoryExistsLong(folder, /*FollowLink=*/true));
  EXPECT_TRUE(Orn::FileOpenLong(file, 0x20));
  EXPECT_EQ(Orn::ExpandFileNameLong(file), L"\\\\?\\" + FLongFolder + L"file.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, LongFileNameSpellings,
    ::testing::Values(
        SpellingCase{"Slashes", [](const String& folder, const String& name) { return WithSlashes(folder + name); }},
        SpellingCase{"DotDot",
                     [](const String& folder, const String& name) { return folder + L"sub\\..\\" + name; }},
        SpellingCase{"DotDotOfAMissingFolder",
                     [](const String& folder, const String& name) { return folder + L"missing\\..\\" + name; }},
        SpellingCase{"Dots", [](const String& folder, const String& name) { return folder + L".\\.\\" + name; }},
        SpellingCase{"DoubledBackslashes",
                     [](const String& folder, const String& name) { return folder + L"\\" + name; }},
        SpellingCase{
            "SlashesAndDotDot",
            [](const String& folder, const String& name) { return WithSlashes(folder + L"sub\\.\\..\\" + name); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Links are made on the host side. Wine 8 marks a host link to a folder as a
// reparse point (attributes 0x410), but a host link to a file shows the
// target's attributes without the reparse bit; Windows marks both.
class LongFileNameResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    OrnTest::WriteFileBytes(Folder / L"target.txt", "data");
    ASSERT_TRUE(::CreateDirectoryW((Folder / L"targetdir").c_str(), nullptr));
    OrnTest::MakeHostSymlink(Folder.Path(), L"targetdir", L"dirlink");
    OrnTest::MakeHostSymlink(Folder.Path(), L"target.txt", L"filelink");
  }

  OrnTest::LinkTempFolder Folder;
};

TEST_F(LongFileNameResolve, ReplacesAFolderLinkByItsFinalPath) {
  EXPECT_EQ(Orn::LongFileName(Folder / L"dirlink", /*ResolveLink=*/true), L"\\\\?\\" + Folder / L"targetdir");
}

TEST_F(LongFileNameResolve, LeavesTheLinkWithoutResolveLink) {
  EXPECT_EQ(Orn::LongFileName(Folder / L"dirlink", /*ResolveLink=*/false), Folder / L"dirlink");
}

TEST_F(LongFileNameResolve, LeavesEntriesThatAreNoReparsePoint) {
  EXPECT_EQ(Orn::LongFileName(Folder / L"target.txt", true), Folder / L"target.txt");
  EXPECT_EQ(Orn::LongFileName(Folder / L"targetdir", true), Folder / L"targetdir");
  // Windows would give the target's final path here; under Wine the file link
  // is no reparse point, so it stays.
  EXPECT_EQ(Orn::LongFileName(Folder / L"filelink", true), Folder / L"filelink");
}

TEST_F(LongFileNameResolve, LeavesAMissingPathWithoutASign) {
  EXPECT_EQ(Orn::LongFileName(Folder / L"missing", true), Folder / L"missing");
}

TEST_F(LongFileNameResolve, ResolvesALinkBeyondTheLengthLimit) {
  // A link at the end of a path longer than 260 characters, pointing back up.
  String relative;
  String folder = Folder.Path();
  for (int i = 0; folder.size() < 300; ++i) {
    const String part = String(60, static_cast<wchar_t>(L'a' + i));
    relative += part + L"/";
    folder += part + L"\\";
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
  }
  String up;
  for (wchar_t c : relative)
    if (c == L'/') up += L"../";
  OrnTest::MakeHostSymlink(Folder.Path(), up + L"targetdir", relative + L"uplink");

  const String link = folder + L"uplink";
  ASSERT_GT(link.size(), 260u);
  EXPECT_EQ(Orn::LongFileName(link, false), L"\\\\?\\" + link);
  EXPECT_EQ(Orn::LongFileName(link, true), L"\\\\?\\" + Folder / L"targetdir");
}

}  // namespace
