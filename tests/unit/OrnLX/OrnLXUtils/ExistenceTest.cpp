/*
 * Tests the two checks that raise when a file or folder is missing: what they accept, how they
 * treat links and entries of the wrong kind, and the wording for each message type. A missing file
 * raises the class with a diagnostics report, which is compared with a report made afresh for the
 * same path; a missing folder raises without one. The user wording depends on whether the process
 * runs under Wine, so the outside case runs in a child process whose output is compared here.
 */
#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/text/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestOutsideWine.h"
#include "support/TestRaised.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Orn::EExtraInfoException;
using Orn::EOrnInternalError;
using Orn::TForceMessageType;
using Rtl::String;

// Makes the expected diagnostics with the routine itself, so nothing at the path may change
// between the raise and this call.
String Report(const String& path) {
  String report;
  Orn::FileExistsDiagnostics(path, /*FollowLink=*/true, report);
  return report;
}

class ExistenceChecks : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so files and links made in one test do
  // not reach the next.
  OrnTest::LinkTempFolder FFolder;
};

TEST_F(ExistenceChecks, ExistingFileAndFolderPass) {
  OrnTest::WriteFileBytes(FFolder / L"present.txt", "x");
  for (TForceMessageType type : {TForceMessageType::fmInternal, TForceMessageType::fmUser}) {
    EXPECT_NO_THROW(Orn::ForceFileExists(FFolder / L"present.txt", type));
    EXPECT_NO_THROW(Orn::ForceDirectoryExists(FFolder.Path(), type));
    EXPECT_NO_THROW(Orn::ForceDirectoryExists(FFolder / L"", type));
  }
}

TEST_F(ExistenceChecks, LinksAreFollowed) {
  OrnTest::WriteFileBytes(FFolder / L"target.txt", "x");
  ASSERT_TRUE(::CreateDirectoryW((FFolder / L"targetdir").c_str(), nullptr));
  OrnTest::MakeHostSymlink(FFolder.Path(), L"target.txt", L"filelink");
  OrnTest::MakeHostSymlink(FFolder.Path(), L"targetdir", L"dirlink");
  OrnTest::MakeHostSymlink(FFolder.Path(), L"gone.txt", L"danglinglink");
  EXPECT_NO_THROW(Orn::ForceFileExists(FFolder / L"filelink", TForceMessageType::fmInternal));
  EXPECT_NO_THROW(Orn::ForceDirectoryExists(FFolder / L"dirlink", TForceMessageType::fmInternal));
  // A link to a missing file counts as missing.
  const OrnTest::Raised<EExtraInfoException> raised(
      [&] { Orn::ForceFileExists(FFolder / L"danglinglink", TForceMessageType::fmInternal); });
  // The message names the link that was asked for, not the target it fails to reach.
  EXPECT_EQ(raised.Message(), L"Internal Error: File does not exist: " + (FFolder / L"danglinglink"));
  EXPECT_EQ(raised.ExtraInfo(), Report(FFolder / L"danglinglink"));
}

TEST_F(ExistenceChecks, MissingFileInternalWordingCarriesTheExistenceReport) {
  // The path is named exactly as passed, forward slash and all.
  const String path = FFolder / L"sub/missing.txt";
  const OrnTest::Raised<EExtraInfoException> raised(
      [&] { Orn::ForceFileExists(path, TForceMessageType::fmInternal); });
  EXPECT_EQ(raised.Message(), L"Internal Error: File does not exist: " + path);
  EXPECT_EQ(raised.ExtraInfo(), Report(path));
  // The comparison above would also hold for two empty reports; this shows that there is something
  // in them.
  EXPECT_NE(raised.ExtraInfo().find(L"\r\n"), String::npos) << "a report of several lines";
}

TEST_F(ExistenceChecks, FolderIsNotAFileAndFileIsNotAFolder) {
  OrnTest::WriteFileBytes(FFolder / L"file.txt", "x");
  // An existing entry of the wrong kind is treated as missing, and the file check raises its class
  // with diagnostics here too.
  EXPECT_THROW(Orn::ForceFileExists(FFolder.Path(), TForceMessageType::fmInternal), EExtraInfoException);
  EXPECT_THROW(Orn::ForceDirectoryExists(FFolder / L"file.txt", TForceMessageType::fmInternal), EOrnInternalError);
}

TEST_F(ExistenceChecks, MissingFolderInternalWordingHasNoDiagnosticsNorSeparator) {
  const String path = FFolder / L"missing";
  // Not the class with diagnostics, and none attached.
  const OrnTest::Raised<EOrnInternalError> raised(
      [&] { Orn::ForceDirectoryExists(path, TForceMessageType::fmInternal); });
  // The class is compared by name because catching by type would also accept a derived class. The
  // path has no separator added, unlike in the user wording.
  EXPECT_EQ(raised.ClassAndMessage(), L"EOrnInternalError: Internal Error: Directory does not exist: " + path);
  EXPECT_EQ(raised.ExtraInfo(), L"");
}

TEST_F(ExistenceChecks, UnknownMessageTypeIsReportedAsUnexpected) {
  // One past fmUser (1). With the entry missing, the choice of wording finds no match and the
  // enumeration error is raised in place of the usual message.
  const auto unknown = static_cast<TForceMessageType>(2);
  for (auto check : {&Orn::ForceFileExists, &Orn::ForceDirectoryExists}) {
    const OrnTest::Raised<EOrnInternalError> raised([&] { check(FFolder / L"missing", unknown); });
    EXPECT_EQ(raised.Message(), L"Internal Error: Unexpected TForceMessageType: 2 (above maximum of 1)");
  }
  // An existing entry passes whatever the wording.
  EXPECT_NO_THROW(Orn::ForceDirectoryExists(FFolder.Path(), unknown));
}

// Under Wine the user wording shows the host's path: Z:\tmp\... is /tmp/...
TEST(ExistenceChecksUnderWine, UserWordingShowsTheNativePath) {
  OrnTest::HostTempFolder folder;
  const String file = folder.DosPath() + L"missing.txt";
  const OrnTest::Raised<EExtraInfoException> raised([&] { Orn::ForceFileExists(file, TForceMessageType::fmUser); });
  EXPECT_EQ(raised.Message(), L"File \"" + folder.NativePath() + L"missing.txt\" doesn't exist.");
  // Only the message is converted to the host's form; the report is still the one for the DOS path
  // as passed.
  EXPECT_EQ(raised.ExtraInfo(), Report(file));
  for (const String& missing : {folder.DosPath() + L"missing", folder.DosPath() + L"missing\\"}) {
    const OrnTest::Raised<Rtl::Exception> raised(
        [&] { Orn::ForceDirectoryExists(missing, TForceMessageType::fmUser); });
    // For folders the user wording raises the plain base class, while the internal wording raises
    // EOrnInternalError.
    EXPECT_STREQ(raised.ClassName(), L"Exception");
    EXPECT_EQ(raised.Message(), L"Directory \"" + folder.NativePath() + L"missing/\" doesn't exist.");
  }
}

// The user wording outside Wine, shown by a child whose override says "not Wine".
ORN_TEST_CHILD(UserWordingOutsideWine) {
  // The first argument is the kind, "file" or anything else for a folder, and the second is the
  // path.
  const String& path = args.at(1);
  try {
    if (args.at(0) == L"file")
      Orn::ForceFileExists(path, TForceMessageType::fmUser);
    else
      Orn::ForceDirectoryExists(path, TForceMessageType::fmUser);
  } catch (const Rtl::Exception& e) {
    String text = String(e.ClassName()) + L": " + e.Message();
    // The report is compared in the process that raised it, and only the verdict travels to the
    // parent. A folder error is not of this class, so its text ends without a marker.
    if (const auto* extra = dynamic_cast<const EExtraInfoException*>(&e))
      text += extra->ExtraInfo() == Report(path) ? L"|report" : L"|other extra info";
    OrnTest::WriteChildOutput(text);
    return 0;
  }
  // Reached when the check raised nothing, so the exit code tells the parent that a missing path
  // was let through.
  return 1;
}

String UserWordingOutsideWine(const String& kind, const String& path) {
  return OrnTest::RunChildOutsideWine(L"UserWordingOutsideWine", {kind, path});
}

TEST_F(ExistenceChecks, UserWordingOutsideWineShowsThePathAsPassed) {
  const String file = FFolder / L"missing.txt";
  EXPECT_EQ(UserWordingOutsideWine(L"file", file),
            L"EExtraInfoException: File \"" + file + L"\" doesn't exist.|report");
}

TEST_F(ExistenceChecks, UserWordingOutsideWineAddsOneTrailingBackslashToFolders) {
  EXPECT_EQ(UserWordingOutsideWine(L"folder", L"C:\\OrnTestsMissing\\Data"),
            L"Exception: Directory \"C:\\OrnTestsMissing\\Data\\\" doesn't exist.");
  EXPECT_EQ(UserWordingOutsideWine(L"folder", L"C:\\OrnTestsMissing\\Data\\"),
            L"Exception: Directory \"C:\\OrnTestsMissing\\Data\\\" doesn't exist.");
}

}  // namespace
