// Drives a GUI program the way a person would: starts it, waits for its
// message box, reads the caption and text, presses OK, and waits for the exit.
#pragma once

#include <functional>
#include <string>

#include "runtime/Types.h"
#include "runtime/win32/WinApi.h"
#include "support/TestHangGuard.h"

namespace OrnTest {

struct MessageBoxSeen {
  bool shown = false;  // a message box of the process appeared
  Rtl::String caption;
  Rtl::String text;
  DWORD exitCode = STILL_ACTIVE;
  bool exited = false;  // the process ended within the time limit
};

// Told each step of a run as it happens (the program started, a box seen,
// the program ended, the run given up), so that a run that hangs can be
// placed.
using DriverProgress = std::function<void(const std::string& step)>;

// Starts commandLine and answers the first message box with OK. When the
// process ends without a box, shown stays false. Gives up after timeoutMs.
MessageBoxSeen RunAndAnswerMessageBox(const Rtl::String& commandLine, DWORD timeoutMs = kHangGuardMs,
                                      const Rtl::String& workingFolder = {}, const DriverProgress& progress = {});

// What was seen as the command-line face records it (--record): UTF-8 lines
// "shown", "exited" (0 or 1), the exit code and the caption, then the text to
// the end. ParseSeenRecord reads it back; it raises std::runtime_error on a
// record of another form.
std::string SeenRecord(const MessageBoxSeen& seen);
MessageBoxSeen ParseSeenRecord(const std::string& record);

}  // namespace OrnTest
