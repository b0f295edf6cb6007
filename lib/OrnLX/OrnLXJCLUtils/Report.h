// The exception report: each raised exception (the silent abort aside) gets
// a stack trace, and up to 1000 per process a report in the event log, made
// when it is raised, also when a caller handles it later.
#pragma once

#include <vector>

#include "OrnLX/OrnLXJCLUtils/StackCapture.h"
#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// What an exception keeps of its raise: the stack, the raise's record, and
// the exceptions that were being handled then (their headers and traces).
struct TStackInfoList {
  TRawStack StackTrace;
  EXCEPTION_RECORD ExceptRec{};
  String InnerExceptStackTrace;

  // Appends the exception's header and stack trace, after a line of 32
  // dashes when something is there already. Null: nothing.
  void AddToInnerExceptStackTrace(const Rtl::Exception* inner);
};

// The three hooks of the base exception class. The capture hook writes the
// report; none of them raises. A processor fault (raised null) met while
// this thread makes a report is reported without names, and one met inside
// that report not at all (no record).
void* GetExceptionStackInfo(const EXCEPTION_RECORD* record, const Rtl::Exception* raised, const CONTEXT* fault);
String GetStackInfoString(void* info);
void CleanUpStackInfo(void* info);

// "Class: Message", then the diagnostic text between its markers (NUL
// characters quoted) or 32 dashes; blanks and line breaks trimmed at both ends.
String ExceptionHeader(const Rtl::Exception& exception);

// Diagnostic text as the report shows it: unchanged without NUL characters,
// otherwise in apostrophes with each NUL as ' + #0 + ' and apostrophes doubled.
String QuoteExtraInfo(const String& extraInfo);

// Appends the header and, while the text hook is installed, a separator of
// (100 - indent) dashes and the stack text of info (else the exception's own).
void ExceptionDetails(const Rtl::Exception& exception, std::vector<String>& lines, bool separatorBefore,
                      const TStackInfoList* info, int indent, bool separatorAfter);

// "Stack list, generated <date and time>", a ">> " line naming the exception
// address when no frame near the top shows it, then one line per frame.
void StackListText(const TRawStack& stack, std::vector<String>& lines, const EXCEPTION_RECORD& record);

// The report of an operating-system exception: "External Exception: <code>",
// "Exception Address: <address>", 32 dashes, the stack list.
void ExternalExceptionReport(const TStackInfoList& info, std::vector<String>& lines);

// The lines joined, each followed by CR LF.
String LinesText(const std::vector<String>& lines);

// How many reports the process may still write (1000 at start).
int ReportsLeft() noexcept;

// Where reports go: LogErrorEvent unless replaced. Answers the one before.
using TReportWriter = void (*)(const String& text);
TReportWriter SetReportWriter(TReportWriter writer) noexcept;

}  // namespace Orn
