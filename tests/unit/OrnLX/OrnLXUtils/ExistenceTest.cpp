#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Existence.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/TextConvert.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Orn::EExtraInfoException;
using Orn::EOrnInternalError;
using Orn::TForceMessageType;
using Rtl::String;

String Report(const String& path) {
  String report;
  Orn::FileExistsDiagnostics(path, /*FollowLink=*/true, report);
  return report;
}

class ExistenceChecks : public ::testing::Test {
 protected:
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
  try {
    Orn::ForceFileExists(FFolder / L"danglinglink", TForceMessageType::fmInternal);
    FAIL() << "a link to a missing file counts as missing";
  } catch (const EExtraInfoException& e) {
    EXPECT_EQ(e.Message(), L"Internal Error: File does not exist: " + (FFolder / L"danglinglink"));
    EXPECT_EQ(e.ExtraInfo(), Report(FFolder / L"danglinglink"));
  }
}

TEST_F(ExistenceChecks, MissingFileInternalWordingCarriesTheExistenceReport) {
  // The path is named exactly as passed, forward slash and all.
  const String path = FFolder / L"sub/missing.txt";
  try {
    Orn::ForceFileExists(path, TForceMessageType::fmInternal);
    FAIL() << "no exception";
  } catch (const EExtraInfoException& e) {
    EXPECT_EQ(e.Message(), L"Internal Error: File does not exist: " + path);
    EXPECT_EQ(e.ExtraInfo(), Report(path));
    EXPECT_NE(e.ExtraInfo().find(L"\r\n"), String::npos) << "a report of several lines";
  }
}

TEST_F(ExistenceChecks, FolderIsNotAFileAndFileIsNotAFolder) {
  OrnTest::WriteFileBytes(FFolder / L"file.txt", "x");
  EXPECT_THROW(Orn::ForceFileExists(FFolder.Path(), TForceMessageType::fmInternal), EExtraInfoException);
  EXPECT_THROW(Orn::ForceDirectoryExists(FFolder / L"file.txt", TForceMessageType::fmInternal), EOrnInternalError);
}

TEST_F(ExistenceChecks, MissingFolderInternalWordingHasNoDiagnosticsNorSeparator) {
  const String path = FFolder / L"missing";
  try {
    Orn::ForceDirectoryExists(path, TForceMessageType::fmInternal);
    FAIL() << "no exception";
  } catch (const EExtraInfoException&) {
    FAIL() << "a missing folder carries no diagnostics";
  } catch (const EOrnInternalError& e) {
    EXPECT_EQ(e.Message(), L"Internal Error: Directory does not exist: " + path);
  }
}

TEST_F(ExistenceChecks, UnknownMessageTypeIsReportedAsUnexpected) {
  const auto unknown = static_cast<TForceMessageType>(2);
  for (auto check : {&Orn::ForceFileExists, &Orn::ForceDirectoryExists}) {
    try {
      check(FFolder / L"missing", unknown);
      FAIL() << "no exception";
    } catch (const EOrnInternalError& e) {
      EXPECT_EQ(e.Message(), L"Internal Error: Unexpected TForceMessageType: 2 (above maximum of 1)");
    }
  }
  // An existing entry passes whatever the wording.
  EXPECT_NO_THROW(Orn::ForceDirectoryExists(FFolder.Path(), unknown));
}

// Under Wine the user wording shows the host's path: Z:\tmp\... is /tmp/...
TEST(ExistenceChecksUnderWine, UserWordingShowsTheNativePath) {
  OrnTest::HostTempFolder folder;
  const String file = folder.DosPath() + L"missing.txt";
  try {
    Orn::ForceFileExists(file, TForceMessageType::fmUser);
    FAIL() << "no exception";
  } catch (const EExtraInfoException& e) {
    EXPECT_EQ(e.Message(), L"File \"" + folder.NativePath() + L"missing.txt\" doesn't exist.");
    EXPECT_EQ(e.ExtraInfo(), Report(file));
  }
  for (const String& missing : {folder.DosPath() + L"missing", folder.DosPath() + L"missing\\"}) {
    try {
      Orn::ForceDirectoryExists(missing, TForceMessageType::fmUser);
      FAIL() << "no exception";
    } catch (const Rtl::Exception& e) {
      EXPECT_STREQ(e.ClassName(), L"Exception");
      EXPECT_EQ(e.Message(), L"Directory \"" + folder.NativePath() + L"missing/\" doesn't exist.");
    }
  }
}

// The user wording outside Wine, shown by a child whose override says "not Wine".
ORN_TEST_CHILD(UserWordingOutsideWine) {
  const String& path = args.at(1);
  try {
    if (args.at(0) == L"file") Orn::ForceFileExists(path, TForceMessageType::fmUser);
    else Orn::ForceDirectoryExists(path, TForceMessageType::fmUser);
  } catch (const Rtl::Exception& e) {
    String text = String(e.ClassName()) + L": " + e.Message();
    if (const auto* extra = dynamic_cast<const EExtraInfoException*>(&e))
      text += extra->ExtraInfo() == Report(path) ? L"|report" : L"|other extra info";
    OrnTest::WriteChildOutput(text);
    return 0;
  }
  return 1;
}

String UserWordingOutsideWine(const String& kind, const String& path) {
  OrnTest::RedirectedRegistry registry;
  registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", L"False");
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"UserWordingOutsideWine", {kind, path}));
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  return Rtl::Utf8ToWide(result.output);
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
