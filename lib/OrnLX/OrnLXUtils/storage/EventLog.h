// Noteworthy events (an exception report, a thread that would not stop) go
// to the system event log under a source named after the program; under
// Wine each is first written as a file of its own in the event-log folder,
// which keeps the newest 100.
#pragma once

#include "runtime/Types.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

// LogEvent with the error type.
void LogErrorEvent(const String& text);

// Under Wine writes the log file (WriteEventLogFile; its errors pass on),
// then reports the text as one event of the given type to the system event
// log, whose failures are ignored. A call made while two others are active
// (a report of an error raised while logging, say) does nothing at all.
void LogEvent(const String& text, WORD eventType);

// Writes the text to a new log file in GetEventLogDir, named after the local
// date and time; after the 99th, 199th, ... file of the process prunes the
// folder, swallowing the pruning's errors. Errors of the folder or the write
// pass on.
void WriteEventLogFile(const String& text);

// Writes the text into folder as "Log_YYYYMMDD_HHMMSS_NNN.txt" for the given
// local time, with the lowest free number NNN (at least three digits), as
// UTF-16 little-endian with FF FE and CR LF after every line. The file is
// created only when no file of that name exists, so another writer's log is
// never overwritten: a name taken meanwhile moves on to the next number.
// Answers the file's path. Other failures raise the file stream's errors.
String WriteEventLogFileIn(const String& folder, const String& text, const SYSTEMTIME& time);

// For tests: while one lives, WriteEventLogFileIn calls beforeCreate with
// each name it found free, just before it creates the file: where another
// writer may take the name.
class TScopedBeforeLogCreateForTesting : public Rtl::TScopedOverride<void (*)(const String& fileName)> {
 public:
  using TBeforeCreate = void (*)(const String& fileName);
  explicit TScopedBeforeLogCreateForTesting(TBeforeCreate beforeCreate) noexcept;
};

// Under Wine only (assertion otherwise): the data folder followed by
// Ornivox\<program>\EventLogs\, created.
String GetEventLogDir();

// Under Wine only (assertion otherwise): PruneEventLogsIn(GetEventLogDir()).
void PruneEventLogs();

// Deletes all but the newest 100 files "Log_*.txt" of the folder (the names
// sort by time); failed deletes are ignored. A link is neither counted nor
// deleted (through Wine that would delete its target).
void PruneEventLogsIn(const String& folder);

}  // namespace Orn
