// Test children: the test binary itself, started with a selector, plays the
// child process that a test needs. A child is a function registered by name.
#pragma once

#include <functional>
#include <vector>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"
#include "support/TestHangGuard.h"

namespace OrnTest {

using Rtl::String;
using ChildMain = int (*)(const std::vector<String>& args);

// Registers a child; used through ORN_TEST_CHILD.
struct ChildRegistration {
  ChildRegistration(const wchar_t* name, ChildMain main);
};

#define ORN_TEST_CHILD(Name)                                                                  \
  static int Name##_ChildMain(const std::vector<::OrnTest::String>& args);                    \
  static ::OrnTest::ChildRegistration Name##_ChildRegistration(L## #Name, &Name##_ChildMain); \
  static int Name##_ChildMain([[maybe_unused]] const std::vector<::OrnTest::String>& args)

// Whether argv selects a child: "--orn-child NAME args...".
bool SelectsChild(int argc, wchar_t** argv) noexcept;
// When argv selects a child, runs it and sets exitCode.
bool RunSelectedChild(int argc, wchar_t** argv, int& exitCode);

// A child's report to its parent: the text as UTF-8 on standard output.
void WriteChildOutput(const String& text);

// Full path of the running test binary.
String TestExePath();
// Folder of the running test binary, with a trailing backslash.
String TestExeFolder();

// Command line that starts the named child of this binary with the arguments (each quoted).
String ChildCommandLine(const String& name, const std::vector<String>& args = {});
// The same for a copy of this binary at exePath.
String ChildCommandLineOf(const String& exePath, const String& name, const std::vector<String>& args = {});

// Quotes one argument for the command line the way CommandLineToArgvW splits it.
String QuoteArgument(const String& arg);

struct ProcessResult {
  DWORD exitCode = 0;
  std::string output;  // bytes the process wrote to its standard output and error
};

// Starts a command line and waits for it (at most timeoutMs), collecting its
// output; creationFlags as CreateProcessW takes them (DETACHED_PROCESS: a
// process without a console, as the Wine loader starts a GUI program from a
// host program).
ProcessResult RunAndCapture(const String& commandLine, DWORD timeoutMs = kHangGuardMs,
                            const String& workingFolder = {}, DWORD creationFlags = 0);

}  // namespace OrnTest
