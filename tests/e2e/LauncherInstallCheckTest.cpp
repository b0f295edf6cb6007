// The launcher as a user meets it when the install path names a folder that
// is not there, or a folder without the product: the path or file message in
// the unhandled-error box, exit code 1, and no process started.
#include <gtest/gtest.h>

#include "driver/MessageBoxDriver.h"
#include "e2e/LauncherFixture.h"
#include "e2e/StartedProcesses.h"
#include "runtime/text/TextConvert.h"
#include "support/TestFolders.h"

namespace OrnTest {
namespace {

// Builds the install path (and what lies there) below a fresh folder, and
// answers it with the message the launcher must show.
struct InstallCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture anything. The folder passed in
  // ends with a backslash, which is why names are appended to it directly.
  Rtl::String (*prepare)(const Rtl::String& folder, Rtl::String& expectedMessage);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

// Quotes the path just as it stands in the registry, with a trailing backslash if it has one.
Rtl::String PathMessage(const Rtl::String& installPath) { return L"Path (" + installPath + L") cannot be found."; }
Rtl::String FileMessage(const Rtl::String& productPath) { return L"File (" + productPath + L") cannot be found."; }

// The extended-length prefix lifts the MAX_PATH limit but also turns off path normalization, so
// the path must be absolute and use backslashes only. FAIL() can only be used in a function
// returning void; it marks the test as failed and returns to the caller, which goes on.
void MakeFolder(const Rtl::String& path) {
  if (!::CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) FAIL() << "folder not made";
}

// A folder below folder whose path passes 260 characters, without a trailing
// backslash.
Rtl::String LongInstallFolder(const Rtl::String& folder) {
  const Rtl::String path = MakeLongFolder(folder);
  return path.substr(0, path.size() - 1);
}

// LauncherFixture is a plain test fixture; WithParamInterface adds GetParam to it.
class LauncherInstallCheck : public LauncherFixture, public ::testing::WithParamInterface<InstallCase> {
 protected:
  // Fresh for each test, as GoogleTest builds a new fixture object every time. It is destroyed
  // after TearDown has run.
  TempFolder Folder;
};

TEST_P(LauncherInstallCheck, ShowsTheMessageAndStartsNothing) {
  Rtl::String expected;
  // prepare runs first and fills in expected while it builds the path that goes into the registry.
  SetInstallPath(GetParam().prepare(Folder.Path(), expected));
  // Taken right before the launcher starts, so the difference checked at the end covers its run
  // alone.
  const DWORD processesBefore = StartedProcessCount();

  const MessageBoxSeen seen = RunLauncher();

  // The checks below mean something only after an exit and a box: until then the exit code is
  // STILL_ACTIVE and the caption and text are empty.
  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Application Error");
  EXPECT_EQ(seen.text, L"Exception: " + expected);
  EXPECT_EQ(seen.exitCode, 1u);
  // The one process is the launcher itself; a started product would make it two.
  EXPECT_EQ(StartedProcessCount() - processesBefore, 1u) << "a process other than the launcher was started";
}

INSTANTIATE_TEST_SUITE_P(Installs, LauncherInstallCheck,
                         ::testing::Values(InstallCase{"FolderMissing",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         // Neither of the two levels is created, so the
                                                         // parent is missing as well.
                                                         const Rtl::String path = folder + L"Ornivox\\Vantrel";
                                                         message = PathMessage(path);
                                                         return path;
                                                       }},
                                           InstallCase{"FolderMissingWithTrailingBackslash",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         const Rtl::String path = folder + L"Ornivox\\Vantrel\\";
                                                         // The message must keep the backslash, unlike the
                                                         // file message further down, where the product's
                                                         // name follows it.
                                                         message = PathMessage(path);
                                                         return path;
                                                       }},
                                           InstallCase{"FolderIsAFile",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         // Something does exist at this path, but as a file,
                                                         // so a check for mere existence would let it through
                                                         // and the path message would not appear.
                                                         WriteFileBytes(folder + L"Vantrel", "not a folder");
                                                         message = PathMessage(folder + L"Vantrel");
                                                         return folder + L"Vantrel";
                                                       }},
                                           InstallCase{"ProductMissing",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         const Rtl::String path = folder + L"Program Files";
                                                         // Making the folder gets the launcher past the
                                                         // folder check, so the message has to be about the
                                                         // file.
                                                         MakeFolder(path);
                                                         message = FileMessage(path + L"\\Vantrel.exe");
                                                         return path;
                                                       }},
                                           InstallCase{"ProductMissingWithTrailingBackslash",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         const Rtl::String path = folder + L"Program Files";
                                                         MakeFolder(path);
                                                         // The same message as without the trailing
                                                         // backslash: the launcher must not double the
                                                         // separator when it adds the product's name.
                                                         message = FileMessage(path + L"\\Vantrel.exe");
                                                         return path + L"\\";
                                                       }},
                                           InstallCase{"ProductIsAFolder",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         // The name exists but belongs to a folder, which
                                                         // must count as a missing file. The install path
                                                         // returned here is the temporary folder itself,
                                                         // trailing backslash included.
                                                         MakeFolder(folder + L"Vantrel.exe");
                                                         message = FileMessage(folder + L"Vantrel.exe");
                                                         return folder;
                                                       }},
                                           InstallCase{"ProductMissingBeyond260Characters",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         // This folder exists, so a folder check that fails
                                                         // on long paths would show up as the path message
                                                         // instead of the file message.
                                                         const Rtl::String path = LongInstallFolder(folder);
                                                         message = FileMessage(path + L"\\Vantrel.exe");
                                                         return path;
                                                       }},
                                           InstallCase{"FolderMissingBeyond260Characters",
                                                       [](const Rtl::String& folder, Rtl::String& message) {
                                                         const Rtl::String path =
                                                             LongInstallFolder(folder) + L"\\missing";
                                                         // Only the last level is missing; the long parent
                                                         // has been made.
                                                         message = PathMessage(path);
                                                         return path;
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a file in place of the product, with or without a trailing
// backslash, both checks pass and the launcher goes on to start it, which
// fails: the start's error, not a check's message, ends it.
class LauncherInstallPresent : public LauncherFixture, public ::testing::WithParamInterface<const wchar_t*> {
 protected:
  TempFolder Folder;
};

TEST_P(LauncherInstallPresent, PassesBothChecks) {
  const Rtl::String folder = Folder.Path() + L"Vantrel";
  MakeFolder(folder);
  // These bytes are no executable image, so starting the file fails with Windows error 193, the
  // code in the text expected below.
  WriteFileBytes(folder + L"\\Vantrel.exe", "not a program");
  // The parameter is the ending of the install path: nothing, or one backslash.
  SetInstallPath(folder + GetParam());

  const MessageBoxSeen seen = RunLauncher();

  ASSERT_TRUE(seen.exited);
  ASSERT_TRUE(seen.shown) << "the launcher ended without its box";
  EXPECT_EQ(seen.caption, L"Application Error");
  // This text starts with "EOSError", while the messages of the two checks start with "Exception:
  // ", so it also shows that neither check stopped the launcher.
  EXPECT_EQ(seen.text, kNotAProgramText);
  EXPECT_EQ(seen.exitCode, 1u);
}

INSTANTIATE_TEST_SUITE_P(Installs, LauncherInstallPresent, ::testing::Values(L"", L"\\"), [](const auto& info) {
  // An empty string and a backslash cannot serve as test names, so the name comes from the
  // position; it has to follow the order of the values above.
  return info.index == 0 ? "NoTrailingBackslash" : "TrailingBackslash";
});

}  // namespace
}  // namespace OrnTest
