// Command-line face of the message-box driver:
//   MessageBoxDriver.exe [--record FILE] [--timeout MS] PROGRAM [ARGS...]
// prints what the program's message box said and the program's exit code;
// with --record also writes that to FILE (SeenRecord), for a caller that
// started the driver from the host and cannot read its output otherwise,
// and appends each step of the run as a line to FILE.progress as it goes:
// the last line of a run that hangs says where.
#include <cstdio>
#include <cwchar>
#include <string>

#include "driver/MessageBoxDriver.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "support/TestChild.h"

namespace {

void AppendLine(const Rtl::String& path, const std::string& line) {
  const Rtl::UniqueHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  const std::string bytes = line + "\n";
  DWORD written = 0;
  if (file) ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool WriteRecord(const Rtl::String& path, const std::string& bytes) {
  const Rtl::UniqueHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Rtl::String recordPath;
  DWORD timeoutMs = 30000;
  int first = 1;
  for (; first + 1 < argc; first += 2) {
    if (std::wcscmp(argv[first], L"--record") == 0)
      recordPath = argv[first + 1];
    else if (std::wcscmp(argv[first], L"--timeout") == 0)
      timeoutMs = static_cast<DWORD>(std::wcstoul(argv[first + 1], nullptr, 10));
    else
      break;
  }
  if (first >= argc) {
    std::fputs("usage: MessageBoxDriver [--record FILE] [--timeout MS] PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  Rtl::String commandLine;
  for (int i = first; i < argc; ++i) commandLine += (i > first ? L" " : L"") + OrnTest::QuoteArgument(argv[i]);
  OrnTest::DriverProgress progress;
  if (!recordPath.empty()) {
    const Rtl::String progressPath = recordPath + L".progress";
    ::DeleteFileW(progressPath.c_str());
    progress = [progressPath](const std::string& step) { AppendLine(progressPath, step); };
    progress("driver started");
  }
  const OrnTest::MessageBoxSeen seen = OrnTest::RunAndAnswerMessageBox(commandLine, timeoutMs, {}, progress);
  if (!recordPath.empty() && !WriteRecord(recordPath, OrnTest::SeenRecord(seen))) {
    std::fputs("the record could not be written\n", stderr);
    return 1;
  }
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
