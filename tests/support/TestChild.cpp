/*
 * Starts the test binary again as a child process and collects what it prints. Static
 * registrations fill a map from name to function; in the child, RunSelectedChild looks up argv[2]
 * there and calls the function with the arguments after it. In the parent, ChildCommandLine builds
 * the matching command line, and RunAndCapture runs it with one pipe for both standard output and
 * error.
 */
#include "support/TestChild.h"

#include <cwchar>
#include <map>
#include <stdexcept>
#include <thread>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"

namespace OrnTest {

namespace {

// A function-local static, because registrations in several source files run during static
// initialisation in no fixed order; the first call builds the map.
std::map<String, ChildMain>& Children() {
  static std::map<String, ChildMain> children;
  return children;
}

}  // namespace

ChildRegistration::ChildRegistration(const wchar_t* name, ChildMain main) { Children()[name] = main; }

bool SelectsChild(int argc, wchar_t** argv) noexcept {
  return argc >= 3 && std::wcscmp(argv[1], L"--orn-child") == 0;
}

bool RunSelectedChild(int argc, wchar_t** argv, int& exitCode) {
  if (!SelectsChild(argc, argv)) return false;
  auto found = Children().find(argv[2]);
  if (found == Children().end()) {
    // An unknown name still counts as selected; with false, wmain would run the whole suite inside
    // the child.
    exitCode = 125;
    return true;
  }
  exitCode = found->second(std::vector<String>(argv + 3, argv + argc));
  return true;
}

void WriteChildOutput(const String& text) {
  const std::string bytes = Rtl::WideToUtf8(text);
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

String TestExePath() { return Rtl::ModuleFileName(); }

String TestExeFolder() {
  const String path = TestExePath();
  return path.substr(0, path.rfind(L'\\') + 1);
}

String QuoteArgument(const String& arg) {
  String quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: n of them become 2n + 1 before an embedded one,
    // so a\"b gives a\\\"b, and stay n before other characters.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

String ChildCommandLine(const String& name, const std::vector<String>& args) {
  return ChildCommandLineOf(TestExePath(), name, args);
}

String ChildCommandLineOf(const String& exePath, const String& name, const std::vector<String>& args) {
  String line = QuoteArgument(exePath) + L" --orn-child " + name;
  for (const String& arg : args) line += L" " + QuoteArgument(arg);
  return line;
}

ProcessResult RunAndCapture(const String& commandLine, DWORD timeoutMs, const String& workingFolder,
                            DWORD creationFlags) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Rtl::UniqueHandle readEnd, writeEnd;
  if (!::CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0)) Rtl::RaiseLastOSError();
  ::SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
  Rtl::UniqueHandle nul(
      ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.get();
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  String mutableLine = commandLine;
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, creationFlags, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info))
    Rtl::RaiseLastOSError();
  Rtl::UniqueProcessInfo process = Rtl::UniqueProcessInfo::Adopt(info);
  // While the parent holds a write end, the pipe never reports its end and the reader would not
  // finish.
  writeEnd.reset();

  ProcessResult result;
  // Read beside the wait, so that a child that hangs with its output open
  // meets the limit too.
  std::thread reader([&readEnd, &result] {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
      result.output.append(buffer, got);
  });
  const bool ended = ::WaitForSingleObject(process.Process.get(), timeoutMs) == WAIT_OBJECT_0;
  if (!ended) ::TerminateProcess(process.Process.get(), 124);
  // Joined before the throw, since destroying a joinable std::thread ends the program, and before
  // result is returned, since the reader appends to it.
  reader.join();
  if (!ended) throw std::runtime_error("child process timed out");
  ::GetExitCodeProcess(process.Process.get(), &result.exitCode);
  return result;
}

}  // namespace OrnTest
