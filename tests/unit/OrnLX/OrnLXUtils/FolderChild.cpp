/*
 * Runs folder, temporary-file and event-log calls in a child process and hands their results back
 * as text. The asking side redirects the registry, starts the test program with a list of commands
 * and cuts the answers out of its output. The child works through the commands in order within one
 * process, so what an earlier command set or created is still there for later ones. An Rtl
 * exception becomes the answer to its command and does not end the run. Each answer stands between
 * two marks, which lets the parser pass over any other output.
 */
#include "unit/OrnLX/OrnLXUtils/FolderChild.h"

#include <gtest/gtest.h>

#include "OrnLX/OrnLXUtils.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/Exceptions.h"
#include "runtime/TextConvert.h"
#include "runtime/Unique.h"
#include "runtime/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestRaiseObserver.h"
#include "support/TestRegistryRedirect.h"

namespace {

using OrnTest::String;

// Control characters, which Windows does not allow in file names. An end mark inside an answer
// would cut that answer short.
constexpr wchar_t kStartOfAnswer = L'\x1D';
constexpr wchar_t kEndOfAnswer = L'\x1E';

// Matches the name together with its colon, so LogError does not take LogErrorReportingRaises:x.
// The argument is all that follows, later colons included: SetDataDir:C:\x gives C:\x. Without a
// match the argument is left alone, which lets the caller try one name after another with the same
// variable.
bool Takes(const String& command, const wchar_t* name, String& argument) {
  const String prefix = String(name) + L":";
  if (command.rfind(prefix, 0) != 0) return false;
  argument = command.substr(prefix.size());
  return true;
}

// Errors are left to the calling loop, which turns them into answers. Commands with nothing to
// tell answer "done", and a misspelt one answers "unknown command", so it shows up when the test
// compares texts.
String Answer(const String& command) {
  String argument;
  if (Takes(command, L"SetDataDir", argument)) {
    Orn::SetLocalAppDataDir(argument);
    return L"done";
  }
  if (command == L"LocalAppData") return Orn::GetLocalAppDataDir();
  if (command == L"LocalAppDataKnown") return Orn::LocalAppDataDirKnown() ? L"True" : L"False";
  if (command == L"WindowsLocalAppData") return Orn::GetWindowsLocalAppDataDir();
  if (command == L"Documents") return Orn::GetDocumentsDir();
  if (command == L"Temp") return Orn::GetTempDir();
  if (command == L"SystemTemp") return Orn::GetSystemTempDir();
  if (command == L"ProcessTemp") return Orn::GetProcessTempDir();
  if (command == L"Pid") return std::to_wstring(::GetCurrentProcessId());
  if (Takes(command, L"Unique", argument)) return Orn::GetUniqueTempFileName(argument);
  if (Takes(command, L"MakeTemp", argument)) {
    const String name = Orn::MakeTempFileName(argument);
    // The file is really created, since the name alone would leave a later cleanup nothing to
    // remove.
    OrnTest::WriteFileBytes(name, "temporary");
    return name;
  }
  if (Takes(command, L"Touch", argument)) {
    // Without the extended prefix, so that ".." counts.
    const String path = Orn::GetProcessTempDir() + argument;
    Rtl::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Rtl::RaiseLastOSError();
    return L"done";
  }
  if (Takes(command, L"RegisterFolder", argument)) {
    Orn::RegisterTempFolder(argument);
    return L"done";
  }
  if (Takes(command, L"SetCurrentDir", argument)) {
    if (!::SetCurrentDirectoryW(argument.c_str())) Rtl::RaiseLastOSError();
    return L"done";
  }
  if (Takes(command, L"SetEnv", argument)) {
    // The argument must contain an equals sign and is split at the first one: A=b=c sets A to b=c.
    // An empty value is passed as null, which removes the variable, so TMPDIR= unsets TMPDIR.
    const std::size_t equals = argument.find(L'=');
    const String value = argument.substr(equals + 1);
    if (!::SetEnvironmentVariableW(argument.substr(0, equals).c_str(), value.empty() ? nullptr : value.c_str()))
      Rtl::RaiseLastOSError();
    return L"done";
  }
  if (Takes(command, L"SetShellFolder", argument)) {
    // The child's own keys: the registry is redirected for it.
    const std::size_t equals = argument.find(L'=');
    const String value = argument.substr(equals + 1);
    // The size is in bytes and includes the closing null: a value of 5 characters takes (5 + 1) *
    // 2 = 12 bytes.
    const LSTATUS result = ::RegSetKeyValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
        argument.substr(0, equals).c_str(), REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    // Registry calls return their error code and do not set the thread's last error, so the code
    // has to be passed on.
    if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
    return L"done";
  }
  if (Takes(command, L"Native", argument)) return Orn::Wine_ConvertDosPathToNative(argument, /*escapeQuotes=*/false);
  if (command == L"Home") return Orn::GetExpandedHomeDir();
  if (Takes(command, L"RemoveNonEmptyDir", argument)) {
    Orn::RemoveNonEmptyDir(argument);
    return L"done";
  }
  if (Takes(command, L"RemoveFolderTree", argument)) {
    // It raises nothing out: what it raised inside tells.
    OrnTest::RaiseObserver observer;
    Orn::RemoveFolderTree(argument, /*allowUndo=*/false);
    String answer;
    // Joined with bars in the order raised; an empty answer means that nothing was raised inside.
    for (const String& raised : observer.Raised()) answer += (answer.empty() ? L"" : L"|") + raised;
    return answer;
  }
  if (command == L"EventLogDir") return Orn::GetEventLogDir();
  if (Takes(command, L"LogError", argument)) {
    Orn::LogErrorEvent(argument);
    return L"done";
  }
  if (Takes(command, L"LogErrorReportingRaises", argument)) {
    // Every error raised meanwhile is logged in turn, as the exception report does.
    OrnTest::RaiseObserver observer([](const Rtl::Exception& raised) { Orn::LogErrorEvent(raised.Message()); });
    String outcome = L"no exception";
    try {
      Orn::LogErrorEvent(argument);
    } catch (const Rtl::Exception& e) {
      outcome = String(e.ClassName()) + L": " + e.Message();
    }
    // Errors seen on the way come first, each followed by a bar, and then what left the call. One
    // error handled inside gives its text, a bar and "no exception".
    String answer;
    for (const String& raised : observer.Raised()) answer += raised + L"|";
    return answer + outcome;
  }
  if (command == L"CountLogs") {
    Orn::TOrnStringList logs;
    Orn::ListFiles(Orn::GetEventLogDir(), logs, L"Log_*.txt");
    return std::to_wstring(logs.Count());
  }
  if (Takes(command, L"WriteLogs", argument)) {
    // Counts down, so WriteLogs:3 writes event 3, event 2 and event 1, and the newest event has
    // the lowest number. The argument must be a number; zero writes nothing.
    for (int i = std::stoi(argument); i > 0; --i) Orn::WriteEventLogFile(L"event " + std::to_wstring(i));
    return L"done";
  }
  if (command == L"PruneEventLogs") {
    Orn::PruneEventLogs();
    return L"done";
  }
  if (command == L"CleanupTempFiles") {
    Orn::CleanupTempFiles();
    return L"done";
  }
  if (command == L"CleanupTempFolders") {
    Orn::CleanupTempFolders();
    return L"done";
  }
  if (command == L"CleanupProcessTempDirs") {
    Orn::CleanupProcessTempDirs();
    return L"done";
  }
  return L"unknown command";
}

}  // namespace

ORN_TEST_CHILD(FolderAnswers) {
  // The text of the last answer, whatever command gave it. PreviousIsFolder must directly follow
  // the command that answered the path, because its own "True" or "False" takes the path's place.
  String previous;
  for (const String& command : args) {
    String answer;
    try {
      String target;
      if (command == L"PreviousIsFolder") {
        const DWORD attributes = ::GetFileAttributesW(previous.c_str());
        answer = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? L"True" : L"False";
      } else if (Takes(command, L"LinkPreviousTo", target)) {
        // The file the answer before named becomes a host link to target
        // (relative to its folder): only the host removes a link safely.
        const std::size_t slash = previous.rfind(L'\\');
        // The answer before must be a full path: Z:\tmp\a.txt splits into the folder Z:\tmp\,
        // where the host command runs, and the name a.txt, quoted for the shell.
        const String name = OrnTest::ShellWord(previous.substr(slash + 1));
        answer = OrnTest::RunHostCommand(previous.substr(0, slash + 1),
                                         L"rm -f " + name + L" && ln -s " + OrnTest::ShellWord(target) + L" " + name) == 0
                     ? L"done"
                     : L"ln failed";
      } else {
        answer = Answer(command);
      }
    } catch (const Rtl::Exception& e) {
      answer = String(e.ClassName()) + L": " + e.Message();
    }
    // An empty answer or an error is framed too, so the number of answers matches the number of
    // commands, as the parser expects.
    OrnTest::WriteChildOutput(kStartOfAnswer + answer + kEndOfAnswer);
    previous = answer;
  }
  return 0;
}

namespace OrnTest {

namespace {

// Returns exactly the expected number of texts, so a caller can pair them with its commands by
// index. A wrong count is recorded as a test failure, and the list is then cut or filled up with
// empty texts. A start mark without an end mark, as from a child that stopped midway, ends the
// search.
std::vector<String> ParseAnswers(const String& output, std::size_t expected) {
  std::vector<String> texts;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = output.find(kStartOfAnswer, position);
    const std::size_t end = start == String::npos ? String::npos : output.find(kEndOfAnswer, start);
    if (end == String::npos) break;
    // Leaves out both marks: with the start at 4 and the end at 9, it takes the 4 characters from
    // 5 to 8.
    texts.push_back(output.substr(start + 1, end - start - 1));
    position = end + 1;
  }
  EXPECT_EQ(texts.size(), expected) << Rtl::WideToUtf8(output);
  texts.resize(expected);
  return texts;
}

// Has to run before the child starts. Other hosts get no entry, so the child decides by itself
// whether it is under Wine.
void RedirectForChild(RedirectedRegistry& registry, ChildHost host) {
  if (host == ChildHost::NotWine)
    registry.WriteString(HKEY_CURRENT_USER, L"Software\\Wine", L"OrnivoxIsWine", L"False");
}

}  // namespace

FolderChildAnswers AskFolderChild(const std::vector<String>& commands, ChildHost host) {
  RedirectedRegistry registry;
  RedirectForChild(registry, host);
  // The redirected registry and this variable must both outlive the child's run, because the child
  // finds its keys through them.
  const ScopedEnvironmentVariable redirect = registry.ForChildren();
  const ProcessResult result = RunAndCapture(ChildCommandLine(L"FolderAnswers", commands));
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  FolderChildAnswers answers;
  answers.Texts = ParseAnswers(Rtl::Utf8ToWide(result.output), commands.size());
  return answers;
}

// Goes through the host's shell so that hostAssignments, written in front of the loader, are set
// in the host environment for this one command.
FolderChildAnswers AskFolderChildThroughHost(const std::vector<String>& commands, ChildHost host,
                                             const String& hostAssignments) {
  RedirectedRegistry registry;
  RedirectForChild(registry, host);
  const ScopedEnvironmentVariable redirect = registry.ForChildren();
  TempFolder folder;
  // WINEDEBUG silences Wine's debug output except for errors of the eventlog channel, which are
  // what WineMessages can then hold.
  String command = hostAssignments + L" WINEDEBUG=-all,err+eventlog '" + String(ORN_WINE_LOADER) + L"' '" +
                   TestExePath() + L"' --orn-child FolderAnswers";
  // Single quotes keep the shell from touching backslashes and spaces, so a command must not
  // contain a single quote itself.
  for (const String& argument : commands) command += L" '" + argument + L"'";
  // Output and error output go to separate files, so Wine's messages cannot land in the middle of
  // an answer.
  EXPECT_EQ(RunHostCommand(folder.Path(), command + L" >answers.txt 2>wine.txt"), 0);
  FolderChildAnswers answers;
  answers.Texts = ParseAnswers(Rtl::Utf8ToWide(ReadFileBytes(folder / L"answers.txt")), commands.size());
  answers.WineMessages = Rtl::Utf8ToWide(ReadFileBytes(folder / L"wine.txt"));
  return answers;
}

}  // namespace OrnTest
