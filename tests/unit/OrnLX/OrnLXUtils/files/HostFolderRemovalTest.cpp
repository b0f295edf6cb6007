// Removing folder trees on the host, and the guards that keep every delete
// off what the program does not own, whatever the spelling of the target:
// each dangerous target holds a canary that must survive. The targets lie in
// a host folder of the test's own, which the child takes for its home, data
// folder and prefix.
#include <gtest/gtest.h>

#include <vector>

#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

namespace {

using Rtl::String;

String Upper(String text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(::towupper(c));
  return text;
}

String Slashed(String text) {
  for (wchar_t& c : text)
    if (c == L'\\') c = L'/';
  return text;
}

const String kRefusal = L"EOrnInternalError: Internal Error: Refusing to remove \"";

// The host folder R: R/nest/home (the child's HOME), R/data (its data folder,
// with the temporary folder R/data/Ornivox/OrnTests/Temp), R/prefix (its
// WINEPREFIX), R/user (a user's folder that links point at), R/via (a link
// to R: a linked ancestor), R/tree with links to R/user, one named with a
// double quote; a canary in each.
class HostRemovalGuards : public ::testing::Test {
 protected:
  void SetUp() override {
    const String command =
        L"mkdir -p nest/home data/Ornivox/OrnTests/Temp prefix user tree victim-a victim-b && "
        L"for d in nest/home data data/Ornivox prefix user; do echo canary > \"$d/canary.txt\"; done && "
        L"echo x > victim-a/x.txt && echo x > victim-b/x.txt && "
        L"ln -s . via && ln -s ../user 'tree/li\"nk' && ln -s ../user tree/plain-link";
    ASSERT_EQ(OrnTest::RunHostCommand(R.DosPath(), command), 0);
  }

  // The child's answers: the first three set it up (its prefix, data folder
  // and working folder); each of commands answers after.
  std::vector<String> Ask(const std::vector<String>& commands, const String& home) {
    std::vector<String> all = {L"SetEnv:WINEPREFIX=" + R.NativePath() + L"prefix", L"SetDataDir:" + Z + L"data\\",
                               L"SetCurrentDir:" + Z};
    all.insert(all.end(), commands.begin(), commands.end());
    std::vector<String> texts =
        OrnTest::AskFolderChildThroughHost(all, OrnTest::ChildHost::Wine, L"HOME=" + OrnTest::ShellWord(home)).Texts;
    EXPECT_EQ(std::vector<String>(texts.begin(), texts.begin() + 3), std::vector<String>(3, L"done"));
    return std::vector<String>(texts.begin() + 3, texts.end());
  }

  void ExpectCanariesAlive() {
    for (const wchar_t* canary : {L"nest\\home", L"data", L"data\\Ornivox", L"prefix", L"user"})
      EXPECT_TRUE(OrnTest::Exists(Z + canary + L"\\canary.txt")) << Rtl::WideToUtf8(canary);
  }

  OrnTest::HostTempFolder R;
  const String Z = R.DosPath();
};

struct DangerousTarget {
  String folder;
  // What RemoveNonEmptyDir says; RemoveFolderTree raises the same refusal
  // inside, or nothing for a link, which it leaves alone at once.
  const wchar_t* reason;
};

TEST_F(HostRemovalGuards, DangerousTargetsInEverySpellingAreRefusedAndTheirCanariesSurvive) {
  const String via = Z + L"via\\";
  const std::vector<DangerousTarget> targets = {
      {Z + L"nest\\home", L"it is the host user's home"},
      {Slashed(Z) + L"nest/home", L"it is the host user's home"},
      {Z + L"nest\\home\\.", L"it is the host user's home"},
      {Z + L"nest\\home\\\\", L"it is the host user's home"},
      {L"nest\\home", L"it is the host user's home"},
      {L".\\nest\\home", L"it is the host user's home"},
      // Wine finds names in any letter case; the host may too (macOS).
      {Upper(Z) + L"NEST\\HOME", L"it is the host user's home"},
      {via + L"nest\\home", L"it is the host user's home"},
      {Slashed(via) + L"nest/home/.", L"it is the host user's home"},
      {Z + L"nest", L"it holds the host user's home"},
      {via + L"nest", L"it holds the host user's home"},
      {L"nest\\", L"it holds the host user's home"},
      {Z.substr(0, Z.size() - 1), L"it holds the host user's home"},
      {Z + L"data", L"it is the program's data folder"},
      {via + L"data", L"it is the program's data folder"},
      {via + L"data\\Ornivox", L"it holds the program's temporary folder"},
      {Upper(Z) + L"DATA\\ORNIVOX", L"it holds the program's temporary folder"},
      {via + L"prefix", L"it is the Wine prefix or one of its drive folders"},
      {Z + L"tree\\li\"nk", L"it is a link"},
      {Slashed(Z) + L"tree/plain-link", L"it is a link"},
      {Z + L"tree\\plain-link\\.", L"it is a link"},
      {L"tree\\plain-link", L"it is a link"},
      {Z + L"via", L"it is a link"},
  };
  std::vector<String> commands;
  for (const DangerousTarget& target : targets) commands.push_back(L"RemoveNonEmptyDir:" + target.folder);
  for (const DangerousTarget& target : targets) commands.push_back(L"RemoveFolderTree:" + target.folder);
  // Controls: an ordinary folder goes either way.
  commands.push_back(L"RemoveNonEmptyDir:" + via + L"victim-a");
  commands.push_back(L"RemoveFolderTree:" + Slashed(via) + L"victim-b/.");
  const std::vector<String> answers = Ask(commands, R.NativePath() + L"nest/home");
  ASSERT_EQ(answers.size(), 2 * targets.size() + 2);

  for (std::size_t i = 0; i < targets.size(); ++i) {
    const String& folder = targets[i].folder;
    EXPECT_EQ(answers[i], kRefusal + folder + L"\": " + targets[i].reason + L".") << Rtl::WideToUtf8(folder);
    const String& tree = answers[targets.size() + i];
    if (String(targets[i].reason) == L"it is a link")
      EXPECT_EQ(tree, L"") << Rtl::WideToUtf8(folder);
    else
      EXPECT_TRUE(tree.starts_with(kRefusal) && tree.ends_with(String(L"\": ") + targets[i].reason + L"."))
          << Rtl::WideToUtf8(folder) << " -> " << Rtl::WideToUtf8(tree);
  }
  EXPECT_EQ(answers[2 * targets.size()], L"done");
  EXPECT_EQ(answers[2 * targets.size() + 1], L"");
  ExpectCanariesAlive();
  EXPECT_TRUE(OrnTest::Exists(Z + L"tree\\plain-link\\canary.txt"));
  EXPECT_FALSE(OrnTest::Exists(Z + L"victim-a"));
  EXPECT_FALSE(OrnTest::Exists(Z + L"victim-b"));
}

// A fresh process guards its data folder before anything asked for it: the
// folder is derived from the home. Each target is the first deletion of a
// child of its own; the canary in each folder must survive either call.
TEST_F(HostRemovalGuards, AFreshProcessGuardsItsDataFolderAndEveryFolderAboveIt) {
  const String data = Z + L"nest\\home\\Library\\Application Support";
  const String program = data + L"\\Ornivox\\OrnTests";
  ASSERT_EQ(OrnTest::RunHostCommand(
                Z + L"nest\\home",
                L"d='Library/Application Support/Ornivox/OrnTests' && mkdir -p \"$d\" && "
                L"for f in Library \"${d%/*/*}\" \"${d%/*}\" \"$d\"; do echo canary > \"$f/canary.txt\"; "
                L"done"),
            0);
  const std::vector<DangerousTarget> targets = {
      {Z + L"nest\\home\\Library", L"it holds the program's data folder"},
      {data, L"it is the program's data folder"},
      {data + L"\\Ornivox", L"it holds the program's temporary folder"},
      {program, L"it holds the program's temporary folder"},
  };
  for (const DangerousTarget& target : targets) {
    const std::vector<String> answers =
        OrnTest::AskFolderChildThroughHost(
            {L"RemoveNonEmptyDir:" + target.folder, L"RemoveFolderTree:" + target.folder}, OrnTest::ChildHost::Wine,
            L"HOME=" + OrnTest::ShellWord(R.NativePath() + L"nest/home"))
            .Texts;
    EXPECT_EQ(answers[0], kRefusal + target.folder + L"\": " + target.reason + L".")
        << Rtl::WideToUtf8(target.folder);
    EXPECT_NE(answers[1], L"") << Rtl::WideToUtf8(target.folder);
    for (const wchar_t* folder :
         {L"\\Library", L"\\Library\\Application Support", L"\\Library\\Application Support\\Ornivox",
          L"\\Library\\Application Support\\Ornivox\\OrnTests"})
      EXPECT_TRUE(OrnTest::Exists(Z + L"nest\\home" + folder + L"\\canary.txt"))
          << Rtl::WideToUtf8(target.folder) << " took " << Rtl::WideToUtf8(folder);
  }
}

// A home that cannot be examined guards nothing: nothing is removed then.
TEST_F(HostRemovalGuards, WithoutAHomeToExamineNothingIsRemoved) {
  for (const String& home : {R.NativePath() + L"no-such-home", String()}) {
    const std::vector<String> answers =
        Ask({L"RemoveNonEmptyDir:" + Z + L"victim-a", L"RemoveFolderTree:" + Z + L"victim-b"}, home);
    EXPECT_NE(answers[0], L"done") << Rtl::WideToUtf8(home);
    EXPECT_NE(answers[1], L"") << Rtl::WideToUtf8(home);
    EXPECT_TRUE(OrnTest::Exists(Z + L"victim-a\\x.txt")) << Rtl::WideToUtf8(home);
    EXPECT_TRUE(OrnTest::Exists(Z + L"victim-b\\x.txt")) << Rtl::WideToUtf8(home);
  }
}

// An rm that fails is an error, not a success: here a stand-in rm first on
// PATH fails for the one folder.
TEST_F(HostRemovalGuards, AFailedRmIsAnError) {
  const String standIn =
      L"mkdir bin && printf '%s\\n' '#!/bin/sh' "
      L"'for a; do case $a in */victim-a) echo \"rm: cannot remove $a/x.txt: Device or resource busy\" >&2; "
      L"exit 1;; esac; done' 'exec /bin/rm \"$@\"' > bin/rm && chmod +x bin/rm";
  ASSERT_EQ(OrnTest::RunHostCommand(Z, standIn), 0);
  const std::vector<String> texts =
      OrnTest::AskFolderChildThroughHost({L"SetDataDir:" + Z + L"data\\", L"RemoveNonEmptyDir:" + Z + L"victim-a",
                                          L"RemoveNonEmptyDir:" + Z + L"victim-b"},
                                         OrnTest::ChildHost::Wine,
                                         L"HOME=" + OrnTest::ShellWord(R.NativePath() + L"nest/home") + L" PATH=" +
                                             OrnTest::ShellWord(R.NativePath() + L"bin") + L":\"$PATH\"")
          .Texts;
  EXPECT_EQ(texts[1], L"Exception: Could not delete \"" + Z + L"victim-a\"\r\n\r\nrm: cannot remove " +
                          R.NativePath() + L"victim-a/x.txt: Device or resource busy");
  EXPECT_EQ(texts[2], L"done");
  EXPECT_TRUE(OrnTest::Exists(Z + L"victim-a\\x.txt"));
  EXPECT_FALSE(OrnTest::Exists(Z + L"victim-b"));
}

// --- Deep folders -------------------------------------------------------------

// A folder this deep is beyond the Windows shell; the host removes it, and
// still not what a link inside points at.
TEST(RemoveFolderTreeDeep, AFolderBeyondTheClassicLengthGoesThroughTheHost) {
  OrnTest::HostTempFolder folder;
  OrnTest::WriteFileBytes(folder.DosPath() + L"canary.txt", "canary");
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"tree").c_str(), nullptr));
  const String deep = OrnTest::MakeLongFolder(folder.DosPath() + L"tree\\");
  ASSERT_GT(deep.size(), 260u);
  OrnTest::WriteFileBytes(deep + L"x.txt", "x");
  // Made from the short folder: a host program cannot start in one this deep.
  const String relative = Slashed(deep.substr(folder.DosPath().size()));
  ASSERT_EQ(
      OrnTest::RunHostCommand(folder.DosPath(), L"ln -s " + OrnTest::ShellWord(folder.NativePath() + L"canary.txt") +
                                                    L" " + OrnTest::ShellWord(relative + L"canary-link.txt")),
      0);
  Orn::RemoveFolderTree(deep, /*allowUndo=*/false);
  EXPECT_FALSE(OrnTest::Exists(deep));
  Orn::RemoveFolderTree(folder.DosPath() + L"tree", /*allowUndo=*/false);
  EXPECT_FALSE(OrnTest::Exists(folder.DosPath() + L"tree"));
  EXPECT_EQ(OrnTest::ReadFileBytes(folder.DosPath() + L"canary.txt"), "canary");
}

// --- Absolute native paths -------------------------------------------------------

// Without WINEPREFIX the prefix lies in the home; a script takes a quoted
// "~" literally, so the drives' native paths must be absolute.
TEST(ScriptPaths, WithoutWinePrefixDrivePathsAreAbsolute) {
  const OrnTest::FolderChildAnswers answers =
      OrnTest::AskFolderChild({L"SetEnv:WINEPREFIX=", L"Native:C:\\orn-x", L"Home"});
  EXPECT_EQ(answers.Texts[1], answers.Texts[2] + L"/.wine/dosdevices/c:/orn-x");
}

}  // namespace
