// Host shell scripts through Wine, run on the real host shell: outputs, the
// script file, its folder, early ends, cancelling, quoting of outside values,
// the guarded rm -rf, and the environment helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "OrnLX/OrnLXCRC32.h"
#include "OrnLX/OrnLXClasses/Flash.h"
#include "OrnLX/OrnLXRegistry.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/files/FileEnumeration.h"
#include "OrnLX/OrnLXUtils/files/HostFolderRemoval.h"
#include "OrnLX/OrnLXUtils/host/HostShell.h"
#include "OrnLX/OrnLXUtils/paths/NativeDirs.h"
#include "OrnLX/OrnLXUtils/paths/PathConversion.h"
#include "OrnLX/OrnLXUtils/processes/ScriptRunner.h"
#include "OrnLX/OrnLXUtils/progress/PleaseWait.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "OrnLX/OrnLXUtils/storage/TempFolders.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "driver/MessageBoxDriver.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/Environment.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/text/Trim.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestChildPrints.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestOutsideWine.h"
#include "support/TestRaised.h"
#include "support/TestRegistryRedirect.h"

namespace {

using Orn::String;
using OrnTest::RaisedClassAndMessage;

String RunScript(const String& name, const String& script) {
  String output;
  Orn::Wine_RunScript(name, script, L"", output);
  return output;
}

// A native path as a DOS path on drive Z.
String OnDriveZ(String native) {
  for (wchar_t& c : native)
    if (c == L'/') c = L'\\';
  return L"Z:" + native;
}

// --- Running scripts ----------------------------------------------------------

struct OutputCase {
  const char* name;
  const wchar_t* script;
  const wchar_t* output;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class ScriptOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScriptOutput, IsWhatTheScriptPrintedOnBothStreams) {
  EXPECT_EQ(RunScript(L"Output", GetParam().script), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptOutput,
    ::testing::Values(OutputCase{"Echo", L"echo abc", L"abc\n"}, OutputCase{"Nothing", L"true", L""},
                      OutputCase{"StandardError", L"echo out\necho err 1>&2\necho end", L"out\nerr\nend\n"},
                      OutputCase{"CrLfLines", L"echo a\r\necho b\recho c\r\n", L"a\nb\nc\n"},
                      OutputCase{"Utf8", L"printf '%s\\n' '\u00E9\u4E2D'", L"\u00E9\u4E2D\n"},
                      OutputCase{"FailingCommandGoesOn", L"false\necho after", L"after\n"},
                      // As if the shell had been started on the script file.
                      OutputCase{"ZeroIsTheScriptFile",
                                 L"case \"$0\" in /*/script.sh) echo file ;; *) echo \"$0\" ;; esac", L"file\n"},
                      OutputCase{"NoArguments", L"echo \"$#\"", L"0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The script prints its own file: the layout the shell was given.
TEST(ScriptFile, HasTheHeadTheCallersLinesAndTheMarkerInUtf8WithLfOnly) {
  const String output = RunScript(L"Layout", L"cat \"$0\"\r\necho \u00E9");
  EXPECT_EQ(output.find(L'\r'), String::npos);
  const std::vector<String> lines = OrnTest::SplitLines(output);
  ASSERT_EQ(lines.size(), 7u) << Rtl::WideToUtf8(output);
  EXPECT_EQ(lines[0], L"#!" + Orn::GetShellPath());
  EXPECT_TRUE(lines[1].starts_with(L"exec 1>\"") && lines[1].ends_with(L"/output.txt\""))
      << Rtl::WideToUtf8(lines[1]);
  EXPECT_EQ(lines[2], L"exec 2>&1");
  EXPECT_EQ(lines[3], L"cat \"$0\"");
  EXPECT_EQ(lines[4], L"echo \u00E9");
  // The marker line comes last, on a line of its own.
  EXPECT_TRUE(lines[5].starts_with(L"echo abc > \"") && lines[5].ends_with(L"/final.txt\""))
      << Rtl::WideToUtf8(lines[5]);
  // What the script itself printed after the file.
  EXPECT_EQ(lines[6], L"\u00E9");
  // The file's first bytes as the shell reads them: no byte-order mark before "#!".
  EXPECT_EQ(Rtl::Trim(RunScript(L"Head", L"head -c 3 \"$0\" | od -An -tx1")), L"23 21 2f");
}

// Where the script file cannot be created, the temporary file that takes its
// place is UTF-8 too: the fullwidth quotation mark, dollar, grave accent and
// reverse solidus stay themselves and cannot close the quotes they stand in.
TEST(ScriptFile, TheFallbackFileIsUtf8AsWell) {
  OrnTest::HostTempFolder folder;
  const String value = L"\uFF02\uFF04\uFF40\uFF3C";
  const String written = Orn::WriteScriptFile(L"echo \"" + Orn::ShellQuote(value) + L"\"",
                                              folder.DosPath() + L"no-such-folder\\script.sh",
                                              folder.DosPath() + L"output.txt", folder.DosPath() + L"final.txt");
  struct RemoveFile {
    String Path;
    ~RemoveFile() { ::DeleteFileW(Path.c_str()); }
  } removeFile{written};
  EXPECT_TRUE(written.ends_with(L".sh")) << Rtl::WideToUtf8(written);
  const std::string bytes = OrnTest::ReadFileBytes(written);
  EXPECT_EQ(bytes.substr(0, 2), "#!");
  EXPECT_NE(bytes.find("echo \"" + Rtl::WideToUtf8(value) + "\"\n"), std::string::npos) << bytes;
}

// The folder that held the script: name, CRC of the text, random part; gone afterwards.
TEST(ScriptFolder, IsNamedAfterTheScriptAndGoneAfterSuccess) {
  const String script = L"dirname \"$0\"";
  const String first = Rtl::Trim(RunScript(L"Where", script));
  const String second = Rtl::Trim(RunScript(L"Where", script));
  const String crc = Rtl::IntToHex(Orn::StringCRC32(script), 8);
  for (const String& folder : {first, second}) {
    const String name = folder.substr(folder.rfind(L'/') + 1);
    EXPECT_EQ(name.substr(0, 15), L"Where_" + crc + L"_") << Rtl::WideToUtf8(name);
    EXPECT_EQ(name.size(), 23u) << Rtl::WideToUtf8(name);
    const String dos = Orn::Wine_ConvertNativePathToDos(folder);
    EXPECT_TRUE(Orn::StartsText(dos, Orn::GetTempDir())) << Rtl::WideToUtf8(dos);
    EXPECT_FALSE(OrnTest::Exists(dos)) << Rtl::WideToUtf8(dos);
  }
  EXPECT_NE(first, second);
}

// The answer comes once the script's last line has run, not once its shell
// has gone: an exit trap still running has not finished, and the script's
// folder is gone all the same, also once the trap and the supervising shell
// have ended.
TEST(ScriptAnswer, ComesWithTheLastLineNotWithTheShellsEnd) {
  const OrnTest::HostTempFolder folder;
  const OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", folder.NativePath().c_str());
  const String late = folder / L"late.txt";

  const String scriptFolder = Rtl::Trim(RunScript(
      L"Lingering", L"trap 'sleep 3; echo late > \"" + folder.NativePath() + L"late.txt\"' EXIT\ndirname \"$0\""));

  EXPECT_FALSE(OrnTest::Exists(late)) << "the answer waited for the shell's end";
  const String dos = Orn::Wine_ConvertNativePathToDos(scriptFolder);
  EXPECT_TRUE(Orn::StartsText(dos, folder.DosPath())) << Rtl::WideToUtf8(dos);
  EXPECT_FALSE(OrnTest::Exists(dos)) << Rtl::WideToUtf8(dos);
  ASSERT_TRUE(OrnTest::WaitForFile(late));
  EXPECT_FALSE(OrnTest::Exists(dos)) << Rtl::WideToUtf8(dos);
}

// A shell still at work after the answer keeps its folder from going at
// first (the file it holds there stands for that); its supervisor then finds
// the marker deleted and writes its own. The runner waits for the
// supervisor's end and removes the folder after all.
TEST(ScriptAnswer, TheFolderGoesAlsoWhenTheSupervisorWritesItsMarkerLate) {
  const OrnTest::HostTempFolder folder;
  const OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", folder.NativePath().c_str());

  const String scriptFolder =
      Rtl::Trim(RunScript(L"Late",
                          L"orn_folder=${0%/*}\necho held > \"$orn_folder/held.txt\"\n"
                          L"trap 'sleep 1; rm -f \"$orn_folder/held.txt\"' EXIT\necho \"$orn_folder\""));

  const String dos = Orn::Wine_ConvertNativePathToDos(scriptFolder);
  EXPECT_TRUE(Orn::StartsText(dos, folder.DosPath())) << Rtl::WideToUtf8(dos);
  EXPECT_FALSE(OrnTest::Exists(dos)) << Rtl::WideToUtf8(dos);
}

// Runs the script given (args: script, temporary folder) and prints its
// output, or what was raised.
ORN_TEST_CHILD(RunScriptForOutput) {
  OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", args.at(1).c_str());
  String text;
  try {
    text = L"output: " + RunScript(L"Output", args.at(0));
  } catch (const Rtl::Exception& e) {
    text = e.Message();
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

// A program without a console (as the Wine loader starts a GUI program that
// a host program names) has none to hand on to the host shell: its scripts
// run and end as anywhere else, the first (the shell test) included.
TEST(ScriptWithoutConsole, RunsAndIsSeenToEnd) {
  OrnTest::HostTempFolder folder;
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"RunScriptForOutput", {L"echo abc", folder.NativePath()}),
                             OrnTest::kHangGuardMs, String(), DETACHED_PROCESS);
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.output, "output: abc\n");
}

// --- Early ends --------------------------------------------------------------

struct EarlyEndCase {
  const char* name;
  const wchar_t* script;
  const wchar_t* status;
  const wchar_t* output;  // what the output part of the report begins with
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

// Scripts that fail leave their folders to the clean-up of temporary
// folders: the test's own temporary folder takes them.
class ScriptEndingEarly : public ::testing::TestWithParam<EarlyEndCase> {
 protected:
  OrnTest::HostTempFolder Folder;
  OrnTest::ScopedEnvironmentVariable TmpDir{L"TMPDIR", Folder.NativePath().c_str()};
};

TEST_P(ScriptEndingEarly, RaisesWithTheOutputInsteadOfWaitingForever) {
  const String script = GetParam().script;
  const OrnTest::Raised<Orn::EExtraInfoException> raised([&] { RunScript(L"Early", script); });
  EXPECT_EQ(raised.Message(), L"Internal Error: The script \"Early\" failed to complete within a timely manner.");
  const std::vector<String> lines = OrnTest::SplitLines(raised.ExtraInfo());
  ASSERT_GE(lines.size(), 6u) << Rtl::WideToUtf8(raised.ExtraInfo());
  // The supervising shell: /bin/sh where it exists.
  EXPECT_TRUE(Orn::StartsStr(lines[0], L"/bin/sh -c \"")) << Rtl::WideToUtf8(lines[0]);
  EXPECT_EQ(lines[1], String(L" EXIT STATUS: ") + GetParam().status + L"\r");
  EXPECT_TRUE(lines[2].starts_with(L" SCRIPT FILE: ") && lines[2].ends_with(L"\\script.sh\r"));
  EXPECT_EQ(lines[3], L" SCRIPT: Early\r");
  const String extra = raised.ExtraInfo();
  EXPECT_NE(extra.find(L"\r\n" + Rtl::Trim(script) + L"\r\n OUTPUT FILE: "), String::npos);
  EXPECT_NE(extra.find(String(L"\\output.txt\r\n OUTPUT: ") + GetParam().output), String::npos)
      << Rtl::WideToUtf8(extra);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptEndingEarly,
    ::testing::Values(EarlyEndCase{"Exit", L"echo before\nexit 3\necho after", L"3", L"before\n"},
                      EarlyEndCase{"ExitZero", L"echo before\nexit 0", L"0", L"before\n"},
                      EarlyEndCase{"SyntaxError", L"echo before\nif then fi", L"2", L"before\n"},
                      EarlyEndCase{"UnclosedQuote", L"echo before\necho \"abc", L"2", L"before\n"},
                      EarlyEndCase{"Terminated", L"echo before\nkill -TERM $$\necho after", L"143", L"before\n"},
                      EarlyEndCase{"OwnExitTrap", L"trap 'echo bye' EXIT\necho before\nexit 3", L"3",
                                   L"before\nbye\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The progress display -----------------------------------------------------

// A display of the test's own: writes down the texts it is shown and cancels
// from the given check on, as a user's cancel would (the silent abort).
class TTestDisplay : public Orn::IFlashExtender {
 public:
  TTestDisplay(std::vector<String>& texts, int& checks, int cancelAt)
      : FTexts(texts), FChecks(checks), FCancelAt(cancelAt) {}
  void PictureChanged(const Orn::TPicture*) override {}
  void MessageChanged(const String& message, int) override { FTexts.push_back(message); }
  void ProgressChanged(int, int, int) override {}
  void CheckCancel() override {
    if (++FChecks >= FCancelAt) Rtl::Abort();
  }
  bool SupportsCancel() override { return true; }

 private:
  std::vector<String>& FTexts;
  int& FChecks;
  int FCancelAt;
};

// --- Scripts that die ----------------------------------------------------------

// Runs the script given (args: script, "display" or "none", temporary
// folder, and "short" for a short script); with "display", a display that
// never cancels is installed first, so that only the script's end can end
// the wait. Prints what was raised and the exit status that the report
// names, or the output. The temporary folder
// is set here: a Wine program started with another TMPDIR would not find the
// prefix's running server and start one of its own.
ORN_TEST_CHILD(RunDyingScript) {
  OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", args.at(2).c_str());
  std::vector<String> texts;
  int checks = 0;
  if (args.size() > 1 && args[1] == L"display")
    Orn::ThreadFlashExtender() = std::make_shared<TTestDisplay>(texts, checks, INT_MAX);
  // Where a display can cancel, no deadline applies: this one would end the
  // wait at once.
  const Orn::TScopedScriptDeadlineForTesting deadline(1);
  std::optional<Orn::TScopedShortScripts> shortScript;
  if (args.size() > 3 && args[3] == L"short") shortScript.emplace();
  String text;
  try {
    text = L"output: " + RunScript(L"Dying", args.at(0));
  } catch (const Orn::EExtraInfoException& e) {
    text = e.Message();
    for (const String& line : OrnTest::SplitLines(e.ExtraInfo()))
      if (line.starts_with(L" EXIT STATUS: ")) text += L"\n" + Rtl::Trim(line);
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

struct DyingCase {
  const char* name;
  const wchar_t* script;
  const char* status;  // null: the shell's own choice
};

void PrintTo(const DyingCase& c, std::ostream* os) { *os << c.name; }

class ScriptDying : public ::testing::TestWithParam<DyingCase> {
 protected:
  // Takes the script folders that failed scripts leave.
  OrnTest::HostTempFolder Folder;
};

// Each of these once left the caller waiting for ever; the child runs under
// the hang guard. (QUIT, which ended dash as USR1 does, is not among them:
// bash, the shell taken where it exists, ignores it.)
TEST_P(ScriptDying, RaisesFailedToCompleteInsteadOfWaitingForever) {
  const ULONGLONG start = ::GetTickCount64();
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(
      OrnTest::ChildCommandLine(L"RunDyingScript", {GetParam().script, L"display", Folder.NativePath()}));
  EXPECT_EQ(result.exitCode, 0u);
  const std::string message = "Internal Error: The script \"Dying\" failed to complete within a timely manner.";
  if (GetParam().status)
    EXPECT_EQ(result.output, message + "\nEXIT STATUS: " + GetParam().status);
  else  // with its folder gone, the supervisor may have had no place to tell the status
    EXPECT_TRUE(result.output == message || result.output.starts_with(message + "\nEXIT STATUS: ")) << result.output;
  std::printf("[ dying    ] %s: %llu ms with the child's start\n", GetParam().name,
              static_cast<unsigned long long>(::GetTickCount64() - start));
}

// A short script keeps no supervisor: its shell's end is seen on the
// connection all the same, without an exit status. Without a connection it
// is supervised as any other, status and all.
TEST_P(ScriptDying, AsAShortScriptRaisesFailedToCompleteWithoutAStatus) {
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(
      OrnTest::ChildCommandLine(L"RunDyingScript", {GetParam().script, L"display", Folder.NativePath(), L"short"}));
  EXPECT_EQ(result.exitCode, 0u);
  const std::string message = "Internal Error: The script \"Dying\" failed to complete within a timely manner.";
  if (!OrnTest::HostHasNoLoopback())
    EXPECT_EQ(result.output, message);
  else if (GetParam().status)
    EXPECT_EQ(result.output, message + "\nEXIT STATUS: " + GetParam().status);
  else
    EXPECT_TRUE(result.output.starts_with(message)) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptDying,
    ::testing::Values(DyingCase{"KilledItself", L"kill -KILL $$", "137"},
                      // As a sw_vers that kills the shell that ran it.
                      DyingCase{"KilledByItsCommand", L"sh -c 'kill -KILL $PPID'\necho after", "137"},
                      DyingCase{"Exec", L"exec true", "0"}, DyingCase{"Usr1", L"kill -USR1 $$", "138"},
                      DyingCase{"Usr2", L"kill -USR2 $$", "140"}, DyingCase{"Alarm", L"kill -ALRM $$", "142"},
                      DyingCase{"Pipe", L"kill -PIPE $$", "141"},
                      DyingCase{"OwnExitTrap", L"trap 'echo bye' EXIT\nexit 3", "3"},
                      DyingCase{"OwnFolderGone", L"rm -rf \"$(dirname \"$0\")\"\necho after", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A display keeps the wait open however long the script takes.
TEST(ScriptDeadline, AScriptWithADisplayIsWaitedFor) {
  OrnTest::HostTempFolder folder;
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(
      OrnTest::ChildCommandLine(L"RunDyingScript", {L"sleep 1\necho done", L"display", folder.NativePath()}));
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.output, "output: done\n");
}

// Without a display, gives the endless script up, then waits (under the
// hang guard) for the script's process to end. Prints the error, whether
// the script was ended, and whether its folder went with the report.
ORN_TEST_CHILD(AbandonEndlessScript) {
  OrnTest::ScopedEnvironmentVariable tmpDir(L"TMPDIR", args.at(0).c_str());
  // The shell test first, without the short deadline.
  RunScript(L"Warm", L"echo abc");
  const Orn::TScopedScriptDeadlineForTesting deadline(1000);
  const String pidFile = args.at(0) + L"endless.pid";
  String text;
  try {
    RunScript(L"Endless", L"echo $$ > '" + pidFile + L"'; exec sleep 600");
    text = L"no exception";
  } catch (const Orn::EExtraInfoException& e) {
    text = e.Message() + L"\n";
    const String extra = e.ExtraInfo();
    const std::size_t at = extra.find(L" OUTPUT FILE: ");
    const std::size_t end = extra.find(L"\\output.txt\r\n", at);
    const String folder = extra.substr(at + 14, end - at - 14);
    const int gone = OrnTest::RunHostCommand(L"Z:\\", L"i=0; while kill -0 \"$(cat '" + pidFile +
                                                          L"')\" 2>/dev/null; do sleep 0.1; i=$((i+1)); "
                                                          L"[ $i -lt 300 ] || exit 1; done");
    text += gone == 0 ? L"ended\n" : L"the script runs on\n";
    text += OrnTest::Exists(folder) ? L"folder left" : L"folder removed";
  }
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(ScriptDeadline, WithoutADisplayAnEndlessScriptIsGivenUpAndEnded) {
  OrnTest::HostTempFolder folder;
  const OrnTest::ProcessResult result =
      OrnTest::RunAndCapture(OrnTest::ChildCommandLine(L"AbandonEndlessScript", {folder.NativePath()}));
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(
      result.output,
      "Internal Error: The script \"Endless\" failed to complete within a timely manner.\nended\nfolder removed");
}

// The two ways a host program shows indicators: one display for the thread,
// or a factory that gives each indicator its own.
enum class TDisplayRoute { ThreadDisplay, DisplayFactory };

void PrintTo(TDisplayRoute route, std::ostream* os) {
  *os << (route == TDisplayRoute::ThreadDisplay ? "ThreadDisplay" : "DisplayFactory");
}

class ScriptProgress : public ::testing::TestWithParam<TDisplayRoute> {
 protected:
  void Install(int cancelAt) {
    // The process's shell test first: under load it may take long enough to
    // show an indicator of its own.
    RunScript(L"Warm", L"echo abc");
    if (GetParam() == TDisplayRoute::ThreadDisplay) {
      Orn::ThreadFlashExtender() = std::make_shared<TTestDisplay>(Texts, Checks, cancelAt);
    } else {
      Orn::OnCreateFlashExtender() = [this, cancelAt](bool cancellable, Orn::IFlashExtenderPtr& extender) {
        EXPECT_TRUE(cancellable);
        auto display = std::make_shared<TTestDisplay>(Texts, Checks, cancelAt);
        FMade.push_back(display);
        extender = display;
      };
    }
  }
  void TearDown() override {
    Orn::ThreadFlashExtender().reset();
    Orn::OnCreateFlashExtender() = nullptr;
    // Ends the script that waits for it, should it still run.
    OrnTest::WriteFileBytes(Folder.DosPath() + L"stop", "");
    // The folders of cancelled scripts lie in the test's folder: once each
    // has its marker, nothing writes there any more and the folder can go.
    Orn::TOrnStringList folders;
    Orn::ListFolders(Folder.DosPath(), folders);
    for (const String& folder : folders)
      EXPECT_TRUE(OrnTest::WaitForFile(folder + L"\\final.txt")) << Rtl::WideToUtf8(folder);
  }
  // Waits on the host until the test lets it go. The test's folder going
  // ends it too: the fixture deletes it right after writing "stop", maybe
  // before the script looked again, and a script left polling for a file in
  // a deleted folder would run for ever.
  String NeverEnding() const {
    const String folder = Orn::ShellQuote(Folder.NativePath());
    return L"while [ -d \"" + folder + L"\" ] && [ ! -e \"" + folder + L"stop\" ]; do sleep 0.05; done";
  }
  // The texts shown, without the thread display's empty one for "no
  // indicator left".
  std::vector<String> Shown() const {
    std::vector<String> shown;
    for (const String& text : Texts)
      if (!text.empty()) shown.push_back(text);
    return shown;
  }
  // Whether every indicator of the run has gone: the thread display was
  // last told that none is left, each factory display was let go.
  bool IndicatorsGone() const {
    if (GetParam() == TDisplayRoute::ThreadDisplay) return !Texts.empty() && Texts.back().empty();
    for (const std::weak_ptr<TTestDisplay>& display : FMade)
      if (!display.expired()) return false;
    return !FMade.empty();
  }
  // The script folders of that name and text in the temporary folder.
  static std::vector<String> ScriptFolders(const String& name, const String& script) {
    const String prefix = name + L"_" + Rtl::IntToHex(Orn::StringCRC32(script), 8) + L"_";
    Orn::TOrnStringList list;
    Orn::ListFolders(Orn::GetTempDir(), list);
    std::vector<String> found;
    for (const String& folder : list)
      if (Orn::StartsText(folder.substr(folder.rfind(L'\\') + 1), prefix)) found.push_back(folder);
    return found;
  }

  OrnTest::HostTempFolder Folder;
  // The scripts' folders go into the test's folder, not the host's /tmp.
  OrnTest::ScopedEnvironmentVariable TmpDir{L"TMPDIR", Folder.NativePath().c_str()};
  std::vector<String> Texts;
  int Checks = 0;

 private:
  std::vector<std::weak_ptr<TTestDisplay>> FMade;
};

TEST_P(ScriptProgress, CancelsAScriptThatNeverEndsAndLeavesItsFolderToTheCleanUp) {
  Install(/*cancelAt=*/3);
  const String script = NeverEnding();
  const DWORD start = ::GetTickCount();
  String output = L"untouched";
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::Wine_RunScript(L"Forever", script, L"", output); }),
            L"EAbort: Operation aborted");
  EXPECT_GE(::GetTickCount() - start, 275u);
  EXPECT_EQ(output, L"untouched");
  const std::vector<String> shown = Shown();
  ASSERT_FALSE(shown.empty());
  for (const String& text : shown) EXPECT_EQ(text, L"Running script \"Forever\"...");
  EXPECT_EQ(Checks, 3);
  EXPECT_TRUE(IndicatorsGone());
  EXPECT_EQ(Orn::PleaseWaitDepth(), 0);
  // Left to the temporary folders' clean-up at the process's end; the
  // script was ended: its supervising shell wrote the marker of an early
  // end (it would otherwise run until the test's end).
  const std::vector<String> folders = ScriptFolders(L"Forever", script);
  ASSERT_EQ(folders.size(), 1u);
  ASSERT_TRUE(OrnTest::WaitForFile(folders[0] + L"\\final.txt"));
  EXPECT_EQ(OrnTest::ReadFileBytes(folders[0] + L"\\final.txt"), "exit 143\n");
}

TEST_P(ScriptProgress, ShowsTheCallersTextInstead) {
  Install(/*cancelAt=*/1);
  String output;
  EXPECT_EQ(
      RaisedClassAndMessage([&] { Orn::Wine_RunScript(L"Forever", NeverEnding(), L"Asking the host", output); }),
      L"EAbort: Operation aborted");
  EXPECT_EQ(Shown(), std::vector<String>{L"Asking the host"});
}

TEST_P(ScriptProgress, AScriptThatEndsMeanwhileGivesItsOutput) {
  Install(/*cancelAt=*/1000000);
  EXPECT_EQ(RunScript(L"Slow", L"sleep 0.5\necho abc"), L"abc\n");
  EXPECT_FALSE(Shown().empty());
  EXPECT_TRUE(IndicatorsGone());
  EXPECT_EQ(Orn::PleaseWaitDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, ScriptProgress,
                         ::testing::Values(TDisplayRoute::ThreadDisplay, TDisplayRoute::DisplayFactory),
                         [](const auto& info) {
                           return std::string(info.param == TDisplayRoute::ThreadDisplay ? "ThreadDisplay"
                                                                                         : "DisplayFactory");
                         });

// Runs a script long enough for its indicator to show, then answers.
ORN_TEST_CHILD(RunLongScript) {
  OrnTest::WriteChildOutput(RunScript(L"Long", L"sleep 0.4\necho done"));
  return 0;
}

// Test programs are console programs, yet like the launcher (a GUI program)
// they write no indicator lines: a child's output is its answer.
TEST(ScriptProgressInAChild, LeavesTheChildsOutputAlone) {
  EXPECT_TRUE(OrnTest::ChildPrints(L"RunLongScript", "done\n"));
}

// --- Outside values ------------------------------------------------------------

// Names that the shell would run or split if they were not quoted; the
// commands in them would leave files in the working folder.
// (A backslash cannot stand in a name of a DOS path; ShellQuote's own test
// has it.)
const String kNastyNames[] = {
    L"sp ace",
    L"dq\"uote",
    L"dollar$HOME",
    L"$(touch pwned-a)",
    L"`touch pwned-b`",
    L"apo'strophe",
    L"semi;touch pwned-c",
    L"amp&touch pwned-d",
    L"pipe|touch pwned-e",
    L"new\nline",
    L"\u00E9t\u00E9 \u4E2D",
    L"${IFS}x",
    L"car\rriage",
    L"-P",
};

// Runs with the working folder set to the host folder, where an injected
// command would leave its file.
class OutsideValues : public ::testing::Test {
 protected:
  void SetUp() override {
    FOldFolder = OrnTest::CurrentFolder();
    ASSERT_TRUE(::SetCurrentDirectoryW(Folder.DosPath().c_str()));
  }
  void TearDown() override { ::SetCurrentDirectoryW(FOldFolder.c_str()); }
  std::vector<String> Pwned() const {
    std::vector<String> found;
    for (const wchar_t* name : {L"pwned-a", L"pwned-b", L"pwned-c", L"pwned-d", L"pwned-e"})
      if (OrnTest::Exists(Folder.DosPath() + name)) found.push_back(name);
    return found;
  }
  // Makes the folders, each with a file, on the host: Windows names cannot
  // hold some of these characters.
  void MakeHostFolders() {
    String command = L"true";
    for (const String& name : kNastyNames) {
      const String quoted = L"'" + EscapeApostrophes(name) + L"'";
      command += L" && mkdir -- " + quoted + L" && touch -- " + quoted + L"/inside.txt";
    }
    ASSERT_EQ(OrnTest::RunHostCommand(Folder.DosPath(), command), 0);
  }
  // Whether the host folder is empty (no named folder and nothing injected left).
  bool HostFolderEmpty() const { return OrnTest::RunHostCommand(Folder.DosPath(), L"test -z \"$(ls -A)\"") == 0; }
  static String EscapeApostrophes(const String& text) {
    String escaped;
    for (const wchar_t c : text) escaped += c == L'\'' ? String(L"'\\''") : String(1, c);
    return escaped;
  }

  OrnTest::HostTempFolder Folder;

 private:
  String FOldFolder;
};

// A control: the same value unquoted between double quotes runs its command,
// so the checks below would see it.
TEST_F(OutsideValues, UnquotedTheyWouldRunAsCommands) {
  RunScript(L"Control", L"echo \"$(touch pwned-a)\"");
  EXPECT_EQ(Pwned(), std::vector<String>{L"pwned-a"});
}

// Each name is a link to a folder of its own: only a cd into that very name
// answers its target, where a cd that went wrong would answer another place.
TEST_F(OutsideValues, ResolveSymLinkTakesEachNameLiterally) {
  String command = L"true";
  for (std::size_t index = 0; index < std::size(kNastyNames); ++index) {
    const String target = L"target-" + std::to_wstring(index);
    command +=
        L" && mkdir " + target + L" && ln -s -- " + target + L" '" + EscapeApostrophes(kNastyNames[index]) + L"'";
  }
  ASSERT_EQ(OrnTest::RunHostCommand(Folder.DosPath(), command), 0);
  const String physical = OrnTest::HostCommandOutput(L"cd " + Folder.NativePath() + L" && pwd -P");
  for (std::size_t index = 0; index < std::size(kNastyNames); ++index) {
    const String& name = kNastyNames[index];
    EXPECT_EQ(Orn::Wine_ResolveSymLink(Folder.DosPath() + name, /*returnNative=*/true),
              physical + L"/target-" + std::to_wstring(index))
        << Rtl::WideToUtf8(name);
  }
  EXPECT_EQ(Pwned(), std::vector<String>{});
}

TEST_F(OutsideValues, RemoveNonEmptyDirRemovesEachNamedFolderOnly) {
  MakeHostFolders();
  ASSERT_FALSE(HostFolderEmpty());
  for (const String& name : kNastyNames) Orn::RemoveNonEmptyDir(Folder.DosPath() + name);
  EXPECT_TRUE(OrnTest::Exists(Folder.DosPath()));
  EXPECT_TRUE(HostFolderEmpty());
}

// --- Removing folders ------------------------------------------------------------

TEST(RemoveNonEmptyDir, RemovesTheTreeWithASpaceButNotWhatALinkInsidePointsAt) {
  OrnTest::HostTempFolder folder;
  const String tree = folder.DosPath() + L"a b";
  OrnTest::WriteFileBytes(folder.DosPath() + L"precious.txt", "precious");
  ASSERT_TRUE(::CreateDirectoryW(tree.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((tree + L"\\sub").c_str(), nullptr));
  OrnTest::WriteFileBytes(tree + L"\\sub\\x.txt", "x");
  OrnTest::MakeHostSymlink(tree, folder.NativePath() + L"precious.txt", L"link-to-file");
  OrnTest::MakeHostSymlink(tree, folder.NativePath(), L"link-to-folder");
  Orn::RemoveNonEmptyDir(tree);
  EXPECT_FALSE(OrnTest::Exists(tree));
  EXPECT_EQ(OrnTest::ReadFileBytes(folder.DosPath() + L"precious.txt"), "precious");
}

TEST(RemoveNonEmptyDir, RefusesAFolderThatIsALinkAndKeepsItsTarget) {
  OrnTest::HostTempFolder folder;
  ASSERT_TRUE(::CreateDirectoryW((folder.DosPath() + L"target").c_str(), nullptr));
  OrnTest::WriteFileBytes(folder.DosPath() + L"target\\kept.txt", "kept");
  OrnTest::MakeHostSymlink(folder.DosPath(), L"target", L"link");
  const String link = folder.DosPath() + L"link";
  EXPECT_EQ(RaisedClassAndMessage([&] { Orn::RemoveNonEmptyDir(link); }),
            L"EOrnInternalError: Internal Error: Refusing to remove \"" + link + L"\": it is a link.");
  EXPECT_EQ(OrnTest::ReadFileBytes(folder.DosPath() + L"target\\kept.txt"), "kept");
  OrnTest::RunHostCommand(folder.DosPath(), L"rm -f link");
}

// Tries to remove each folder given, after the host's home and the drive C
// root are known; from then on every script fails before it runs (the data
// folder, and with it the temporary folder, is the working folder on drive
// C; each refusal's report goes there too), so a target that is not refused
// shows as that failure and nothing is removed. Prints one line per folder.
ORN_TEST_CHILD(RemoveDangerousTargets) {
  Orn::GetExpandedHomeDir();
  const DWORD drives = ::GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
    if (drives & (1u << (letter - L'A'))) Orn::ConvertQualifiedDosPath(String(1, letter) + L":\\");
  Orn::SetLocalAppDataDir(OrnTest::CurrentFolder());
  String text;
  for (const String& folder : args) text += RaisedClassAndMessage([&] { Orn::RemoveNonEmptyDir(folder); }) + L"\n";
  OrnTest::WriteChildOutput(text);
  return 0;
}

TEST(RemoveNonEmptyDir, RefusesDangerousTargetsWithoutRunningAScript) {
  OrnTest::TempFolder workingFolder;
  const String home = OnDriveZ(Orn::GetExpandedHomeDir());
  const String prefix = OnDriveZ(Rtl::EnvironmentVariable(L"WINEPREFIX"));
  ASSERT_NE(prefix, L"Z:");
  struct Target {
    String folder;
    const wchar_t* reason;
  };
  const std::vector<Target> targets = {
      {L"", L"the path is empty"},
      {L"  ", L"the path is empty"},
      {L"C:\\", L"it is a drive root"},
      {L"c:", L"it is a drive root"},
      {L"Z:\\", L"it is a drive root"},
      {L"Z:/", L"it is a drive root"},
      {L"\\", L"it is a drive root"},
      {L"Z:\\tmp\\..", L"the path has a \"..\" component"},
      {L"Z:\\tmp\\x\\..\\..\\", L"the path has a \"..\" component"},
      {L"Z:\\.\\", L"it is a drive root"},
      {home, L"it is the host user's home"},
      {home + L"\\", L"it is the host user's home"},
      {home + L"\\.", L"it is the host user's home"},
      {prefix, L"it is the Wine prefix or one of its drive folders"},
      {prefix + L"\\dosdevices", L"it is the Wine prefix or one of its drive folders"},
      {prefix + L"\\dosdevices\\c:", L"it is the Wine prefix or one of its drive folders"},
      {prefix + L"\\drive_c\\", L"it is the Wine prefix or one of its drive folders"},
  };
  std::vector<String> args;
  for (const Target& target : targets) args.push_back(target.folder);
  // A harmless folder shows that scripts no longer run in the child.
  args.push_back(L"Z:\\tmp\\no-such-folder-of-the-test");
  const OrnTest::ProcessResult result = OrnTest::RunAndCapture(
      OrnTest::ChildCommandLine(L"RemoveDangerousTargets", args), OrnTest::kHangGuardMs, workingFolder.Path());
  ASSERT_EQ(result.exitCode, 0u) << result.output;
  const std::vector<String> lines = OrnTest::SplitLines(Rtl::Utf8ToWide(result.output));
  ASSERT_EQ(lines.size(), targets.size() + 1) << result.output;
  for (std::size_t i = 0; i < targets.size(); ++i)
    EXPECT_EQ(lines[i], L"EOrnInternalError: Internal Error: Refusing to remove \"" + targets[i].folder + L"\": " +
                            targets[i].reason + L".");
  EXPECT_TRUE(lines.back().starts_with(L"Exception: Internal Error: Temp Path is not on Z: drive ("))
      << Rtl::WideToUtf8(lines.back());
}

// --- Hosts where scripts cannot run ------------------------------------------------

ORN_TEST_CHILD(RunScriptOutsideWine) {
  OrnTest::WriteChildOutput(RaisedClassAndMessage([] { RunScript(L"Anything", L"echo abc"); }));
  return 0;
}

TEST(ScriptHost, OutsideWineScriptsAreRefused) {
  EXPECT_EQ(OrnTest::RunChildOutsideWine(L"RunScriptOutsideWine"),
            L"Exception: Internal Error: Can only run script under Wine.");
}

ORN_TEST_CHILD(RunScriptOnChromeOS) {
  RunScript(L"GetMacVersion", L"sw_vers");
  OrnTest::WriteChildOutput(L"the script ran");
  return 3;
}

TEST(ScriptHost, OnChromeOSTheFirstScriptEndsTheProgramWithABox) {
  OrnTest::ScopedEnvironmentVariable storage(L"ANDROID_STORAGE", L"/storage");
  OrnTest::ScopedEnvironmentVariable root(L"ANDROID_ROOT", L"/system");
  const OrnTest::MessageBoxSeen seen =
      OrnTest::RunAndAnswerMessageBox(OrnTest::ChildCommandLine(L"RunScriptOnChromeOS"));
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.caption, L"Ornivox Error");
  EXPECT_EQ(seen.text, L"This program tried to run script \"GetMacVersion\" on Chome OS.");
  EXPECT_TRUE(seen.exited);
  EXPECT_EQ(seen.exitCode, 0u);
}

// --- Many runs ---------------------------------------------------------------------

// The handles open in this process, counted by probing handle values:
// GetProcessHandleCount answers 0 under Wine.
int OpenHandles() {
  int count = 0;
  for (std::uintptr_t value = 4; value < 0x20000; value += 4) {
    DWORD flags = 0;
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

// Folders in the temporary folder whose names begin with prefix.
int FoldersNamed(const String& prefix) {
  int count = 0;
  WIN32_FIND_DATAW data;
  const Rtl::UniqueFindHandle search(::FindFirstFileW((Orn::GetTempDir() + prefix + L"*").c_str(), &data));
  if (!search) return 0;
  do ++count;
  while (::FindNextFileW(search.get(), &data));
  return count;
}

// Wine keeps one handle of its own for every host program it starts; the
// runner may leave nothing beyond that. A few handles that the process opens
// once along the way are no leak (a loaded run showed two more than the
// thousand, an idle one none); a leak grows with the runs.
TEST(ScriptSoak, AThousandRunsLeaveNoHandlesFilesOrFolders) {
  RunScript(L"SoakWarm", L"echo abc");
  OrnTest::HostTempFolder folder;
  constexpr int kBareStarts = 20;
  constexpr int kOpenedOnce = 16;
  const int beforeBare = OpenHandles();
  for (int i = 0; i < kBareStarts; ++i) OrnTest::RunHostCommand(folder.DosPath(), L"true");
  const int perHostStart = (OpenHandles() - beforeBare + kBareStarts / 2) / kBareStarts;

  constexpr int kRuns = 1000;
  const int foldersBefore = FoldersNamed(L"Soak_");
  const int before = OpenHandles();
  for (int i = 0; i < kRuns; ++i) ASSERT_EQ(RunScript(L"Soak", L"echo abc"), L"abc\n") << i;
  const int grown = OpenHandles() - before;
  EXPECT_LE(grown, kRuns * perHostStart + kOpenedOnce) << "Wine's own per start: " << perHostStart;
  EXPECT_EQ(FoldersNamed(L"Soak_"), foldersBefore);
  std::printf("[ soak     ] %d runs: %d handles more; %d per bare host start\n", kRuns, grown, perHostStart);
}

// --- Environment ---------------------------------------------------------------

// Ensures the dot twice and prints PATHEXT as the process and the (redirected)
// registry have it.
ORN_TEST_CHILD(EnsurePathExtDot) {
  Orn::EnsurePathExtDot();
  Orn::EnsurePathExtDot();
  OrnTest::WriteChildOutput(Rtl::EnvironmentVariable(L"PATHEXT") + L"|" +
                            Orn::RegReadStringDef(HKEY_CURRENT_USER, L"Environment", L"PATHEXT", L"(none)"));
  return 0;
}

struct PathExtCase {
  const char* name;
  const wchar_t* before;
  const char* after;  // process|registry
};

void PrintTo(const PathExtCase& c, std::ostream* os) { *os << c.name; }

class PathExtDot : public ::testing::TestWithParam<PathExtCase> {};

TEST_P(PathExtDot, IsAddedOnceInTheProcessAndTheUsersEnvironment) {
  OrnTest::RedirectedRegistry registry;
  registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"Marker", L"x");
  const OrnTest::ScopedEnvironmentVariable redirect = registry.ForChildren();
  OrnTest::ScopedEnvironmentVariable pathExt(L"PATHEXT", GetParam().before);
  EXPECT_TRUE(OrnTest::ChildPrints(L"EnsurePathExtDot", GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Values, PathExtDot,
                         ::testing::Values(PathExtCase{"Missing", L".COM;.EXE", ".COM;.EXE;.|.COM;.EXE;."},
                                           PathExtCase{"Present", L".COM;.;.EXE", ".COM;.;.EXE|(none)"},
                                           PathExtCase{"PresentAfterBlank", L".COM .", ".COM .|(none)"},
                                           PathExtCase{"Unset", nullptr, ";.|;."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window of the test's own hears the broadcast.
LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WININICHANGE && lParam) {
    auto* heard = reinterpret_cast<std::vector<String>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    heard->push_back(reinterpret_cast<const wchar_t*>(lParam));
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST(SetEnvVar, SetsTheVariableAndTellsTheTopLevelWindows) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RecordingWindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"OrnTestsSetEnvVar";
  ::RegisterClassW(&windowClass);
  struct OwnWindow {
    HWND Handle;
    ~OwnWindow() { ::DestroyWindow(Handle); }
  } own{::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                          windowClass.hInstance, nullptr)};
  HWND window = own.Handle;
  ASSERT_NE(window, nullptr);
  std::vector<String> heard;
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&heard));

  OrnTest::ScopedEnvironmentVariable restore(L"ORN_TEST_SET_ENV_VAR", nullptr);
  Orn::SetEnvVar(L"ORN_TEST_SET_ENV_VAR", L"quiet", /*persist=*/false, /*broadcast=*/false);
  EXPECT_EQ(Rtl::EnvironmentVariable(L"ORN_TEST_SET_ENV_VAR"), L"quiet");
  EXPECT_EQ(heard, std::vector<String>{});
  Orn::SetEnvVar(L"ORN_TEST_SET_ENV_VAR", L"told", /*persist=*/false, /*broadcast=*/true);
  EXPECT_EQ(Rtl::EnvironmentVariable(L"ORN_TEST_SET_ENV_VAR"), L"told");
  EXPECT_EQ(heard, std::vector<String>{L"Environment"});
}

}  // namespace
