// The clean-ups of the temporary files and folders that the utility unit's
// shutdown runs, in this order. None of them deletes anything that a link
// inside the cleaned folders points at, nor anything reached through one.
#pragma once

namespace Orn {

// Deletes the files that MakeTempFileName issued (those deleted leave the
// list), except a name that is now a link or cannot be told from one. Then, under Wine, in the program itself (not a
// loaded library), and only when the temporary folder is the program's own (TempDirIsProgramsOwn): deletes every
// file in it and below that is one day old or older. Errors of that sweep (a file that vanished meanwhile) pass on.
void CleanupTempFiles();

// Removes each registered folder with its contents (those gone leave the
// list), swallowing errors folder by folder. Then, under the conditions of
// CleanupTempFiles' sweep: removes every empty folder below the temporary
// folder, one level of a chain of empty folders per run; errors pass on.
void CleanupTempFolders();

// Below the per-process base (when it is an existing folder that is not a
// link), deepest folders first: deletes the entries older than seven days and
// removes a folder that is then empty, the base included. Swallows all errors.
void CleanupProcessTempDirs();

// Whether this code runs in the program's own executable rather than in a
// library that something else loaded.
bool RunsInProgramItself() noexcept;

}  // namespace Orn
