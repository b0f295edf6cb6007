// A scoped override of a process-wide value: while one lives the value is
// the one given, and the one it found comes back when it ends, however the
// scope is left. The library's test seams (clocks, pauses, shutdown limits)
// are made of it, each under a name that says what it overrides.
#pragma once

#include <type_traits>
#include <utility>

namespace Rtl {

template <typename T>
class TScopedOverride {
 public:
  TScopedOverride(T& target,
                  T value) noexcept(std::is_nothrow_move_assignable_v<T>&& std::is_nothrow_move_constructible_v<T>)
      : FTarget(target), FPrevious(std::exchange(target, std::move(value))) {}
  TScopedOverride(const TScopedOverride&) = delete;
  TScopedOverride& operator=(const TScopedOverride&) = delete;
  ~TScopedOverride() { FTarget = std::move(FPrevious); }

 private:
  T& FTarget;
  T FPrevious;
};

}  // namespace Rtl
