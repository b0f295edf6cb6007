// Finding the Wineskin wrapper around the prefix. The questions run in a
// child started from the host with a sw_vers stand-in first on PATH, so that
// this Linux host answers like macOS; the child sets WINEPREFIX itself.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "OrnLX/OrnLXUtils/Unit.h"
#include "OrnLX/OrnLXUtils/host/Wineskin.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"

namespace {

using Rtl::String;

bool StartsWith(const String& text, const String& prefix) { return text.rfind(prefix, 0) == 0; }

String Ask() {
  try {
    String wineskinVersion, wineVersion, wrapperPath;
    const bool answer = Orn::Wine_GetWineskinInfo(wineskinVersion, wineVersion, wrapperPath);
    return String(answer ? L"true" : L"false") + L"|" + wrapperPath + L"|" + wineskinVersion + L"|" + wineVersion;
  } catch (const Rtl::Exception& e) {
    return e.ClassName();
  }
}

// Each argument is a step: a WINEPREFIX value to ask with ("--unset" for
// none), "--forget" (the kept answer), "--restart-unit" (the utility unit's
// shutdown and start), "--delete=FILE", "--hold=FILE" (open without sharing)
// or "--release" (the held files). Prints one line per question.
ORN_TEST_CHILD(AskWineskinInfo) {
  std::vector<Rtl::UniqueHandle> held;
  String output;
  for (const String& step : args) {
    if (step == L"--forget") {
      Orn::OrnLXUtils::ForgetWineskinInfo();
    } else if (step == L"--restart-unit") {
      Orn::OrnLXUtils::Finalize();
      Orn::OrnLXUtils::Initialize();
    } else if (StartsWith(step, L"--delete=")) {
      ::DeleteFileW(step.substr(9).c_str());
    } else if (StartsWith(step, L"--hold=")) {
      held.emplace_back(::CreateFileW(step.substr(7).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      if (!held.back()) Rtl::RaiseLastOSError();
    } else if (step == L"--release") {
      held.clear();
    } else {
      ::SetEnvironmentVariableW(L"WINEPREFIX", step == L"--unset" ? nullptr : step.c_str());
      output += Ask() + L"\n";
    }
  }
  OrnTest::WriteChildOutput(output);
  return 0;
}

const char* const kSwVersStandIn =
    "#!/bin/sh\nprintf 'ProductName:\\tmacOS\\nProductVersion:\\t13.4\\nBuildVersion:\\t22F66\\n'\n";

std::string WineskinPlist(const std::string& version) {
  return "<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleShortVersionString</key>\n\t<string>" + version +
         "</string>\n</dict>\n</plist>\n";
}

// Wrapper trees in the host's /tmp, one folder per case, and the stand-in.
class WrapperTrees {
 public:
  WrapperTrees() {
    OrnTest::WriteFileBytes(FRoot.DosPath() + L"sw_vers", kSwVersStandIn);
    if (OrnTest::RunHostCommand(FRoot.DosPath(), L"chmod +x sw_vers") != 0) throw std::runtime_error("chmod failed");
  }

  // Makes the files of a wrapper Vantrel.app in the case's folder.
  void Make(const String& caseName, const std::optional<std::string>& wineskinPlist, bool launcher,
            const std::optional<std::string>& engineVersion) {
    const String app = FRoot.DosPath() + caseName + L"\\Vantrel.app\\";
    for (const wchar_t* folder :
         {L"", L"Vantrel.app", L"Vantrel.app\\Wineskin.app", L"Vantrel.app\\Wineskin.app\\Contents",
          L"Vantrel.app\\Contents", L"Vantrel.app\\Contents\\MacOS", L"Vantrel.app\\Contents\\SharedSupport",
          L"Vantrel.app\\Contents\\SharedSupport\\wine"})
      ::CreateDirectoryW((FRoot.DosPath() + caseName + L"\\" + folder).c_str(), nullptr);
    if (wineskinPlist) OrnTest::WriteFileBytes(app + L"Wineskin.app\\Contents\\Info.plist", *wineskinPlist);
    if (launcher) OrnTest::WriteFileBytes(app + L"Contents\\MacOS\\WineskinLauncher", "#!/bin/sh\n");
    if (engineVersion) OrnTest::WriteFileBytes(app + L"Contents\\SharedSupport\\wine\\version", *engineVersion);
  }

  String Native(const String& caseName) const { return FRoot.NativePath() + caseName + L"/"; }
  String Dos(const String& caseName) const { return FRoot.DosPath() + caseName + L"\\"; }

  // The child's answers, started from the host with the stand-in on PATH.
  String AskOnMac(const std::vector<String>& steps) const {
    String command = L"PATH=" + OrnTest::ShellWord(FRoot.NativePath()) + L":\"$PATH\" WINEDEBUG=-all " +
                     OrnTest::ShellWord(ORN_WINE_LOADER) + L" " + OrnTest::ShellWord(OrnTest::TestExePath()) +
                     L" --orn-child AskWineskinInfo";
    for (const String& step : steps) command += L" " + OrnTest::ShellWord(step);
    return OrnTest::HostCommandOutput(command);
  }

 private:
  OrnTest::HostTempFolder FRoot;
};

struct WineskinCase {
  const char* name;
  std::optional<std::string> wineskinPlist;  // Wineskin.app/Contents/Info.plist
  bool launcher;                             // Contents/MacOS/WineskinLauncher
  std::optional<std::string> engineVersion;  // Contents/SharedSupport/wine/version
  const wchar_t* prefix;                     // WINEPREFIX below the case's folder; null: unset
  const wchar_t* answer;                     // "{}" stands for the case's folder
};

const std::optional<std::string> kPlist = WineskinPlist("2.9.1");
const std::optional<std::string> kVersion = "wine-8.0.1\n";
const wchar_t* const kPrefix = L"Vantrel.app/Contents/SharedSupport/prefix";

const WineskinCase kCases[] = {
    {"Complete", kPlist, true, kVersion, kPrefix, L"true|{}Vantrel.app|2.9.1|wine-8.0.1"},
    {"SuffixInOtherLetterCases", kPlist, true, kVersion, L"Vantrel.APP/contents/SHAREDSUPPORT/Prefix",
     L"true|{}Vantrel.app|2.9.1|wine-8.0.1"},
    {"NoEngineVersionFile", kPlist, true, std::nullopt, kPrefix, L"true|{}Vantrel.app|2.9.1|"},
    {"EngineVersionTrimmedAfterItsMark", kPlist, true, "\xEF\xBB\xBF 8.0 (Caf\xC3\xA9) \r\n\r\n", kPrefix,
     L"true|{}Vantrel.app|2.9.1|8.0 (Caf\u00E9)"},
    {"WineskinPlistWithoutTheVersion", "<plist>\n</plist>\n", true, kVersion, kPrefix,
     L"true|{}Vantrel.app||wine-8.0.1"},
    {"NoWineskinPlist", std::nullopt, true, kVersion, kPrefix, L"false|{}Vantrel.app||"},
    {"NoWineskinLauncher", kPlist, false, kVersion, kPrefix, L"false|{}Vantrel.app||"},
    {"PrefixEndsInDriveC", kPlist, true, kVersion, L"Vantrel.app/Contents/SharedSupport/prefix/drive_c",
     L"false|||"},
    {"PrefixUnset", kPlist, true, kVersion, nullptr, L"false|||"},
};

String Expand(const String& pattern, const String& folder) {
  String text = pattern;
  for (std::size_t at; (at = text.find(L"{}")) != String::npos;) text.replace(at, 2, folder);
  return text;
}

// One child asks every case afresh: the macOS check runs once.
TEST(WineskinInfoOnAMac, AnswersAsTheWrapperIsMade) {
  WrapperTrees trees;
  std::vector<String> steps;
  for (const WineskinCase& c : kCases) {
    const String name = Rtl::Utf8ToWide(c.name);
    trees.Make(name, c.wineskinPlist, c.launcher, c.engineVersion);
    steps.push_back(L"--forget");
    steps.push_back(c.prefix ? trees.Native(name) + c.prefix : String(L"--unset"));
  }
  const String answers = trees.AskOnMac(steps) + L"\n";
  std::size_t start = 0;
  for (const WineskinCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::size_t end = answers.find(L'\n', start);
    ASSERT_NE(end, String::npos) << Rtl::WideToUtf8(answers);
    EXPECT_EQ(answers.substr(start, end - start), Expand(c.answer, trees.Native(Rtl::Utf8ToWide(c.name))));
    start = end + 1;
  }
}

// The unit's shutdown forgets the answer too.
TEST(WineskinInfoOnAMac, KeepsTheFirstAnswerUntilForgotten) {
  WrapperTrees trees;
  trees.Make(L"W", kPlist, true, kVersion);
  const String prefix = trees.Native(L"W") + kPrefix;
  const String versionFile = trees.Dos(L"W") + L"Vantrel.app\\Contents\\SharedSupport\\wine\\version";
  const String answer = L"true|" + trees.Native(L"W") + L"Vantrel.app|2.9.1|";
  EXPECT_EQ(
      trees.AskOnMac({prefix, L"--delete=" + versionFile, prefix, L"--unset", L"--forget", prefix, L"--restart-unit",
                      L"--unset"}),
      answer + L"wine-8.0.1\n" + answer + L"wine-8.0.1\n" + answer + L"wine-8.0.1\n" + answer + L"\n" + L"false|||");
}

// A version source that cannot be read passes its error on; nothing is
// kept, so the next question reads again.
TEST(WineskinInfoOnAMac, AnErrorIsNotKept) {
  WrapperTrees trees;
  trees.Make(L"W", kPlist, true, kVersion);
  const String prefix = trees.Native(L"W") + kPrefix;
  const String plist = trees.Dos(L"W") + L"Vantrel.app\\Wineskin.app\\Contents\\Info.plist";
  EXPECT_EQ(trees.AskOnMac({L"--hold=" + plist, prefix, L"--release", prefix}),
            L"EFOpenError\ntrue|" + trees.Native(L"W") + L"Vantrel.app|2.9.1|wine-8.0.1");
}

TEST(WineskinInfoOffAMac, IsFalseWithEveryOutputEmpty) {
  WrapperTrees trees;
  trees.Make(L"W", kPlist, true, kVersion);
  OrnTest::TempFolder workingFolder;
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"AskWineskinInfo", {trees.Native(L"W") + kPrefix}),
                             OrnTest::kHangGuardMs, workingFolder.Path());
  EXPECT_EQ(result.output, "false|||\n");
}

}  // namespace
