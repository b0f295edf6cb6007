#include "OrnLX/OrnLXJCLUtils/StackCapture.h"

#include <algorithm>
#include <cstdint>

namespace Orn {

namespace {

// Deep enough for any trace worth reading; a runaway recursion is cut here.
constexpr std::size_t kMaxFrames = 256;

struct TStackBounds {
  std::uintptr_t Low;
  std::uintptr_t High;
  bool Holds(std::uintptr_t address, std::size_t size) const noexcept {
    return address >= Low && address + size <= High && address % sizeof(void*) == 0;
  }
};

// GCC 12 takes mingw's segment read inside NtCurrentTeb for an access to an
// empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
TStackBounds CurrentStackBounds() noexcept {
  const NT_TIB* tib = reinterpret_cast<const NT_TIB*>(::NtCurrentTeb());
  return {reinterpret_cast<std::uintptr_t>(tib->StackLimit), reinterpret_cast<std::uintptr_t>(tib->StackBase)};
}
#pragma GCC diagnostic pop

#if defined(_M_X64) || defined(__x86_64__)

// The unwind tables every x86_64 routine carries: exact frames, no guessing
// from stale values left on the stack.
void Walk(CONTEXT context, std::vector<const void*>& frames) {
  const TStackBounds stack = CurrentStackBounds();
  while (frames.size() < kMaxFrames) {
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (function) {
      void* handlerData = nullptr;
      DWORD64 establisher = 0;
      ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                         nullptr);
    } else {
      // A leaf routine (or a jump into nowhere): the return address is on top.
      if (!stack.Holds(context.Rsp, sizeof(DWORD64))) break;
      context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
      context.Rsp += sizeof(DWORD64);
    }
    if (context.Rip == 0 || !stack.Holds(context.Rsp, 0)) break;
    frames.push_back(reinterpret_cast<const void*>(context.Rip));
  }
}

#else

// 32-bit code: the chain of saved frame pointers.
void Walk(const CONTEXT& context, std::vector<const void*>& frames) {
  const TStackBounds stack = CurrentStackBounds();
  std::uintptr_t frame = context.Ebp;
  while (frames.size() < kMaxFrames && stack.Holds(frame, 2 * sizeof(void*))) {
    const auto* slots = reinterpret_cast<const std::uintptr_t*>(frame);
    if (slots[1] == 0) break;
    frames.push_back(reinterpret_cast<const void*>(slots[1]));
    if (slots[0] <= frame) break;
    frame = slots[0];
  }
}

#endif

}  // namespace

__attribute__((noinline)) TRawStack CaptureStack(const CONTEXT* fault, const void* raiseAddress) {
  TRawStack stack;
  ::GetLocalTime(&stack.Captured);
  stack.Frames.reserve(64);
  CONTEXT context{};
  if (fault) {
    context = *fault;
  } else {
#if defined(_M_X64) || defined(__x86_64__)
    ::RtlCaptureContext(&context);
#else
    context.Ebp = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
  }
  Walk(context, stack.Frames);
  if (!fault && raiseAddress) {
    const auto raise = std::find(stack.Frames.begin(), stack.Frames.end(), raiseAddress);
    if (raise != stack.Frames.end()) stack.Frames.erase(stack.Frames.begin(), raise);
  }
  return stack;
}

}  // namespace Orn
