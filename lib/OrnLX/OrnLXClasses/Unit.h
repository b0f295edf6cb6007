// The classes unit's start-up and shutdown: the list of managed threads.
#pragma once

namespace Orn::OrnLXClasses {

// Switches off the runtime's shutdown clean-up of its wait events, then
// creates the list of managed threads.
void Initialize();
// Stops, ends and frees the managed threads, then frees their list
// (ShutdownManagedThreads); its silent abort (no list) ends it quietly. The
// program runs it before any unit shuts down, since the threads may use what
// any unit frees.
void StopThreads() noexcept;
// StopThreads, for a shutdown that did not stop the threads first; nothing
// once they were.
void Finalize() noexcept;

}  // namespace Orn::OrnLXClasses
