#include "OrnLX/OrnLXUtils/progress/PleaseWait.h"

#include "OrnLX/OrnLibStrings.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/system/Resources.h"
#include "runtime/threads/Thread.h"

namespace Orn {

namespace {

// Spelled as the plain function pointers TPleaseWaitHook stands for, so the
// check of thread_local values sees that they need no destruction.
thread_local void (*gBeginHook)() = nullptr;
thread_local void (*gEndHook)() = nullptr;
thread_local int gDepth = 0;

}  // namespace

TPleaseWaitHook& PleaseWaitBeginHook() noexcept { return gBeginHook; }
TPleaseWaitHook& PleaseWaitEndHook() noexcept { return gEndHook; }
int PleaseWaitDepth() noexcept { return gDepth; }

void BeginPleaseWait() {
  if (gBeginHook != nullptr) {
    gBeginHook();
    return;
  }
  ++gDepth;
  if (gDepth == 1 && Rtl::IsConsole() && ::GetCurrentThreadId() == Rtl::MainThreadID()) {
    try {
      WriteConsoleLine(Rtl::LoadResString(IDS_ORN_PLEASE_WAIT));
    } catch (...) {
      // Not opened: the next wait writes the line again.
      --gDepth;
      throw;
    }
  }
}

void EndPleaseWait() {
  if (gEndHook != nullptr) {
    gEndHook();
    return;
  }
  --gDepth;
}

}  // namespace Orn
