/*
 * Runs a scripted list of commands in a fresh child process and hands the parent test one answer
 * text per command. The parent redirects the registry, starts the child and captures its output.
 * The child looks each command up in a table, runs its handler and writes the answer between two
 * marker characters, by which the parent cuts the output apart again. The only state passed from
 * one command to the next here is the previous answer, which some handlers take as their input. A
 * raised error becomes the answer of its command, so the later commands still run.
 */
#include "unit/OrnLX/OrnLXUtils/storage/FolderChild.h"

#include <gtest/gtest.h>

#include <functional>

#include "OrnLX/OrnLXUtils.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestChild.h"
#include "support/TestFolders.h"
#include "support/TestHostShell.h"
#include "support/TestOutsideWine.h"
#include "support/TestRaiseObserver.h"
#include "support/TestRaised.h"
#include "support/TestRegistryRedirect.h"

namespace {

using OrnTest::String;

// The parser skips whatever stands outside a pair of these control characters, so an answer may
// hold spaces or line breaks. An answer that held the end marker itself would be cut short there.
constexpr wchar_t kStartOfAnswer = L'\x1D';
constexpr wchar_t kEndOfAnswer = L'\x1E';

// An exception from action passes straight through, so "done" is answered only when action
// returned normally. The child's main loop turns the exception into the answer.
String Done(const std::function<void()>& action) {
  action();
  return L"done";
}

String IsFolderText(const String& path) { return OrnTest::IsFolder(path) ? L"True" : L"False"; }

// The file the answer before named becomes a host link to target (relative
// to its folder): only the host removes a link safely.
String LinkTo(const String& previous, const String& target) {
  // Without a backslash rfind gives npos, and npos + 1 wraps to 0: the folder is then empty and
  // the whole text is the name.
  const std::size_t slash = previous.rfind(L'\\');
  const String folder = previous.substr(0, slash + 1);
  const String name = OrnTest::ShellWord(previous.substr(slash + 1));
  // ln -s does not replace an existing file, hence the rm first. The target is stored as given and
  // is resolved from the folder the link lies in, not from the current folder of whoever opens it.
  return OrnTest::RunHostCommand(folder,
                                 L"rm -f " + name + L" && ln -s " + OrnTest::ShellWord(target) + L" " + name) == 0
             ? L"done"
             : L"ln failed";
}

// "|"-joined "ClassName: Message" of each exception raised inside action,
// each given to onRaised first.
String RaisedInside(const std::function<void()>& action, OrnTest::RaiseObserver::Action onRaised = nullptr) {
  // The observer has to exist before action runs. It also sees exceptions that action catches
  // itself, which the return value of a call could not show.
  OrnTest::RaiseObserver observer(std::move(onRaised));
  action();
  String answer;
  for (const String& raised : observer.Raised()) answer += (answer.empty() ? L"" : L"|") + raised;
  return answer;
}

// A command's answer from its argument (after "Name:") and the answer before.
using Handler = String (*)(const String& argument, const String& previous);

// The handler is a plain function pointer, so the lambdas in the table cannot capture anything:
// all they need comes in as the argument or the previous answer.
struct Command {
  const wchar_t* name;
  Handler answer;
};

// The commands, as FolderChild.h lists them.
const Command kCommands[] = {
    {L"SetDataDir", [](const String& a, const String&) { return Done([&] { Orn::SetLocalAppDataDir(a); }); }},
    {L"LocalAppData", [](const String&, const String&) { return Orn::GetLocalAppDataDir(); }},
    {L"LocalAppDataKnown",
     [](const String&, const String&) { return String(Orn::LocalAppDataDirKnown() ? L"True" : L"False"); }},
    {L"WindowsLocalAppData", [](const String&, const String&) { return Orn::GetWindowsLocalAppDataDir(); }},
    {L"Documents", [](const String&, const String&) { return Orn::GetDocumentsDir(); }},
    {L"Temp", [](const String&, const String&) { return Orn::GetTempDir(); }},
    {L"SystemTemp", [](const String&, const String&) { return Orn::GetSystemTempDir(); }},
    {L"ProcessTemp", [](const String&, const String&) { return Orn::GetProcessTempDir(); }},
    {L"Pid", [](const String&, const String&) { return std::to_wstring(::GetCurrentProcessId()); }},
    {L"Unique", [](const String& a, const String&) { return Orn::GetUniqueTempFileName(a); }},
    {L"MakeTemp",
     [](const String& a, const String&) {
       // This call only yields a name, so the file is created here. Answering the name lets a
       // following LinkPreviousTo or the test itself work on that file.
       const String name = Orn::MakeTempFileName(a);
       OrnTest::WriteFileBytes(name, "temporary");
       return name;
     }},
    {L"Touch",
     [](const String& a, const String&) {
       // Without the extended prefix, so that ".." counts.
       const String path = Orn::GetProcessTempDir() + a;
       Rtl::UniqueHandle file(
           ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
       if (!file) Rtl::RaiseLastOSError();
       return String(L"done");
     }},
    {L"RegisterFolder", [](const String& a, const String&) { return Done([&] { Orn::RegisterTempFolder(a); }); }},
    {L"SetCurrentDir",
     [](const String& a, const String&) {
       return Done([&] {
         if (!::SetCurrentDirectoryW(a.c_str())) Rtl::RaiseLastOSError();
       });
     }},
    {L"SetEnv",
     [](const String& a, const String&) {
       // The split is at the first equals sign, so a value may hold more of them: "A=b=c" sets A
       // to "b=c".
       const std::size_t equals = a.find(L'=');
       const String value = a.substr(equals + 1);
       return Done([&] {
         // A null value is what makes Windows remove the variable.
         if (!::SetEnvironmentVariableW(a.substr(0, equals).c_str(), value.empty() ? nullptr : value.c_str()))
           Rtl::RaiseLastOSError();
       });
     }},
    {L"SetShellFolder",
     [](const String& a, const String&) {
       // The child's own keys: the registry is redirected for it.
       const std::size_t equals = a.find(L'=');
       const String value = a.substr(equals + 1);
       // The size is in bytes and includes the terminating null: a value of 3 characters passes (3
       // + 1) * 2 = 8.
       const LSTATUS result = ::RegSetKeyValueW(
           HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
           a.substr(0, equals).c_str(), REG_SZ, value.c_str(),
           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
       // Registry functions return their error code and do not report it through GetLastError, so
       // it is passed on explicitly.
       if (result != ERROR_SUCCESS) Rtl::RaiseLastOSError(static_cast<DWORD>(result));
       return String(L"done");
     }},
    {L"Native",
     [](const String& a, const String&) { return Orn::Wine_ConvertDosPathToNative(a, /*escapeQuotes=*/false); }},
    {L"Home", [](const String&, const String&) { return Orn::GetExpandedHomeDir(); }},
    {L"RemoveNonEmptyDir", [](const String& a, const String&) { return Done([&] { Orn::RemoveNonEmptyDir(a); }); }},
    // It raises nothing out: what it raised inside tells.
    {L"RemoveFolderTree",
     [](const String& a, const String&) {
       return RaisedInside([&] { Orn::RemoveFolderTree(a, /*allowUndo=*/false); });
     }},
    {L"EventLogDir", [](const String&, const String&) { return Orn::GetEventLogDir(); }},
    {L"LogError", [](const String& a, const String&) { return Done([&] { Orn::LogErrorEvent(a); }); }},
    // Every error raised meanwhile is logged in turn, as the exception report does.
    {L"LogErrorReportingRaises",
     [](const String& a, const String&) {
       // Two views of one call: the observer lists each error as it is raised, and the inner
       // wrapper tells what came out of LogErrorEvent at the end. An error that escapes thus shows
       // up twice, so two raises of which one escapes give three parts.
       String outcome;
       const String raised =
           RaisedInside([&] { outcome = OrnTest::RaisedClassAndMessage([&] { Orn::LogErrorEvent(a); }); },
                        [](const Rtl::Exception& e) { Orn::LogErrorEvent(e.Message()); });
       return (raised.empty() ? raised : raised + L"|") + outcome;
     }},
    {L"CountLogs",
     [](const String&, const String&) {
       Orn::TOrnStringList logs;
       Orn::ListFiles(Orn::GetEventLogDir(), logs, L"Log_*.txt");
       return std::to_wstring(logs.Count());
     }},
    {L"WriteLogs",
     [](const String& a, const String&) {
       return Done([&] {
         // Counts down, so "WriteLogs:3" writes "event 3", "event 2" and "event 1"; a count of 0
         // writes nothing.
         for (int i = std::stoi(a); i > 0; --i) Orn::WriteEventLogFile(L"event " + std::to_wstring(i));
       });
     }},
    {L"PruneEventLogs", [](const String&, const String&) { return Done(&Orn::PruneEventLogs); }},
    {L"CleanupTempFiles", [](const String&, const String&) { return Done(&Orn::CleanupTempFiles); }},
    {L"CleanupTempFolders", [](const String&, const String&) { return Done(&Orn::CleanupTempFolders); }},
    {L"CleanupProcessTempDirs", [](const String&, const String&) { return Done(&Orn::CleanupProcessTempDirs); }},
    {L"PreviousIsFolder", [](const String&, const String& previous) { return IsFolderText(previous); }},
    {L"LinkPreviousTo", [](const String& a, const String& previous) { return LinkTo(previous, a); }},
};

// "Name" or "Name:argument" answered by its handler.
String Answer(const String& command, const String& previous) {
  // Only the first colon separates, so the drive colon in "SetDataDir:C:\data" stays in the
  // argument. Without a colon, substr up to npos takes the whole command as the name.
  const std::size_t colon = command.find(L':');
  const String name = command.substr(0, colon);
  const String argument = colon == String::npos ? String() : command.substr(colon + 1);
  for (const Command& known : kCommands)
    if (name == known.name) return known.answer(argument, previous);
  return L"unknown command";
}

}  // namespace

// Answers every command in order, exactly once each, as the parent matches answers to commands by
// position.
ORN_TEST_CHILD(FolderAnswers) {
  String previous;
  for (const String& command : args) {
    String answer;
    const String raised = OrnTest::RaisedClassAndMessage([&] { answer = Answer(command, previous); });
    // "no exception" is the wrapper's text for a normal return; anything else replaces the answer.
    // The error text then also becomes the previous answer for the next command.
    if (raised != L"no exception") answer = raised;
    OrnTest::WriteChildOutput(kStartOfAnswer + answer + kEndOfAnswer);
    previous = answer;
  }
  // Zero even when commands raised: their errors travel as answers, and both callers expect a zero
  // exit code.
  return 0;
}

namespace OrnTest {

namespace {

// Collects the marked answers in order and stops at the first start marker without an end, as a
// child that broke off halfway would leave.
std::vector<String> ParseAnswers(const String& output, std::size_t expected) {
  std::vector<String> texts;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = output.find(kStartOfAnswer, position);
    const std::size_t end = start == String::npos ? String::npos : output.find(kEndOfAnswer, start);
    if (end == String::npos) break;
    // Takes the text strictly between the markers: with start at 4 and end at 9 it is the 4
    // characters from position 5.
    texts.push_back(output.substr(start + 1, end - start - 1));
    position = end + 1;
  }
  EXPECT_EQ(texts.size(), expected) << Rtl::WideToUtf8(output);
  // A wrong count has already failed the test by now, but the test goes on. Padding with empty
  // texts keeps indexing by command number within range.
  texts.resize(expected);
  return texts;
}

// Has to run before the child is started, since the child reads the override from the redirected
// registry. For a Wine host the registry stays as it is.
void RedirectForChild(RedirectedRegistry& registry, ChildHost host) {
  if (host == ChildHost::NotWine) OverrideNotWine(registry);
}

}  // namespace

// The registry and the environment variable that points the child at it are locals, so both last
// until the child has ended and its output is parsed.
FolderChildAnswers AskFolderChild(const std::vector<String>& commands, ChildHost host) {
  RedirectedRegistry registry;
  RedirectForChild(registry, host);
  const ScopedEnvironmentVariable redirect = registry.ForChildren();
  const ProcessResult result = RunAndCapture(ChildCommandLine(L"FolderAnswers", commands));
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  FolderChildAnswers answers;
  answers.Texts = ParseAnswers(Rtl::Utf8ToWide(result.output), commands.size());
  return answers;
}

FolderChildAnswers AskFolderChildThroughHost(const std::vector<String>& commands, ChildHost host,
                                             const String& hostAssignments) {
  RedirectedRegistry registry;
  RedirectForChild(registry, host);
  const ScopedEnvironmentVariable redirect = registry.ForChildren();
  TempFolder folder;
  // The shell applies assignments placed before a program to that program alone. WINEDEBUG
  // silences every channel but the errors of eventlog, so wine.txt holds little else.
  String command = hostAssignments + L" WINEDEBUG=-all,err+eventlog '" + String(ORN_WINE_LOADER) + L"' '" +
                   TestExePath() + L"' --orn-child FolderAnswers";
  // Inside single quotes the shell leaves backslashes, spaces and dollar signs alone, which DOS
  // paths need.
  for (const String& argument : commands) command += L" '" + argument + L"'";
  // Separate files keep Wine's messages out of the answers. Both lie in the temporary folder, so
  // they must be read before it goes out of scope.
  EXPECT_EQ(RunHostCommand(folder.Path(), command + L" >answers.txt 2>wine.txt"), 0);
  FolderChildAnswers answers;
  answers.Texts = ParseAnswers(Rtl::Utf8ToWide(ReadFileBytes(folder / L"answers.txt")), commands.size());
  answers.WineMessages = Rtl::Utf8ToWide(ReadFileBytes(folder / L"wine.txt"));
  return answers;
}

}  // namespace OrnTest
