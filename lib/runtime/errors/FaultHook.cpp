/*
 * Puts a last-chance exception filter into the process and, while reporting is on, shows the
 * faults it recognises to the capture hook before passing them along. One flag says whether
 * reports are wanted, the other whether the filter is still in the chain. They differ after a
 * removal that found another filter on top.
 */
#include "FaultHook.h"

#include <atomic>

#include "Exceptions.h"

namespace Rtl {

namespace {

std::atomic<bool> gReporting{false};
std::atomic<bool> gInChain{false};
LPTOP_LEVEL_EXCEPTION_FILTER gEarlierFilter = nullptr;

void HandToCaptureHook(const EXCEPTION_POINTERS& pointers) noexcept {
  const EXCEPTION_RECORD* record = pointers.ExceptionRecord;
  if (!IsReportedFault(record->ExceptionCode)) return;
  GetExceptionStackInfoProc capture = StackInfoHooks::GetExceptionStackInfo;
  if (!capture) return;
  try {
    void* info = capture(record, nullptr, pointers.ContextRecord);
    // No exception object keeps it.
    if (info)
      if (CleanUpStackInfoProc cleanUp = StackInfoHooks::CleanUpStackInfo) cleanUp(info);
  } catch (...) {
    // The fault goes on as it came.
  }
}

LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS* pointers) {
  if (gReporting.load()) HandToCaptureHook(*pointers);
  // With no earlier filter the search goes on, which leaves the fault to the system's default
  // handling.
  return gEarlierFilter ? gEarlierFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool IsReportedFault(DWORD exceptionCode) noexcept {
  switch (exceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW: return true;
    default: return false;
  }
}

void InstallFaultHook() noexcept {
  // The exchange lets only the first install set the filter. A second call would get
  // OnUnhandledFault back as the earlier filter, and it would then call itself without end.
  if (!gInChain.exchange(true)) gEarlierFilter = ::SetUnhandledExceptionFilter(&OnUnhandledFault);
  gReporting.store(true);
}

void RemoveFaultHook() noexcept {
  gReporting.store(false);
  // Once out of the chain, gEarlierFilter is stale and must not be set again.
  if (!gInChain.load()) return;
  const LPTOP_LEVEL_EXCEPTION_FILTER current = ::SetUnhandledExceptionFilter(gEarlierFilter);
  if (current == &OnUnhandledFault) {
    gInChain.store(false);
  } else {
    // Set on top of this one since, and may pass faults on to it.
    ::SetUnhandledExceptionFilter(current);
  }
}

}  // namespace Rtl
