#include "OrnLX/OrnLXClasses/Unit.h"

#include "OrnLX/OrnLXClasses/ManagedThread.h"

namespace Orn::OrnLXClasses {

namespace {

// Where the class library kept a process-wide cache of wait events, freed at
// its shutdown while managed threads might still use them, the exception
// report unit's debug-information lookup finds that clean-up and patches it
// out. Our runtime keeps no such cache (every synchronize call owns its
// event), so there is nothing to find or patch.
void SwitchOffRuntimeWaitEventCleanUp() noexcept {}

}  // namespace

void Initialize() {
  SwitchOffRuntimeWaitEventCleanUp();
  CreateManagedThreadList();
}

void StopThreads() noexcept {
  try {
    ShutdownManagedThreads();
  } catch (...) {
    // The silent abort of a list already gone (or never made).
  }
}

void Finalize() noexcept { StopThreads(); }

}  // namespace Orn::OrnLXClasses
