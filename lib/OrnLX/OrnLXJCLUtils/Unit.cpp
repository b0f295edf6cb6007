/*
 * Connects the exception report to the runtime through three global function pointers and a fault
 * hook, and disconnects it again. ReleaseSymbols comes last in the shutdown because a name asked
 * for after it would start a new session.
 */
#include "OrnLX/OrnLXJCLUtils/Unit.h"

#include "OrnLX/OrnLXJCLUtils/Report.h"
#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/errors/FaultHook.h"

namespace Orn::OrnLXJCLUtils {

void Initialize() {
  Rtl::StackInfoHooks::GetExceptionStackInfo = &GetExceptionStackInfo;
  Rtl::StackInfoHooks::GetStackInfoString = &GetStackInfoString;
  Rtl::StackInfoHooks::CleanUpStackInfo = &CleanUpStackInfo;
  Rtl::InstallFaultHook();
}

void Finalize() noexcept {
  Rtl::StackInfoHooks::GetExceptionStackInfo = nullptr;
  Rtl::StackInfoHooks::GetStackInfoString = nullptr;
  Rtl::StackInfoHooks::CleanUpStackInfo = nullptr;
  Rtl::RemoveFaultHook();
  ReleaseSymbols();
}

}  // namespace Orn::OrnLXJCLUtils
