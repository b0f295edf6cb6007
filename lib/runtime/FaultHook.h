// Processor faults (an access violation, an illegal instruction, a division
// by zero) raise no language exception: the runtime sees them through a
// vectored exception handler and hands each to the stack-information capture
// hook with its registers, as the class library does with an OS exception.
#pragma once

#include "WinApi.h"

namespace Rtl {

// True for the codes that are faults of the running code; not for
// notifications (the debugger's thread naming 0x406D1388, debug output), the
// C++ unwinder's own code, breakpoints, guard pages or a stack overflow (no
// stack is left to report it on).
bool IsReportedFault(DWORD exceptionCode) noexcept;

// While installed, each reported fault on any thread first passes the capture
// hook (raised = null, fault = the faulting registers); the record it answers
// is freed at once through the clean-up hook. The fault then goes on to the
// handlers as before. Installing twice keeps one handler.
void InstallFaultHook() noexcept;
void RemoveFaultHook() noexcept;

}  // namespace Rtl
