// Processor faults (an access violation, an illegal instruction, a division
// by zero) raise no language exception. A fault that no handler of the
// system or of another library takes for itself reaches the process's
// last-chance filter; there the runtime hands it to the stack-information
// capture hook with its registers, as the class library does with an OS
// exception that reaches its own handling. A fault that a system routine
// catches itself (IsBadReadPtr on a bad address) never gets there.
#pragma once

#include "runtime/win32/WinApi.h"

namespace Rtl {

// True for the codes that are faults of the running code; not for
// notifications (the debugger's thread naming 0x406D1388, debug output), the
// C++ unwinder's own code, breakpoints, guard pages or a stack overflow (no
// stack is left to report it on).
bool IsReportedFault(DWORD exceptionCode) noexcept;

// While installed, each reported fault that reaches the last-chance filter,
// on any thread, first passes the capture hook (raised = null, fault = the
// faulting registers, so its trace starts at the faulting address); the
// record it answers is freed at once through the clean-up hook. The fault
// then goes on to the filter that was in place before (the C runtime's), as
// it would have. Installing twice keeps one filter. Removing puts the earlier
// filter back, unless another was set on top since; then this one stays in
// that chain and only passes faults on.
void InstallFaultHook() noexcept;
void RemoveFaultHook() noexcept;

}  // namespace Rtl
