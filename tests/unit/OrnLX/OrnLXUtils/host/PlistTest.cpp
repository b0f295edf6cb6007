// The property-list reader: a key line followed by a string line.
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "OrnLX/OrnLXUtils/host/Plist.h"
#include "core/OrnSysUtils/LongPath.h"
#include "support/TestFolders.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

// Checks how a value is read from a property list by its key, through real files rather than
// strings in memory. The parameterised cases each write their bytes to a temporary folder, read
// one key back and compare the result. Two further tests cover a path of at least MAX_PATH
// characters and a file that does not exist, where an exception with a diagnostic report is
// expected instead of a value.
struct PlistCase {
  const char* name;
  std::string content;  // the file's bytes
  const wchar_t* key;
  // Empty both for an empty string element and for a key that yields no string, so a result of L""
  // does not tell the two apart.
  const wchar_t* value;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const PlistCase& c, std::ostream* os) { *os << c.name; }

// A property list of the usual shape around the given entries.
std::string Plist(const std::string& entries) {
  // The closing tags follow the entries directly, so entries must end with their own line break to
  // keep the last one on its own line.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
         "</dict>\n</plist>\n";
}

class PlistStrings : public ::testing::TestWithParam<PlistCase> {};

TEST_P(PlistStrings, ReadsTheStringOnTheLineAfterTheKey) {
  OrnTest::TempFolder folder;
  OrnTest::WriteFileBytes(folder / L"Info.plist", GetParam().content);
  EXPECT_EQ(Orn::ReadPlistString(folder / L"Info.plist", GetParam().key), GetParam().value);
}

// Blanks are trimmed around a line but kept inside the element: "<string> 2.9 </string>" gives "
// 2.9 ". The names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlistStrings,
    ::testing::Values(
        PlistCase{"Plain", Plist("<key>CFBundleShortVersionString</key>\n<string>2.9.1</string>\n"),
                  L"CFBundleShortVersionString", L"2.9.1"},
        PlistCase{"BlanksAroundBothLinesAreTrimmed",
                  Plist("\t <key>CFBundleShortVersionString</key>  \n  \t<string> 2.9 </string>\t\n"),
                  L"CFBundleShortVersionString", L" 2.9 "},
        PlistCase{"CrLfLineBreaks", Plist("<key>A</key>\r\n<string>x</string>\r\n"), L"A", L"x"},
        PlistCase{"Utf8Value", Plist("<key>Name</key>\n<string>Caf\xC3\xA9 \xE2\x82\xAC</string>\n"), L"Name",
                  L"Caf\u00E9 \u20AC"},
        PlistCase{"KeyAndStringOnOneLine", Plist("<key>A</key><string>x</string>\n"), L"A", L""},
        PlistCase{"KeyFollowedByTrue", Plist("<key>A</key>\n<true/>\n<string>x</string>\n"), L"A", L""},
        PlistCase{"EmptyString", Plist("<key>A</key>\n<string></string>\n"), L"A", L""},
        PlistCase{"KeyOnTheLastLine", "<key>A</key>", L"A", L""},
        PlistCase{"KeyNameComparedExactly", Plist("<key>a</key>\n<string>x</string>\n"), L"A", L""},
        PlistCase{"KeyLineWithMoreIsNoKeyLine", Plist("<key>A</key> <!-- -->\n<string>x</string>\n"), L"A", L""},
        PlistCase{"LastPairWins", Plist("<key>A</key>\n<string>1</string>\n<key>A</key>\n<string>2</string>\n"),
                  L"A", L"2"},
        PlistCase{"LaterKeyWithoutStringKeepsTheEarlierValue",
                  Plist("<key>A</key>\n<string>1</string>\n<key>A</key>\n<integer>2</integer>\n"), L"A", L"1"},
        PlistCase{"ValueEndsAtTheFirstClosingTag", Plist("<key>A</key>\n<string>x</string>y</string>\n"), L"A",
                  L"x"},
        PlistCase{"OtherKeysValueIsNotTaken", Plist("<key>B</key>\n<string>x</string>\n"), L"A", L""},
        PlistCase{"EmptyFile", "", L"A", L""}),
    [](const auto& info) { return std::string(info.param.name); });

// The property list of a wrapper deep in the host's folders.
TEST(PlistLongPath, IsReadBeyondMaxPath) {
  OrnTest::TempFolder folder;
  const String path = OrnTest::MakeLongFolder(folder.Path()) + L"Info.plist";
  // Stops the test if the folder came out too short, since a short path would pass without proving
  // anything about long ones.
  ASSERT_GE(path.size(), static_cast<std::size_t>(MAX_PATH));
  OrnTest::WriteFileBytes(path, Plist("<key>A</key>\n<string>deep</string>\n"));
  EXPECT_EQ(Orn::ReadPlistString(path, L"A"), L"deep");
}

TEST(PlistMissing, RaisesTheInternalErrorWithTheExistenceReport) {
  OrnTest::TempFolder folder;
  const String path = folder / L"Missing.plist";
  // Nothing raised.
  const OrnTest::Raised<Orn::EExtraInfoException> raised([&] { Orn::ReadPlistString(path, L"A"); });
  EXPECT_EQ(raised.Message(), L"Internal Error: File does not exist: " + path);
  String report;
  // The expected report is built from the same path while the file is still missing, so both
  // reports describe the same state.
  Orn::FileExistsDiagnostics(path, /*FollowLink=*/true, report);
  EXPECT_EQ(raised.ExtraInfo(), report);
}

}  // namespace
