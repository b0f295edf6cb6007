// The process runner, with the test binary itself as the child process and
// the host's /bin/sh started through Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/processes/Environment.h"
#include "OrnLX/OrnLXUtils/processes/Process.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"
#include "support/TestHangGuard.h"
#include "support/TestRaised.h"

namespace {

using Orn::String;
using Orn::TOrnStringList;
using OrnTest::ChildCommandLine;
using OrnTest::CurrentFolder;
using OrnTest::HostTempFolder;
using OrnTest::ScopedEnvironmentVariable;
using OrnTest::TempFolder;
using OrnTest::WaitForFile;

// --- Children -------------------------------------------------------------

void WriteStdOut(std::string_view bytes) {
  // WriteFile needs somewhere to put the count when no OVERLAPPED is passed, so it is taken here
  // and dropped.
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Copies its standard input to its standard output, byte for byte, until the
// input ends; exit code 3 when reading fails otherwise.
ORN_TEST_CHILD(EchoStdIn) {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // A pipe reports its end as a failed read with ERROR_BROKEN_PIPE once the last write handle is
    // closed, so that error is the normal way out and gives 0.
    if (!::ReadFile(input, buffer, sizeof buffer, &got, nullptr))
      return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : 3;
    // A successful read of no bytes is how a file, unlike a closed pipe, reports its end.
    if (got == 0) return 0;
    WriteStdOut(std::string_view(buffer, got));
  }
}

// Prints its working folder (UTF-8, one line).
ORN_TEST_CHILD(PrintWorkingFolder) {
  // The line feed ends the single line that the working folder tests expect to find.
  WriteStdOut(Rtl::WideToUtf8(OrnTest::CurrentFolder() + L"\n"));
  return 0;
}

// Prints its environment, one NAME=value entry a line (UTF-8).
ORN_TEST_CHILD(PrintEnvironment) {
  Rtl::UniqueEnvironmentStrings block(::GetEnvironmentStringsW());
  String text;
  // An empty entry closes the block; the test of the pointer itself covers a failed
  // GetEnvironmentStringsW.
  for (const wchar_t* entry = block.get(); entry && *entry; entry += std::wcslen(entry) + 1)
    text += String(entry) + L"\n";
  WriteStdOut(Rtl::WideToUtf8(text));
  return 0;
}

// stoi takes a sign, so "-1" becomes the exit code 0xFFFFFFFF. A missing argument makes at() throw
// rather than pass for code 0.
ORN_TEST_CHILD(ExitWithCode) { return std::stoi(args.at(0)); }

ORN_TEST_CHILD(SleepMs) {
  ::Sleep(static_cast<DWORD>(std::stoul(args.at(0))));
  return 0;
}

// Exit code 1 when the handle value (decimal) names the write end of a pipe
// in this process, which it can only have inherited; 0 otherwise.
ORN_TEST_CHILD(HoldsPipeWriteEnd) {
  // An inherited handle has the same value in the child as in the parent, so passing the number is
  // enough to look for it here.
  const auto handle = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::stoull(args.at(0))));
  // The child's own standard handles may happen to have the same value and be pipes themselves;
  // without this check they would be taken for the inherited write end.
  for (const DWORD standard : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
    if (::GetStdHandle(standard) == handle) return 0;
  DWORD flags = 0;
  // If nothing was inherited, the value may name no object at all or an unrelated one. Both calls
  // then rule it out, and the answer is 0.
  if (::GetFileType(handle) != FILE_TYPE_PIPE || !::GetNamedPipeInfo(handle, &flags, nullptr, nullptr, nullptr))
    return 0;
  // An anonymous pipe's write end is its client end.
  return (flags & PIPE_SERVER_END) ? 0 : 1;
}

// --- Helpers --------------------------------------------------------------

struct Captured {
  DWORD exitCode = 0;
  std::string output;
};

DWORD WaitAndGetExitCode(const Rtl::UniqueProcessInfo& process) {
  // An EXPECT is used because the fatal ASSERT macros work only in functions returning void. After
  // a timeout the function goes on and answers STILL_ACTIVE.
  EXPECT_EQ(::WaitForSingleObject(process.Process.get(), OrnTest::kHangGuardMs), WAIT_OBJECT_0);
  // Starting from STILL_ACTIVE keeps a failed query from looking like a successful exit with code
  // 0.
  DWORD exitCode = STILL_ACTIVE;
  ::GetExitCodeProcess(process.Process.get(), &exitCode);
  return exitCode;
}

// Starts through LaunchProcess with the child's standard output going to a
// file (a record that asks for standard handles), waits, and reads the file.
Captured LaunchCaptured(const String& commandLine, const String& workingFolder, const TOrnStringList* environment,
                        const String& stdInputText) {
  // Declared first so that it is destroyed last, after the output handle is closed and the file
  // has been read.
  TempFolder folder;
  const String outputPath = folder / L"output.bin";
  Captured result;
  {
    // The TRUE makes the file handle inheritable; the child could not use the handle value in its
    // start-up record otherwise.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Rtl::UniqueHandle output(::CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output) Rtl::RaiseLastOSError();
    STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
    // Without this flag the handle fields of the record are ignored. Input stays null here, while
    // output and error share one file, so error text would also show up in the captured bytes.
    record.dwFlags |= STARTF_USESTDHANDLES;
    record.hStdOutput = output.get();
    record.hStdError = output.get();
    Rtl::UniqueProcessInfo process =
        Orn::LaunchProcess(record, commandLine, workingFolder, 0, L"", L"", environment, stdInputText);
    // The wait comes before the block closes, so the child has finished writing when the file is
    // read.
    result.exitCode = WaitAndGetExitCode(process);
  }
  // By now the block has closed this process's write handle, so the reader does not have to share
  // the file with a writer.
  result.output = OrnTest::ReadFileBytes(outputPath);
  return result;
}

bool Contains(const std::vector<String>& lines, const String& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Takes off at most one backslash. The folder tests apply it to both sides, since a folder may be
// reported with or without the last one.
String WithoutTrailingBackslash(String path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// --- Start-up record ------------------------------------------------------

TEST(StartupRecord, InitStartupInfoSetsOnlySizeFlagAndMode) {
  const STARTUPINFOW record = Orn::InitStartupInfo(SW_SHOWNORMAL);
  // Everything not set below is zero, and the comparison covers the whole structure, so one extra
  // field filled in by InitStartupInfo makes the test fail.
  STARTUPINFOW expected{};
  expected.cb = sizeof(STARTUPINFOW);
  expected.dwFlags = STARTF_USESHOWWINDOW;
  expected.wShowWindow = SW_SHOWNORMAL;
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
}

TEST(StartupRecord, AttachStdInputKeepsGivenOutputAndFillsTheRest) {
  STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
  // These two values stand for no real object; they only need to differ from each other and from
  // null.
  HANDLE given = reinterpret_cast<HANDLE>(0x1234);
  HANDLE input = reinterpret_cast<HANDLE>(0x5678);
  record.hStdOutput = given;
  Orn::AttachStdInput(record, input);
  EXPECT_EQ(record.dwFlags, static_cast<DWORD>(STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES));
  EXPECT_EQ(record.hStdInput, input);
  EXPECT_EQ(record.hStdOutput, given);
  // The error field was null in the record, so it is filled with this process's own handle, while
  // the output field set above is kept.
  EXPECT_EQ(record.hStdError, ::GetStdHandle(STD_ERROR_HANDLE));
}

// --- Accounts -------------------------------------------------------------

struct AccountCase {
  const wchar_t* account;
  const wchar_t* domain;
  const wchar_t* user;
};

class SplitDomainUserCases : public ::testing::TestWithParam<AccountCase> {};

TEST_P(SplitDomainUserCases, SplitsAtTheFirstBackslash) {
  // Both start with old text, so an account without a domain must clear the domain and not just
  // leave it alone.
  String domain = L"old", user = L"old";
  // Only the first backslash divides: "A\B\c" gives the domain "A" and the user "B\c", and a
  // leading backslash gives an empty domain.
  Orn::SplitDomainUser(GetParam().account, domain, user);
  EXPECT_EQ(domain, GetParam().domain);
  EXPECT_EQ(user, GetParam().user);
}

INSTANTIATE_TEST_SUITE_P(Accounts, SplitDomainUserCases,
                         ::testing::Values(AccountCase{L"CORP\\alice", L"CORP", L"alice"},
                                           AccountCase{L"alice", L"", L"alice"},
                                           AccountCase{L"A\\B\\c", L"A", L"B\\c"},
                                           AccountCase{L"\\bob", L"", L"bob"}, AccountCase{L"", L"", L""}));

// --- Standard input -------------------------------------------------------

struct StdInputCase {
  // Becomes the suffix of the test's name, where GoogleTest accepts letters, digits and
  // underscores but no blanks.
  const char* name;
  // An owning string, since the largest text is built at run time and is no literal.
  String text;
};

class LaunchProcessStdInput : public ::testing::TestWithParam<StdInputCase> {};

TEST_P(LaunchProcessStdInput, ChildReadsExactlyTheTextAsUtf16LeThenEnd) {
  const String& text = GetParam().text;
  const Captured run = LaunchCaptured(ChildCommandLine(L"EchoStdIn"), L"", nullptr, text);
  EXPECT_EQ(run.exitCode, 0u);
  // wchar_t has two bytes on Windows, so "x" must arrive as 78 00. No byte order mark comes before
  // the text and no NUL follows it.
  const std::string expected(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  ASSERT_EQ(run.output.size(), expected.size());
  // Compared as a plain condition so that a failure does not print a megabyte of bytes; the size
  // was checked separately above.
  EXPECT_TRUE(run.output == expected);
}

// 512 * 1024 characters of two bytes make 1 MiB, at least sixteen reads of the child's 64 KiB
// buffer, so the text has to be fed while the child drains the pipe. The last character of the
// mixed text takes two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Texts, LaunchProcessStdInput,
    ::testing::Values(StdInputCase{"Ascii", L"echo hello"},
                      StdInputCase{"LinesAndNonAscii", L"Gr\u00FC\u00DFe \u2713\r\nline 2\n\U0001F600"},
                      StdInputCase{"OneCharacter", L"x"}, StdInputCase{"OneMegabyte", String(512 * 1024, L'q')}),
    [](const auto& info) { return std::string(info.param.name); });

// Another thread may start a process that inherits handles at any moment.
// Were the input pipe's write end inheritable for an instant, such a process
// could hold it, and the reader of the pipe would never see its input end.
// The runner reaches CreatePipe through this executable's import slot; the
// test swaps the slot so that a process inheriting handles starts in the very
// moment after the pipe is made.
using CreatePipeRoutine = decltype(&::CreatePipe);
#ifdef _WIN64
// The asm label binds this variable to the pointer through which imported calls to CreatePipe go,
// so assigning to it redirects those calls.
extern "C" CreatePipeRoutine gCreatePipeImport asm("__imp_CreatePipe");
#else
// On 32-bit targets the symbol has one more underscore and the stdcall suffix: four parameters of
// four bytes give @16.
extern "C" CreatePipeRoutine gCreatePipeImport asm("__imp__CreatePipe@16");
#endif

// Redirects one import slot for the lifetime of the object. The destructor puts the old routine
// back even when the guarded code throws, so later tests call the real one.
class ImportSlotSwap {
 public:
  // The old value is saved in the initialiser list, before the body overwrites the slot.
  ImportSlotSwap(CreatePipeRoutine& slot, CreatePipeRoutine replacement) : FSlot(slot), FSaved(slot) {
    Write(replacement);
  }
  // A copy would write the saved routine back a second time, perhaps while another swap is in
  // force.
  ImportSlotSwap(const ImportSlotSwap&) = delete;
  ImportSlotSwap& operator=(const ImportSlotSwap&) = delete;
  ~ImportSlotSwap() { Write(FSaved); }

 private:
  void Write(CreatePipeRoutine value) {
    DWORD protection = 0;
    // Import slots may lie in a read-only page, so the page is made writable for the store and
    // then gets its former protection back.
    EXPECT_TRUE(::VirtualProtect(&FSlot, sizeof FSlot, PAGE_READWRITE, &protection));
    FSlot = value;
    ::VirtualProtect(&FSlot, sizeof FSlot, protection, &protection);
  }

  // A reference to the slot itself, which therefore has to outlive this object; the one used here
  // is global.
  CreatePipeRoutine& FSlot;
  CreatePipeRoutine FSaved;
};

// Starts the witness child, inheriting handles, and answers its exit code.
DWORD WitnessInherits(HANDLE writeEnd) {
  STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
  // Kept in a non-const string because CreateProcessW may write into the command line buffer it is
  // given.
  String commandLine =
      ChildCommandLine(L"HoldsPipeWriteEnd", {std::to_wstring(reinterpret_cast<UINT_PTR>(writeEnd))});
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, /*bInheritHandles=*/TRUE, 0, nullptr, nullptr,
                        &record, &info)) {
    ADD_FAILURE() << "witness not started: " << ::GetLastError();
    // STILL_ACTIVE is neither of the witness's answers, 0 and 1, so a failed start cannot pass for
    // a result.
    return STILL_ACTIVE;
  }
  // The temporary owns both handles until the end of this statement, so they stay open during the
  // wait.
  return WaitAndGetExitCode(Rtl::UniqueProcessInfo::Adopt(info));
}

// The replacement must be a plain function with CreatePipe's signature and cannot carry state of
// its own, so the real routine and the answers are kept in statics.
struct PipeMoment {
  static inline CreatePipeRoutine RealCreatePipe = nullptr;
  static inline std::vector<DWORD> Witnessed;

  static BOOL WINAPI CreatePipeThenStartWitness(PHANDLE readEnd, PHANDLE writeEnd, LPSECURITY_ATTRIBUTES attributes,
                                                DWORD size) {
    // Called through the saved pointer: the slot now leads to this function, and calling
    // CreatePipe by name would come back here without end.
    const BOOL made = RealCreatePipe(readEnd, writeEnd, attributes, size);
    // The witness runs to its end before the caller gets the pipe back, so nothing the caller does
    // later to the handle can hide that it was inheritable. The write end is read only if the pipe
    // was made.
    if (made) Witnessed.push_back(WitnessInherits(*writeEnd));
    return made;
  }
};

TEST(LaunchProcessInputPipe, AProcessStartedAsThePipeIsMadeGetsNoWriteEnd) {
  {
    // The witness does see a write end that may be inherited.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Rtl::UniqueHandle readEnd, writeEnd;
    ASSERT_TRUE(::CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0));
    // Without this control a witness that answered 0 in every case would let the real check below
    // pass.
    ASSERT_EQ(WitnessInherits(writeEnd.get()), 1u);
  }
  // Must be read before the swap; afterwards the slot holds the replacement, which would then call
  // itself.
  PipeMoment::RealCreatePipe = gCreatePipeImport;
  // The static list outlives a test run, so answers from a repeated run would otherwise add up.
  PipeMoment::Witnessed.clear();
  Captured run;
  {
    ImportSlotSwap swap(gCreatePipeImport, &PipeMoment::CreatePipeThenStartWitness);
    // The text must not be empty, or there would be no input to make a pipe for.
    run = LaunchCaptured(ChildCommandLine(L"EchoStdIn"), L"", nullptr, L"input");
  }
  // The braces give a list with the single element 0: the pipe was made exactly once through the
  // slot, and the witness did not hold its write end.
  EXPECT_EQ(PipeMoment::Witnessed, std::vector<DWORD>{0});
  EXPECT_EQ(run.exitCode, 0u);
  const String input = L"input";
  // The launch still has to work while watched: five characters arrive as ten bytes.
  EXPECT_EQ(run.output, std::string(reinterpret_cast<const char*>(input.data()), input.size() * sizeof(wchar_t)));
}

TEST(LaunchProcessOptions, StdInputWithAnotherUserIsRefused) {
  STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
  const OrnTest::Raised<Rtl::Exception> raised([&] {
    // Passing both a user and an input text is what triggers the refusal; either one alone is
    // accepted as an argument.
    Orn::LaunchProcess(record, ChildCommandLine(L"EchoStdIn"), L"", 0, L"CORP\\alice", L"secret", nullptr, L"text");
  });
  // The class name is compared because a derived class such as EOSError would satisfy the template
  // argument as well.
  EXPECT_STREQ(raised.ClassName(), L"Exception");
  EXPECT_EQ(raised.Message(), L"Internal Error: cannot inherit handles while running process as another user.");
}

// --- Working folder and environment of the new process ---------------------

// The child's output, line by line.
std::vector<String> Lines(const std::string& utf8) { return OrnTest::SplitLines(Rtl::Utf8ToWide(utf8)); }

TEST(LaunchProcessOptions, WorkingFolderIsTheGivenOne) {
  TempFolder folder;
  const Captured run = LaunchCaptured(ChildCommandLine(L"PrintWorkingFolder"), folder.Path(), nullptr, L"");
  // Stops here when there is no line, since the next statement reads the first one.
  ASSERT_EQ(Lines(run.output).size(), 1u);
  EXPECT_EQ(WithoutTrailingBackslash(Lines(run.output)[0]), WithoutTrailingBackslash(folder.Path()));
}

TEST(LaunchProcessOptions, EmptyWorkingFolderIsTheCallersOne) {
  const Captured run = LaunchCaptured(ChildCommandLine(L"PrintWorkingFolder"), L"", nullptr, L"");
  ASSERT_EQ(Lines(run.output).size(), 1u);
  EXPECT_EQ(WithoutTrailingBackslash(Lines(run.output)[0]), WithoutTrailingBackslash(CurrentFolder()));
}

TEST(LaunchProcessOptions, GivenEnvironmentReplacesTheCallersOne) {
  ScopedEnvironmentVariable parentOnly(L"ORN_TEST_PARENT_ONLY", L"1");
  TOrnStringList environment;
  Orn::GetCurrentEnvironment(environment);
  // Deleting moves the next entry to index i, so i steps back first: after removing entry 4, the
  // old entry 5 is looked at as the new 4 and not skipped.
  for (int i = 0; i < environment.Count(); ++i)
    if (environment.Strings(i).starts_with(L"ORN_TEST_PARENT_ONLY=")) environment.Delete(i--);
  environment.Add(L"ORN_TEST_GIVEN=two words \u00E9");

  // The child's environment is the list alone. The variable taken out of it is still set in this
  // process, so finding it in the output would mean that the caller's block was used.
  const std::vector<String> lines =
      Lines(LaunchCaptured(ChildCommandLine(L"PrintEnvironment"), L"", &environment, L"").output);
  EXPECT_TRUE(Contains(lines, L"ORN_TEST_GIVEN=two words \u00E9"));
  EXPECT_FALSE(Contains(lines, L"ORN_TEST_PARENT_ONLY=1"));
}

TEST(LaunchProcessOptions, NoEnvironmentInheritsTheCallersOne) {
  ScopedEnvironmentVariable parentOnly(L"ORN_TEST_PARENT_ONLY", L"inherited");
  const std::vector<String> lines =
      Lines(LaunchCaptured(ChildCommandLine(L"PrintEnvironment"), L"", nullptr, L"").output);
  EXPECT_TRUE(Contains(lines, L"ORN_TEST_PARENT_ONLY=inherited"));
}

TEST(LaunchProcessOptions, MissingProgramRaisesTheSystemError) {
  TempFolder folder;
  STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
  // The quotes keep the path one name even if the temporary folder contains blanks; CreateProcess
  // would otherwise try shorter pieces of it as the program.
  const OrnTest::Raised<Rtl::EOSError> raised(
      [&] { Orn::LaunchProcess(record, L"\"" + folder.Path() + L"missing.exe\"", L"", 0, L"", L"", nullptr, L""); });
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(raised.Message(), L"System Error.  Code: 2.\r\n" + Rtl::SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

// Wine's CreateProcessWithLogonW fails without setting an error code, which
// gives the runtime's text for a failure without a code.
TEST(LaunchProcessAsUser, FailureUnderWineCarriesNoErrorCode) {
  STARTUPINFOW record = Orn::InitStartupInfo(SW_HIDE);
  const OrnTest::Raised<Rtl::EOSError> raised([&] {
    // The input text is empty on purpose: with a text, the call would be refused before any logon
    // is tried.
    Orn::LaunchProcess(record, ChildCommandLine(L"ExitWithCode", {L"0"}), L"", 0, L"CORP\\alice", L"secret", nullptr,
                       L"");
  });
  EXPECT_EQ(raised.ErrorCode(), 0u);
  EXPECT_EQ(raised.Message(), L"A call to an OS function failed");
}

// --- Entry points ---------------------------------------------------------

TEST(RunProcess, ReturnsAtOnceWithIdsOnlyWhileTheProcessRuns) {
  // The child sleeps for a minute, far longer than the checks below take, so it is still running
  // when they look at it.
  const PROCESS_INFORMATION info = Orn::RunProcess(ChildCommandLine(L"SleepMs", {L"60000"}), L"", SW_HIDE,
                                                   NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L"");
  // The ids are all the caller gets, so there is no handle for it to close.
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_EQ(info.hThread, nullptr);
  ASSERT_NE(info.dwProcessId, 0u);
  EXPECT_NE(info.dwThreadId, 0u);

  // With no handle in the record, the process is opened by its id, with just the rights to wait
  // for it and to end it.
  Rtl::UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, info.dwProcessId));
  ASSERT_TRUE(process.valid());
  // A timeout of 0 only asks for the state: WAIT_TIMEOUT means the child is still running, so
  // RunProcess did not wait. It is then ended rather than left to sleep out its minute.
  EXPECT_EQ(::WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ::TerminateProcess(process.get(), 0);
}

class RunProcessWaitExitCodes : public ::testing::TestWithParam<int> {};

TEST_P(RunProcessWaitExitCodes, AnswersTheChildsExitCode) {
  const int code = GetParam();
  // Exit codes are unsigned in Windows but come back as int, so -1 travels as 0xFFFFFFFF and must
  // be -1 again here.
  EXPECT_EQ(Orn::RunProcessWait(ChildCommandLine(L"ExitWithCode", {std::to_wstring(code)}), L"", SW_HIDE,
                                NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L""),
            code);
}

INSTANTIATE_TEST_SUITE_P(Codes, RunProcessWaitExitCodes, ::testing::Values(0, 2, 255, -1));

TEST(RunProcessAndCheck, ZeroExitCodePasses) {
  EXPECT_NO_THROW(Orn::RunProcessAndCheck(ChildCommandLine(L"ExitWithCode", {L"0"}), L"", SW_HIDE,
                                          NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L""));
}

TEST(RunProcessAndCheck, NonZeroExitCodeNamesCommandAndCode) {
  // The negative code shows that the message prints it signed, as (-5) and not as 4294967291.
  for (const int code : {2, -5}) {
    const String commandLine = ChildCommandLine(L"ExitWithCode", {std::to_wstring(code)});
    const OrnTest::Raised<Orn::EExtraInfoException> raised(
        [&] { Orn::RunProcessAndCheck(commandLine, L"", SW_HIDE, NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L""); });
    EXPECT_EQ(raised.Message(),
              L"Process \"" + commandLine + L"\" failed with exit code (" + std::to_wstring(code) + L")");
    // The extra information is the bare command line, without the quotes and the wording of the
    // message.
    EXPECT_EQ(raised.ExtraInfo(), commandLine);
  }
}

// --- The host shell through Wine -------------------------------------------

// What Wine leaves after starting a host program: no process handle, and a
// thread field that may hold the value of a live handle of this process.
TEST(AdoptStartedProcess, ARecordWithoutProcessHandleTakesNothingOver) {
  Rtl::UniqueHandle live(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(live);
  // The process handle is null while the thread field names the live event. Taking the thread over
  // on its own would close a handle that belongs to someone else.
  const PROCESS_INFORMATION info{nullptr, live.get(), 1234, 5678};
  {
    const Rtl::UniqueProcessInfo adopted = Orn::AdoptStartedProcess(info);
    EXPECT_FALSE(adopted.Process);
    EXPECT_FALSE(adopted.Thread);
    EXPECT_EQ(adopted.ProcessId, 0u);
    EXPECT_EQ(adopted.ThreadId, 0u);
  }
  DWORD flags = 0;
  // The adopted record has been destroyed by now, and GetHandleInformation fails on a closed
  // handle, so success means the event was left alone.
  EXPECT_TRUE(::GetHandleInformation(live.get(), &flags)) << "the live handle was closed";
}

TEST(AdoptStartedProcess, ARecordWithProcessHandleIsOwned) {
  STARTUPINFOW startup = Orn::InitStartupInfo(SW_HIDE);
  PROCESS_INFORMATION info{};
  String line = ChildCommandLine(L"ExitWithCode", {L"7"});
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  // From here on the adopted record owns both handles, so the test does not close those in info
  // itself.
  const Rtl::UniqueProcessInfo adopted = Orn::AdoptStartedProcess(info);
  EXPECT_EQ(adopted.Process.get(), info.hProcess);
  EXPECT_EQ(adopted.Thread.get(), info.hThread);
  EXPECT_EQ(adopted.ProcessId, info.dwProcessId);
  EXPECT_EQ(adopted.ThreadId, info.dwThreadId);
  // Stops on a timeout, since the exit code would then be STILL_ACTIVE and say nothing about the
  // child.
  ASSERT_EQ(::WaitForSingleObject(adopted.Process.get(), OrnTest::kHangGuardMs), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  EXPECT_TRUE(::GetExitCodeProcess(adopted.Process.get(), &exitCode));
  EXPECT_EQ(exitCode, 7u);
}

TEST(RunProcessWaitHostShell, ShellScriptAnswersZeroWithoutWaiting) {
  HostTempFolder folder;
  // The shell sees the folder by its native path and the test by its DOS path. The script exits
  // with 3, so the 0 expected below cannot be its own exit code.
  OrnTest::WriteFileBytes(
      folder.DosPath() + L"script.sh",
      Rtl::WideToUtf8(L"sleep 1\necho done > \"" + folder.NativePath() + L"marker.txt\"\nexit 3\n"));
  // The marker is deleted on each pass, or the one left by the first shell would make the second
  // pass without running.
  for (const wchar_t* shell : {L"/bin/sh ", L"/bin/bash "}) {
    ::DeleteFileW((folder.DosPath() + L"marker.txt").c_str());
    EXPECT_EQ(Orn::RunProcessWait(shell + folder.NativePath() + L"script.sh", L"", SW_HIDE, NORMAL_PRIORITY_CLASS,
                                  L"", L"", nullptr, L""),
              0);
    EXPECT_TRUE(WaitForFile(folder.DosPath() + L"marker.txt")) << "the script did not run under " << shell;
  }
}

// Only "/bin/sh " with its space counts: a tab also separates the arguments
// for Wine, but such a command is waited for, and Wine gave no handle.
TEST(RunProcessWaitHostShell, ShellWithoutTrailingSpaceIsWaitedForAndFails) {
  const OrnTest::Raised<Rtl::EOSError> raised([&] {
    Orn::RunProcessWait(L"/bin/sh\t-c \"exit 0\"", L"", SW_HIDE, NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L"");
  });
  // The wait is given the null process handle, which is where this error code comes from.
  EXPECT_EQ(raised.ErrorCode(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(RunProcessWaitHostShell, RunProcessOfTheShellGivesAnEmptyRecord) {
  HostTempFolder folder;
  const PROCESS_INFORMATION info =
      Orn::RunProcess(L"/bin/sh -c \"echo done > " + folder.NativePath() + L"marker.txt\"", L"", SW_HIDE,
                      NORMAL_PRIORITY_CLASS, L"", L"", nullptr, L"");
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_EQ(info.hThread, nullptr);
  EXPECT_EQ(info.dwProcessId, 0u);
  EXPECT_EQ(info.dwThreadId, 0u);
  // The record holds no id to look for, so the marker file is the one sign that the shell really
  // ran.
  EXPECT_TRUE(WaitForFile(folder.DosPath() + L"marker.txt"));
}

}  // namespace
