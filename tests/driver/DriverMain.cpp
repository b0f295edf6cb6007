// Command-line face of the message-box driver:
//   MessageBoxDriver.exe PROGRAM [ARGS...]
// prints what the program's message box said and the program's exit code.
#include <cstdio>

#include "driver/MessageBoxDriver.h"
#include "runtime/TextConvert.h"
#include "support/TestChild.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: MessageBoxDriver PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  Rtl::String commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? L" " : L"") + OrnTest::QuoteArgument(argv[i]);
  const OrnTest::MessageBoxSeen seen = OrnTest::RunAndAnswerMessageBox(commandLine);
  if (seen.shown) {
    std::printf("message box caption: %s\n", Rtl::WideToUtf8(seen.caption).c_str());
    std::printf("message box text:    %s\n", Rtl::WideToUtf8(seen.text).c_str());
  } else {
    std::printf("no message box\n");
  }
  if (!seen.exited) {
    std::printf("the program did not end\n");
    return 1;
  }
  std::printf("exit code: %lu\n", static_cast<unsigned long>(seen.exitCode));
  return 0;
}
