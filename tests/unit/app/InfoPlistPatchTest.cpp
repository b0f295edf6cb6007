/*
 * Patches the placeholder entry of a property list with the product's path and checks the result
 * byte for byte, the last-write time and what else lies in the folder. A table of cases covers
 * when a patch is written and how the text changes: line ends become LF, a byte order mark goes,
 * and the path becomes escaped XML text. The link tests run the same patch through host links and
 * expect the file at their end to change while the links stay. Failures are produced by a stream
 * that gives out in the middle of a save, by a read-only file and by a missing one; the first two
 * must leave the old content in place.
 */
#include <gtest/gtest.h>

#include "InfoPlistPatch.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaised.h"

namespace {

using Rtl::String;

const std::string kPlaceholder = "<string>/ProgramData/__/Vantrel.exe</string>";

// A wrapper's property list around the given entry lines, with the line end given.
std::string Plist(const std::string& entries, const std::string& lineEnd) {
  // The blanks after the name, the empty line and the multi-byte UTF-8 characters must come
  // through a patch unchanged. The entries count as one line here, so a caller with several joins
  // them itself, and the last line gets a line end too.
  const std::string lines[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                               "<plist version=\"1.0\">",
                               "<dict>",
                               "\t<key>CFBundleName</key>",
                               "\t<string>Vantrel Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC</string>  ",
                               "",
                               "\t<key>Program Name and Path</key>",
                               entries,
                               "</dict>",
                               "</plist>"};
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

// Last-write time and size of a file.
std::vector<String> FolderEntries(const String& folder) {
  // Names only, without the two dot entries; the list is empty when the search cannot start. The
  // tests use it to see that a save left no temporary file behind.
  std::vector<String> names;
  WIN32_FIND_DATAW found;
  Rtl::UniqueFindHandle find(::FindFirstFileW((folder + L"*").c_str(), &found));
  if (!find) return names;
  do {
    const String name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find.get(), &found));
  return names;
}

struct PatchCase {
  const char* name;
  std::string before;
  String productPath;
  bool written;
  std::string after;  // when written
};

// GoogleTest finds this by its name and parameter types and prints the case's name instead of the
// bytes of its texts.
void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.name; }

class InfoPlistPatch : public ::testing::TestWithParam<PatchCase> {};

// A patch needs the placeholder in the text and a product on drive C, in either letter case. When
// one of them is lacking the call answers false and the file keeps even its mark and its CRLF line
// ends.
TEST_P(InfoPlistPatch, WritesOnlyWhenBothTestsPass) {
  const PatchCase& c = GetParam();
  OrnTest::TempFolder folder;
  const String plist = folder / L"Info.plist";
  OrnTest::WriteFileBytes(plist, c.before);
  // An old time makes a write visible: a file made just now could get the same time again from a
  // quick rewrite.
  OrnTest::MakeFileOld(plist);
  const std::uint64_t before = OrnTest::LastWriteTime(plist);

  EXPECT_EQ(Launcher::PatchInfoPlist(c.productPath, plist), c.written);

  if (c.written) {
    EXPECT_EQ(OrnTest::ReadFileBytes(plist), c.after);
    EXPECT_NE(OrnTest::LastWriteTime(plist), before);
  } else {
    EXPECT_EQ(OrnTest::ReadFileBytes(plist), c.before);
    EXPECT_EQ(OrnTest::LastWriteTime(plist), before) << "not written";
  }
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<String>{L"Info.plist"}) << "no temporary file left";
}

// The percent sign has to arrive in the entry as it is. The entry drops the drive letter with its
// colon and turns backslashes into slashes, so C:\V\Vantrel.exe becomes /V/Vantrel.exe.
const String kOnC = L"C:\\Program Files\\Ornivox 100%\\Vantrel\\Vantrel.exe";
const std::string kEntryOnC = "<string>/Program Files/Ornivox 100%/Vantrel/Vantrel.exe</string>";

// The UTF-16 case passes the length 6 because its zero bytes would otherwise end the text early:
// two bytes of mark, two for x and two for a lone CR. The placeholder follows as wide characters,
// two bytes each on Windows, hence size times 2. The patched file is UTF-8 without a mark, and the
// lone CR counts as a line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoPlistPatch,
    ::testing::Values(
        PatchCase{"PlaceholderAbsent", Plist("\t" + kEntryOnC, "\n"), kOnC, false, ""},
        PatchCase{"AlreadyPatchedWithCrLfAndMark", "\xEF\xBB\xBF" + Plist("\t" + kEntryOnC, "\r\n"), kOnC, false,
                  ""},
        PatchCase{"ProductOnDriveD", Plist("\t" + kPlaceholder, "\n"), L"D:\\Ornivox\\Vantrel\\Vantrel.exe", false,
                  ""},
        PatchCase{"ProductOnCapitalC", Plist("\t" + kPlaceholder, "\n"), kOnC, true, Plist("\t" + kEntryOnC, "\n")},
        PatchCase{"ProductOnSmallC", Plist(kPlaceholder, "\n"), L"c:\\V\\Vantrel.exe", true,
                  Plist("<string>/V/Vantrel.exe</string>", "\n")},
        PatchCase{"PathWrittenAsXmlText", Plist("\t" + kPlaceholder, "\n"), L"C:\\Games & Tools <1>\\Vantrel.exe",
                  true, Plist("\t<string>/Games &amp; Tools &lt;1&gt;/Vantrel.exe</string>", "\n")},
        PatchCase{"PlaceholderTwiceOnlyFirstReplaced", Plist("\t" + kPlaceholder + "\n\t" + kPlaceholder, "\n"),
                  kOnC, true, Plist("\t" + kEntryOnC + "\n\t" + kPlaceholder, "\n")},
        PatchCase{"CrLfWithMarkBecomesLfWithoutMark", "\xEF\xBB\xBF" + Plist("\t" + kPlaceholder, "\r\n"), kOnC,
                  true, Plist("\t" + kEntryOnC, "\n")},
        PatchCase{"MissingFinalLineEndIsAdded", "<a>\r\n" + kPlaceholder + " tail", kOnC, true,
                  "<a>\n" + kEntryOnC + " tail\n"},
        PatchCase{"LoneCrAndUtf16Mark",
                  std::string("\xFF\xFE"
                              "x\0\r\0",
                              6) +
                      std::string(reinterpret_cast<const char*>(L"<string>/ProgramData/__/Vantrel.exe</string>"),
                                  kPlaceholder.size() * 2),
                  kOnC, true, "x\n" + kEntryOnC + "\n"}));

// Writes through to the file, then fails after a number of bytes, like a
// disk that fills up in the middle of the save.
class TFailingStream : public Rtl::TStream {
 public:
  // The target is only referred to, not owned, so it has to outlive this stream. The byte limit
  // counts over all writes together.
  TFailingStream(Rtl::TStream& target, int failAfter) : FTarget(target), FLeft(failAfter) {}
  int Read(void*, int) override { return 0; }
  int Write(const void* buffer, int count) override {
    // The part that still fits really reaches the target before the error is raised. With 60 bytes
    // allowed, a first write of 40 passes whole; a second of 40 puts 20 through and then fails.
    if (count > FLeft) {
      FTarget.WriteBuffer(buffer, FLeft);
      Rtl::RaiseLastOSError(ERROR_DISK_FULL);
    }
    FLeft -= count;
    return FTarget.Write(buffer, count);
  }
  std::int64_t Seek(std::int64_t offset, Rtl::TSeekOrigin origin) override { return FTarget.Seek(offset, origin); }
  void SetSize(std::int64_t size) override { FTarget.SetSize(size); }

 private:
  Rtl::TStream& FTarget;
  int FLeft;
};

// The wrapper's Info.plist may be a host link into files shared between
// wrappers. The file that the link names is patched, through a temporary file
// beside it; the link stays a link. The wrapper's folder is Contents, the
// shared one shared; links are made in the order given.
struct LinkCase {
  const char* name;
  std::vector<std::pair<String, String>> links;  // link (below the test folder), its target as ln -s takes it
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class InfoPlistPatchThroughLink : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    for (const wchar_t* name : {L"Contents", L"shared"})
      ASSERT_TRUE(::CreateDirectoryW((FFolder / name).c_str(), nullptr));
    OrnTest::WriteFileBytes(Target(), FOriginal);
    // The pair holds the link first, while the helper takes the target first, as ln -s does.
    for (const auto& [link, target] : GetParam().links) OrnTest::MakeHostSymlink(FFolder.Path(), target, link);
  }

  String PlistPath() const { return FFolder / L"Contents\\Info.plist"; }
  String Target() const { return FFolder / L"shared\\real.plist"; }
  // The test looks at the link itself and does not follow it, so a save that put a regular file in
  // its place is noticed.
  bool IsHostLink(const String& relative) const {
    return OrnTest::RunHostCommand(FFolder.Path(), L"test -L '" + relative + L"'") == 0;
  }
  // Both folders are searched, because a temporary file could be left beside the link as well as
  // beside the file it leads to.
  void ExpectLinksAndNoTemporaryFiles() const {
    for (const auto& [link, target] : GetParam().links) EXPECT_TRUE(IsHostLink(link)) << Rtl::WideToUtf8(link);
    for (const wchar_t* name : {L"Contents\\", L"shared\\"})
      for (const String& entry : FolderEntries(FFolder / name))
        EXPECT_EQ(entry.find(L".tmp"), String::npos) << "temporary file left: " << Rtl::WideToUtf8(entry);
  }

  OrnTest::LinkTempFolder FFolder;
  // CRLF line ends make a finished patch differ from the original throughout, not just in the
  // entry.
  const std::string FOriginal = Plist("\t" + kPlaceholder, "\r\n");
};

TEST_P(InfoPlistPatchThroughLink, PatchesTheFileTheLinkNamesAndKeepsTheLink) {
  ASSERT_TRUE(Launcher::PatchInfoPlist(kOnC, PlistPath()));
  EXPECT_EQ(OrnTest::ReadFileBytes(Target()), Plist("\t" + kEntryOnC, "\n"));
  ExpectLinksAndNoTemporaryFiles();
}

TEST_P(InfoPlistPatchThroughLink, FailedSaveLeavesTheFileAndTheLink) {
  EXPECT_THROW(Launcher::PatchInfoPlist(kOnC, PlistPath(),
                                        [](Rtl::TStream& file) -> std::unique_ptr<Rtl::TStream> {
                                          // The patched text starts with a line of 38 characters
                                          // and its LF, then one of 21, so 60 bytes end just
                                          // before the second line end. The save breaks off long
                                          // before the entry is reached.
                                          return std::make_unique<TFailingStream>(file, 60);
                                        }),
               Rtl::EOSError);
  EXPECT_EQ(OrnTest::ReadFileBytes(Target()), FOriginal);
  ExpectLinksAndNoTemporaryFiles();
}

// Targets are relative to the folder of their link: from Contents, Resources/real.plist goes
// through the link Resources to shared/real.plist. The case names become part of the test names,
// so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Links, InfoPlistPatchThroughLink,
                         ::testing::Values(LinkCase{"ToAnotherFolder",
                                                    {{L"Contents/Info.plist", L"../shared/real.plist"}}},
                                           LinkCase{"ThroughALinkedFolder",
                                                    {{L"Contents/Resources", L"../shared"},
                                                     {L"Contents/Info.plist", L"Resources/real.plist"}}},
                                           LinkCase{"Chain",
                                                    {{L"shared/middle.plist", L"real.plist"},
                                                     {L"Contents/Info.plist", L"../shared/middle.plist"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InfoPlistPatchFailures, FailureInTheMiddleOfTheSaveLeavesTheFileAsItWas) {
  OrnTest::TempFolder folder;
  const String plist = folder / L"Info.plist";
  const std::string original = "\xEF\xBB\xBF" + Plist("\t" + kPlaceholder, "\r\n");
  OrnTest::WriteFileBytes(plist, original);
  OrnTest::MakeFileOld(plist);
  const std::uint64_t before = OrnTest::LastWriteTime(plist);
  // The error has to reach the caller with its own code; cleaning up the temporary file must not
  // replace it with another.
  const OrnTest::Raised<Rtl::EOSError> raised([&] {
    Launcher::PatchInfoPlist(kOnC, plist, [](Rtl::TStream& file) -> std::unique_ptr<Rtl::TStream> {
      return std::make_unique<TFailingStream>(file, 60);
    });
  });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(OrnTest::ReadFileBytes(plist), original);
  // An unchanged time shows that the file was never touched, rather than written and then
  // restored.
  EXPECT_EQ(OrnTest::LastWriteTime(plist), before);
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<String>{L"Info.plist"}) << "no temporary file left";
}

TEST(InfoPlistPatchFailures, ReadOnlyFileRaisesCreateErrorAndStaysAsItWas) {
  OrnTest::TempFolder folder;
  const String plist = folder / L"Info.plist";
  const std::string original = Plist("\t" + kPlaceholder, "\n");
  OrnTest::WriteFileBytes(plist, original);
  // Set only after the content is written, since the attribute would refuse that write as well.
  ASSERT_TRUE(::SetFileAttributesW(plist.c_str(), FILE_ATTRIBUTE_READONLY));
  const OrnTest::Raised<Rtl::EFCreateError> raised([&] { Launcher::PatchInfoPlist(kOnC, plist); });
  // Here the message names the property list itself, with its full path, and not a temporary file.
  EXPECT_EQ(raised.Message(), L"Cannot create file \"" + Orn::ExpandFileNameLong(plist) + L"\". " +
                                  Rtl::SysErrorMessage(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OrnTest::ReadFileBytes(plist), original);
  EXPECT_EQ(::GetFileAttributesW(plist.c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<String>{L"Info.plist"}) << "no temporary file left";
}

// A missing property list raises an error instead of giving the false that means nothing had to be
// patched.
TEST(InfoPlistPatchFailures, MissingFileRaisesOpenError) {
  OrnTest::TempFolder folder;
  EXPECT_THROW(Launcher::PatchInfoPlist(kOnC, folder / L"Info.plist"), Rtl::EFOpenError);
}

}  // namespace
