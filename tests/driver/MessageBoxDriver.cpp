/*
 * Runs a program as a child process and watches it from one loop on the calling thread: until a
 * dialog has been found, each pass searches the desktop for one, and each pass then waits briefly
 * for the process to end. What the loop learns gathers in a single MessageBoxSeen, whose fields
 * keep their defaults for whatever did not happen. The last two functions turn that result into
 * text and back, so both must keep the same order of fields.
 */
#include "driver/MessageBoxDriver.h"

#include <stdexcept>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"

namespace OrnTest {

namespace {

// The dialog class and the id of the text control that MessageBox uses.
constexpr const wchar_t* kDialogClass = L"#32770";
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  HWND found;
};

// EnumWindows visits the top-level windows of every process on the desktop, so owner, visibility
// and class must all match. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindProcessDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  if (owner == search->processId && ::IsWindowVisible(window) && Rtl::String(className) == kDialogClass) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

Rtl::String WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  // One character more than the length, because GetWindowTextW also writes a terminating null; the
  // resize below drops it again.
  Rtl::String text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

}  // namespace

MessageBoxSeen RunAndAnswerMessageBox(const Rtl::String& commandLine, DWORD timeoutMs,
                                      const Rtl::String& workingFolder, const DriverProgress& progress) {
  const auto tell = [&progress](const std::string& step) {
    if (progress) progress(step);
  };
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into its command-line buffer, so it gets a copy of its own.
  Rtl::String mutableLine = commandLine;
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info))
    Rtl::RaiseLastOSError();
  Rtl::UniqueProcessInfo process = Rtl::UniqueProcessInfo::Adopt(info);
  tell("program started, process " + std::to_string(process.ProcessId));

  MessageBoxSeen seen;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    if (!seen.shown) {
      Search search{process.ProcessId, nullptr};
      ::EnumWindows(&FindProcessDialog, reinterpret_cast<LPARAM>(&search));
      if (search.found) {
        seen.shown = true;
        seen.caption = WindowText(search.found);
        if (HWND text = ::GetDlgItem(search.found, kMessageTextId)) seen.text = WindowText(text);
        tell("message box seen: " + Rtl::WideToUtf8(seen.caption));
        if (HWND ok = ::GetDlgItem(search.found, IDOK))
          ::SendMessageW(ok, BM_CLICK, 0, 0);
        else
          ::PostMessageW(search.found, WM_COMMAND, IDOK, 0);
      }
    }
    // This wait also sets the pace of the polling: a box is looked for about every 50 ms, and an
    // exit wakes the loop at once.
    if (::WaitForSingleObject(process.Process.get(), 50) == WAIT_OBJECT_0) {
      seen.exited = true;
      ::GetExitCodeProcess(process.Process.get(), &seen.exitCode);
      tell("program ended, exit code " + std::to_string(seen.exitCode));
      break;
    }
  }
  // The 124 goes to the process only; seen.exitCode stays STILL_ACTIVE, so callers have to look at
  // exited first.
  if (!seen.exited) {
    tell("program still running after " + std::to_string(timeoutMs) + " ms: ended");
    ::TerminateProcess(process.Process.get(), 124);
  }
  return seen;
}

std::string SeenRecord(const MessageBoxSeen& seen) {
  return std::string(seen.shown ? "1" : "0") + "\n" + (seen.exited ? "1" : "0") + "\n" +
         std::to_string(seen.exitCode) + "\n" + Rtl::WideToUtf8(seen.caption) + "\n" + Rtl::WideToUtf8(seen.text);
}

MessageBoxSeen ParseSeenRecord(const std::string& record) {
  std::string fields[4];
  std::size_t start = 0;
  for (std::string& field : fields) {
    const std::size_t end = record.find('\n', start);
    // Four line ends are required; what follows the fourth is the text, which may itself contain
    // line breaks.
    if (end == std::string::npos) throw std::runtime_error("not a record of the message-box driver: " + record);
    field = record.substr(start, end - start);
    start = end + 1;
  }
  MessageBoxSeen seen;
  seen.shown = fields[0] == "1";
  seen.exited = fields[1] == "1";
  seen.exitCode = static_cast<DWORD>(std::stoul(fields[2]));
  seen.caption = Rtl::Utf8ToWide(fields[3]);
  seen.text = Rtl::Utf8ToWide(record.substr(start));
  return seen;
}

}  // namespace OrnTest
