// Watches the exceptions raised while it lives, through the runtime's capture
// hook (the point where the exception report will log them): records each
// one's class and message, and may act on it, as a report that logs would.
#pragma once

#include <functional>
#include <vector>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"

namespace OrnTest {

class RaiseObserver {
 public:
  using Action = std::function<void(const Rtl::Exception& raised)>;

  explicit RaiseObserver(Action action = nullptr) : FAction(std::move(action)) {
    FPrevious = Rtl::StackInfoHooks::GetExceptionStackInfo;
    Current() = this;
    Rtl::StackInfoHooks::GetExceptionStackInfo = &Capture;
  }
  RaiseObserver(const RaiseObserver&) = delete;
  RaiseObserver& operator=(const RaiseObserver&) = delete;
  ~RaiseObserver() {
    Rtl::StackInfoHooks::GetExceptionStackInfo = FPrevious;
    Current() = nullptr;
  }

  // "ClassName: Message" of every exception raised so far, in order.
  const std::vector<Rtl::String>& Raised() const noexcept { return FRaised; }

 private:
  static RaiseObserver*& Current() {
    static RaiseObserver* current = nullptr;
    return current;
  }

  static void* Capture(const EXCEPTION_RECORD*, const Rtl::Exception* raised, const CONTEXT*) {
    RaiseObserver* self = Current();
    if (!self || !raised) return nullptr;
    self->FRaised.push_back(Rtl::String(raised->ClassName()) + L": " + raised->Message());
    if (self->FAction) self->FAction(*raised);
    return nullptr;
  }

  Action FAction;
  Rtl::GetExceptionStackInfoProc FPrevious = nullptr;
  std::vector<Rtl::String> FRaised;
};

}  // namespace OrnTest
