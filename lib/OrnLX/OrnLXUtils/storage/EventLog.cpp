/*
 * Records program events in the system event log and, under Wine, also as one text file per event.
 * LogEvent counts the calls in progress and drops those too deep, because writing a log can itself
 * cause another. WriteEventLogFile finds the folder, has WriteEventLogFileIn create a uniquely
 * named file and from time to time prunes old ones. File names start with the time, and pruning
 * relies on that to find the oldest.
 */
#include "OrnLX/OrnLXUtils/storage/EventLog.h"

#include <atomic>

#include "OrnLX/OrnLXUtils/files/FileEnumeration.h"
#include "OrnLX/OrnLXUtils/files/FileOps.h"
#include "OrnLX/OrnLXUtils/host/Host.h"
#include "OrnLX/OrnLXUtils/paths/PathHelpers.h"
#include "OrnLX/OrnLXUtils/storage/DataFolders.h"
#include "core/OrnClasses/FileStream.h"
#include "core/OrnClasses/StringList.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/streams/Stream.h"
#include "runtime/text/Encoding.h"
#include "runtime/text/Format.h"
#include "runtime/win32/Unique.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXUtils";
constexpr int kKeptLogFiles = 100;
constexpr int kNestingLimit = 3;

// Process-wide: calls on several threads at once count towards the limit too.
std::atomic<int> gNestingDepth{0};
std::atomic<int> gWrittenFiles{0};

TScopedBeforeLogCreateForTesting::TBeforeCreate gBeforeCreateForTesting = nullptr;

// Counts one running LogEvent call. The depth is remembered at construction, so other threads
// changing the counter later do not alter this call's decision.
class TNesting {
 public:
  TNesting() noexcept : FDepth(++gNestingDepth) {}
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;
  ~TNesting() { --gNestingDepth; }
  int Depth() const noexcept { return FDepth; }

 private:
  int FDepth;
};

// fmCreateNew makes the creation fail when the file exists instead of overwriting it; the retry in
// WriteEventLogFileIn depends on that.
void SaveNewLogFile(const String& fileName, const String& text) {
  TOrnStringList lines;
  lines.SetText(text);
  TOrnFileStream file(fileName, Rtl::fmCreate | Rtl::fmShareExclusive | Rtl::fmCreateNew);
  lines.SaveToStream(file, Rtl::TEncoding::Unicode());
}

void ReportToSystemEventLog(const String& text, WORD eventType) {
  Rtl::UniqueEventSource source(::RegisterEventSourceW(nullptr, GetProgramName().c_str()));
  if (!source) return;
  const wchar_t* strings[] = {text.c_str()};
  ::ReportEventW(source.get(), eventType, 0, 0, nullptr, 1, 0, strings, nullptr);
}

}  // namespace

void LogErrorEvent(const String& text) { LogEvent(text, EVENTLOG_ERROR_TYPE); }

void LogEvent(const String& text, WORD eventType) {
  const TNesting nesting;
  // Depths 1 and 2 are logged, depth 3 is dropped: an event raised while logging is still
  // recorded, but one raised while logging that one is not, which ends the recursion.
  if (nesting.Depth() >= kNestingLimit) return;
  if (IsWine()) WriteEventLogFile(text);
  ReportToSystemEventLog(text, eventType);
}

void WriteEventLogFile(const String& text) {
  // The local copy gives each call its own number, so with several threads only one of them sees a
  // given pruning turn.
  const int written = ++gWrittenFiles;
  const String folder = GetEventLogDir();
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  WriteEventLogFileIn(folder, text, now);
  // True for the 99th, 199th, 299th file and so on, counted in this process; files of earlier runs
  // are counted only by the prune itself.
  if (written % kKeptLogFiles == kKeptLogFiles - 1) {
    try {
      PruneEventLogs();
    } catch (const Rtl::Exception&) {
      // The next prune catches up.
    }
  }
}

String WriteEventLogFileIn(const String& folder, const String& text, const SYSTEMTIME& time) {
  const String prefix = IncludeTrailingBackslash(folder) +
                        Rtl::Format(L"Log_%.4d%.2d%.2d_%.2d%.2d%.2d_",
                                    {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond});
  // Kept across retries, so a lost name is not tried again. With _000 and _001 present the first
  // try is _002; if another writer takes that, the search goes on at _003.
  int number = 0;
  for (;;) {
    String fileName;
    do {
      fileName = prefix + Rtl::Format(L"%.3d.txt", {number});
      ++number;
    } while (FileExistsLong(fileName, /*followLink=*/true));
    // Runs between the check and the creation, so that a test can take the name and force the
    // retry.
    if (gBeforeCreateForTesting) gBeforeCreateForTesting(fileName);
    try {
      SaveNewLogFile(fileName, text);
      return fileName;
    } catch (const Rtl::EFCreateError&) {
      // Another writer took the name since it was found free.
      if (!FileExistsLong(fileName, /*followLink=*/true)) throw;
    }
  }
}

TScopedBeforeLogCreateForTesting::TScopedBeforeLogCreateForTesting(TBeforeCreate beforeCreate) noexcept
    : TScopedOverride(gBeforeCreateForTesting, beforeCreate) {}

String GetEventLogDir() {
  RTL_ASSERT(IsWine(), kUnit);
  const String folder =
      IncludeTrailingBackslash(GetLocalAppDataDir()) + L"Ornivox\\" + GetProgramName() + L"\\EventLogs\\";
  ForceFolder(folder);
  return folder;
}

void PruneEventLogs() {
  RTL_ASSERT(IsWine(), kUnit);
  PruneEventLogsIn(GetEventLogDir());
}

void PruneEventLogsIn(const String& folder) {
  TOrnStringList logs;
  // Deleting a link through Wine deletes its target: links are not listed.
  ListFiles(folder, logs, L"Log_*.txt", {.SkipLinks = true});
  // Names carry zero-padded date and time, so ascending order puts the oldest first.
  logs.Sort();
  // With 103 logs, indexes 0 to 2 are deleted; with 100 or fewer the bound is not positive and
  // nothing is.
  for (int index = 0; index < logs.Count() - kKeptLogFiles; ++index) DeleteFileLong(logs.Strings(index));
}

}  // namespace Orn
