/*
 * Shows processor faults to the stack-information hooks through one vectored exception handler.
 * For a reported code the handler calls the capture hook with the fault's record and registers,
 * gives the result to the clean-up hook, and lets the search for a handler go on. One global owner
 * holds the registration between InstallFaultHook and RemoveFaultHook.
 */
#include "FaultHook.h"

#include "Exceptions.h"
#include "Unique.h"

namespace Rtl {

namespace {

UniqueVectoredHandler gFaultHandler;

LONG CALLBACK OnFault(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  // Vectored handlers also run for ordinary C++ throws, so other codes must leave before the
  // capture hook is called.
  if (!IsReportedFault(record->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  // Read once, so the null test and the call use the same pointer.
  GetExceptionStackInfoProc capture = StackInfoHooks::GetExceptionStackInfo;
  if (!capture) return EXCEPTION_CONTINUE_SEARCH;
  try {
    void* info = capture(record, nullptr, pointers->ContextRecord);
    // No exception object keeps it.
    if (info)
      if (CleanUpStackInfoProc cleanUp = StackInfoHooks::CleanUpStackInfo) cleanUp(info);
  } catch (...) {
    // The fault goes on as it came.
  }
  return EXCEPTION_CONTINUE_SEARCH;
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
    case EXCEPTION_FLT_UNDERFLOW:
      return true;
    default:
      return false;
  }
}

void InstallFaultHook() noexcept {
  if (gFaultHandler) return;
  // First in line: later handlers may end the process.
  gFaultHandler.reset(::AddVectoredExceptionHandler(1, &OnFault));
}

void RemoveFaultHook() noexcept { gFaultHandler.reset(); }

}  // namespace Rtl
