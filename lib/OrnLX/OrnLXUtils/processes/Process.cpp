/*
 * Starts programs with CreateProcessW, or with CreateProcessWithLogonW when a user account is
 * given. StartProcess makes the start-up record and passes it to LaunchProcess, which prepares the
 * input pipe and the environment block and picks one of the two routes. RunProcess, RunProcessWait
 * and RunProcessAndCheck build on it: the first lets go at once, the second waits for the exit
 * code, the third raises when that code is not zero. Input text cannot be combined with a user
 * account, because it needs inherited handles.
 */
#include "OrnLX/OrnLXUtils/processes/Process.h"

#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/Strings.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/processes/Environment.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"

namespace Orn {

namespace {

// Command-line prefixes by which Wine starts the host's own shell.
constexpr const wchar_t* kBashPrefix = L"/bin/bash ";
// The trailing blank keeps a longer program name that merely begins with sh from matching.
constexpr const wchar_t* kShPrefix = L"/bin/sh ";

// Owns both ends; the reader sees the end of its input only after Write has closed, which happens
// when LaunchProcess returns.
struct InputPipe {
  Rtl::UniqueHandle Read;
  Rtl::UniqueHandle Write;
};

// A pipe that already holds the whole text, so that the new process finds all
// of it when it starts. The text is UTF-16LE without a byte-order mark, which
// is how a String lies in memory.
InputPipe MakeFilledInputPipe(const String& text) {
  // Counted in bytes, not characters: abc takes 6.
  const std::size_t byteCount = text.size() * sizeof(wchar_t);
  // A larger count would be cut short by the cast to DWORD, and only part of the text would be
  // sent.
  if (byteCount > MAXDWORD) Rtl::RaiseRangeError();
  const DWORD expected = static_cast<DWORD>(byteCount);

  InputPipe pipe;
  // The buffer is requested at the size of the whole text, because the write below comes before
  // there is a reader and would block on a full pipe.
  if (!::CreatePipe(pipe.Read.put(), pipe.Write.put(), nullptr, expected)) Rtl::RaiseLastOSError();
  // Only the read end goes to the new process: while any process held a copy
  // of the write end, the reader's input would never reach its end. The write
  // end is never inheritable, not even for a moment in which another thread
  // might start a process that inherits handles.
  if (!::SetHandleInformation(pipe.Read.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) Rtl::RaiseLastOSError();

  DWORD written = 0;
  if (!::WriteFile(pipe.Write.get(), text.data(), expected, &written, nullptr)) {
    // A failure that left no error code goes on to the byte count below, which raises when the
    // count is short.
    const DWORD error = ::GetLastError();
    if (error != 0) Rtl::RaiseLastOSError(error);
  }
  if (written != expected)
    throw Rtl::Exception(
        Rtl::Format(L"Internal Error: %d bytes were written to input stream, but %d bytes were expected.",
                    {static_cast<std::int64_t>(written), static_cast<std::int64_t>(expected)}));
  return pipe;
}

// With a null folder the new process starts in the caller's current folder.
const wchar_t* FolderOrNull(const String& folder) noexcept { return folder.empty() ? nullptr : folder.c_str(); }

// With LOGON_NETCREDENTIALS_ONLY the account serves network access only: locally the program runs
// as the caller, and the system does not check the credentials at the start. The environment block
// is UTF-16, so creationFlags must already carry CREATE_UNICODE_ENVIRONMENT when one is passed.
Rtl::UniqueProcessInfo LaunchAsUser(STARTUPINFOW& startupInfo, const String& commandLine,
                                    const String& workingFolder, DWORD creationFlags, const String& userAccount,
                                    const String& password, String* environmentBlock) {
  String domain, user;
  SplitDomainUser(userAccount, domain, user);
  String mutableLine = commandLine;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessWithLogonW(user.c_str(), domain.c_str(), password.c_str(), LOGON_NETCREDENTIALS_ONLY, nullptr,
                                 mutableLine.data(), creationFlags,
                                 environmentBlock ? environmentBlock->data() : nullptr, FolderOrNull(workingFolder),
                                 &startupInfo, &info))
    Rtl::RaiseLastOSError();
  return AdoptStartedProcess(info);
}

// CreateProcessW; answers 0 on success, else the thread's last error.
DWORD TryCreateProcess(STARTUPINFOW& startupInfo, const String& commandLine, const String& workingFolder,
                       bool inheritHandles, DWORD creationFlags, String* environmentBlock,
                       PROCESS_INFORMATION& info) {
  // The system may write into the command line.
  String mutableLine = commandLine;
  // No application name is given, so the system takes the program from the start of the command
  // line; a path with blanks has to come quoted.
  if (::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, inheritHandles, creationFlags,
                       environmentBlock ? environmentBlock->data() : nullptr, FolderOrNull(workingFolder),
                       &startupInfo, &info))
    return 0;
  // Evaluated before the local copy of the line is destroyed, so that cleanup cannot change the
  // error.
  return ::GetLastError();
}

// Makes at most two attempts. Only ERROR_ELEVATION_REQUIRED leads to the second; any other error
// of the first is raised.
Rtl::UniqueProcessInfo LaunchAsCaller(STARTUPINFOW& startupInfo, const String& commandLine,
                                      const String& workingFolder, bool inheritHandles, DWORD creationFlags,
                                      const TOrnStringList* environment, String* environmentBlock) {
  PROCESS_INFORMATION info{};
  DWORD error = TryCreateProcess(startupInfo, commandLine, workingFolder, inheritHandles, creationFlags,
                                 environmentBlock, info);
  if (error == ERROR_ELEVATION_REQUIRED) {
    // A program that asks for elevation runs with the caller's rights instead.
    String invokerBlock = BuildEnvironmentBlock(*MakeRunAsInvokerEnvironment(environment));
    // The flag is added here because the first attempt may have had no block, and so no flag.
    error = TryCreateProcess(startupInfo, commandLine, workingFolder, inheritHandles,
                             creationFlags | CREATE_UNICODE_ENVIRONMENT, &invokerBlock, info);
  }
  if (error != 0) Rtl::RaiseLastOSError(error);
  return AdoptStartedProcess(info);
}

bool StartsHostShell(const String& commandLine) {
  return StartsStr(commandLine, kBashPrefix) || StartsStr(commandLine, kShPrefix);
}

}  // namespace

// A start can succeed without a process handle, as with the host's shell under Wine; the empty
// owner returned then is what RunProcessWait tests for.
Rtl::UniqueProcessInfo AdoptStartedProcess(const PROCESS_INFORMATION& info) noexcept {
  if (!info.hProcess) return Rtl::UniqueProcessInfo();
  return Rtl::UniqueProcessInfo::Adopt(info);
}

// The window setting counts only with STARTF_USESHOWWINDOW. The standard handles start as null,
// which AttachStdInput takes as not set.
STARTUPINFOW InitStartupInfo(WORD showWindow) noexcept {
  STARTUPINFOW startupInfo{};
  startupInfo.cb = sizeof startupInfo;
  startupInfo.dwFlags = STARTF_USESHOWWINDOW;
  startupInfo.wShowWindow = showWindow;
  return startupInfo;
}

// STARTF_USESTDHANDLES covers all three handles, so output and error need values as well: those
// already set are kept, the others become this process's own. The read handle stays the caller's
// and must be open until the process has been created.
void AttachStdInput(STARTUPINFOW& startupInfo, HANDLE readHandle) noexcept {
  startupInfo.dwFlags |= STARTF_USESTDHANDLES;
  startupInfo.hStdInput = readHandle;
  if (!startupInfo.hStdOutput) startupInfo.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (!startupInfo.hStdError) startupInfo.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
}

// Splits at the first backslash: OFFICE\ann gives OFFICE and ann, while ann alone gives an empty
// domain.
void SplitDomainUser(const String& userAccount, String& domain, String& user) {
  const std::size_t backslash = userAccount.find(L'\\');
  if (backslash == String::npos) {
    domain.clear();
    user = userAccount;
  } else {
    domain = userAccount.substr(0, backslash);
    user = userAccount.substr(backslash + 1);
  }
}

// With input text, startupInfo is changed and still holds the read handle's value after the pipe
// has closed, so the record serves for one start only.
Rtl::UniqueProcessInfo LaunchProcess(STARTUPINFOW& startupInfo, const String& commandLine,
                                     const String& workingFolder, DWORD creationFlags, const String& userAccount,
                                     const String& password, const TOrnStringList* environment,
                                     const String& stdInputText) {
  // Owned until the new process has its copy of the read end.
  InputPipe input;
  // Empty text makes no pipe and leaves the caller's handle settings as they are.
  if (!stdInputText.empty()) {
    input = MakeFilledInputPipe(stdInputText);
    AttachStdInput(startupInfo, input.Read.get());
  }

  String environmentBlock;
  // A null environment lets the new process take over the caller's variables; an empty list does
  // not mean the same.
  if (environment) {
    environmentBlock = BuildEnvironmentBlock(*environment);
    creationFlags |= CREATE_UNICODE_ENVIRONMENT;
  }
  String* block = environment ? &environmentBlock : nullptr;

  // Must follow AttachStdInput, which sets this flag; read earlier, it would miss the pipe and the
  // process would not inherit its input.
  const bool inheritHandles = (startupInfo.dwFlags & STARTF_USESTDHANDLES) != 0;
  if (userAccount.empty())
    return LaunchAsCaller(startupInfo, commandLine, workingFolder, inheritHandles, creationFlags, environment,
                          block);
  // CreateProcessWithLogonW has no parameter for inheriting handles, so the combination is refused
  // before anything starts.
  if (inheritHandles)
    throw Rtl::Exception(L"Internal Error: cannot inherit handles while running process as another user.");
  return LaunchAsUser(startupInfo, commandLine, workingFolder, creationFlags, userAccount, password, block);
}

Rtl::UniqueProcessInfo StartProcess(const String& commandLine, const String& workingFolder, WORD showWindow,
                                    DWORD creationFlags, const String& userAccount, const String& password,
                                    const TOrnStringList* environment, const String& stdInputText) {
  STARTUPINFOW startupInfo = InitStartupInfo(showWindow);
  return LaunchProcess(startupInfo, commandLine, workingFolder, creationFlags, userAccount, password, environment,
                       stdInputText);
}

PROCESS_INFORMATION RunProcess(const String& commandLine, const String& workingFolder, WORD showWindow,
                               DWORD creationFlags, const String& userAccount, const String& password,
                               const TOrnStringList* environment, const String& stdInputText) {
  Rtl::UniqueProcessInfo process = StartProcess(commandLine, workingFolder, showWindow, creationFlags, userAccount,
                                                password, environment, stdInputText);
  PROCESS_INFORMATION result{};
  // Only the two ids are handed out; hProcess and hThread stay null in the result.
  result.dwProcessId = process.ProcessId;
  result.dwThreadId = process.ThreadId;
  // The handles close here; handing out their values would invite the use of
  // a handle that the system has already given to something else.
  process.Thread.reset();
  process.Process.reset();
  return result;
}

int RunProcessWait(const String& commandLine, const String& workingFolder, WORD showWindow, DWORD creationFlags,
                   const String& userAccount, const String& password, const TOrnStringList* environment,
                   const String& stdInputText) {
  Rtl::UniqueProcessInfo process = StartProcess(commandLine, workingFolder, showWindow, creationFlags, userAccount,
                                                password, environment, stdInputText);
  // Wine starts the host's native shell without a process handle: there is
  // nothing to wait for.
  if (WineTrickApplies(L"always") && StartsHostShell(commandLine) && !process.Process.get()) return 0;

  // There is no time limit, so the calling thread is held until the process ends. A missing handle
  // that the test above did not accept makes the wait fail and raises.
  if (::WaitForSingleObject(process.Process.get(), INFINITE) != WAIT_OBJECT_0) Rtl::RaiseLastOSError();
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process.Process.get(), &exitCode)) Rtl::RaiseLastOSError();
  process.Thread.reset();
  process.Process.reset();
  // Codes above the int range turn negative: 0xC0000005 comes back as -1073741819.
  return static_cast<int>(exitCode);
}

void RunProcessAndCheck(const String& commandLine, const String& workingFolder, WORD showWindow, DWORD creationFlags,
                        const String& userAccount, const String& password, const TOrnStringList* environment,
                        const String& stdInputText) {
  const int exitCode = RunProcessWait(commandLine, workingFolder, showWindow, creationFlags, userAccount, password,
                                      environment, stdInputText);
  // Negative codes count as failures too. A host shell started without a handle reports 0 and
  // therefore passes, whatever its commands did.
  if (exitCode != 0)
    throw EExtraInfoException(Rtl::Format(L"Process \"%s\" failed with exit code (%d)", {commandLine, exitCode}),
                              commandLine);
}

}  // namespace Orn
