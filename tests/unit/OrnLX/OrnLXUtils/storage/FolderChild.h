// A child of the test binary that answers questions about the utility unit's
// folders, event logs and clean-ups in a process of its own, so that what it
// keeps for the run (the data folder, the per-process base) starts afresh.
#pragma once

#include <vector>

#include "runtime/Types.h"

namespace OrnTest {

using Rtl::String;

enum class ChildHost { Wine, NotWine };

struct FolderChildAnswers {
  // One per command: its answer, "done", or "<ClassName>: <Message>" of the
  // error it raised.
  std::vector<String> Texts;
  // Wine's own messages of the event-log channel, which it writes to the
  // host's standard error (AskFolderChildThroughHost only).
  String WineMessages;
};

// Runs the commands in order in a new child. With NotWine the child's
// administrator override says it does not run under Wine. The child ends
// normally, so the unit's shutdown runs.
//
// Commands: SetDataDir:<folder>, SetCurrentDir:<folder>, SetEnv:<name>=<value>
// (an empty value removes the variable), SetShellFolder:<name>=<folder> (the
// shell's folder of that name under User Shell Folders, in the child's
// redirected registry), Native:<DOS path>, Home (the
// expanded home), RemoveNonEmptyDir:<folder>, RemoveFolderTree:<folder>
// (answers what it raised inside, joined by "|"), LocalAppData, LocalAppDataKnown,
// WindowsLocalAppData, Documents, Temp, SystemTemp, ProcessTemp, Pid,
// Unique:<ext>, MakeTemp:<ext> (also creates the file), Touch:<path below
// the per-process folder> (creates a file), RegisterFolder:<folder>,
// EventLogDir, LogError:<text>, LogErrorReportingRaises:<text> (logs, and
// logs every error raised meanwhile; answers the errors seen, then the
// outcome, joined by "|"), WriteLogs:<count>, CountLogs, PruneEventLogs,
// CleanupTempFiles, CleanupTempFolders, CleanupProcessTempDirs,
// PreviousIsFolder (whether the answer before is an existing folder), and
// LinkPreviousTo:<target> (the file the answer before names becomes a host
// link to target, a path relative to its folder).
FolderChildAnswers AskFolderChild(const std::vector<String>& commands, ChildHost host = ChildHost::Wine);

// As AskFolderChild, with the child started by Wine's loader from the host
// shell, so that Wine's messages can be caught, after the host shell's
// variable assignments given (such as HOME='/tmp/x'; they reach the host
// programs the child starts). Arguments must not hold a single quote or a
// line break.
FolderChildAnswers AskFolderChildThroughHost(const std::vector<String>& commands, ChildHost host = ChildHost::Wine,
                                             const String& hostAssignments = String());

}  // namespace OrnTest
