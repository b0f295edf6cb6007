// Throw interception: the linker routes every __cxa_throw through here
// (-Wl,--wrap=__cxa_throw), so each raised Rtl::Exception passes its capture
// hook at the moment it is thrown, as the class library's raise hook would.
#include <typeinfo>

#include "Exceptions.h"

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  void* adjusted = object;
  if (Rtl::StackInfoHooks::GetExceptionStackInfo && typeid(Rtl::Exception).__do_catch(type, &adjusted, 1)) {
    auto* raised = static_cast<Rtl::Exception*>(adjusted);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = Rtl::cLanguageExceptionCode;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    record.NumberParameters = 1;
    record.ExceptionInformation[0] = reinterpret_cast<ULONG_PTR>(raised);
    raised->RaiseHook(record);
  }
  __real___cxa_throw(object, type, destructor);
}
}
