// The class library's comparer interface and the default order of a type.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Rtl {

// Compare answers a negative number, 0 or a positive number.
template <typename T>
class IComparer {
 public:
  virtual int Compare(const T& left, const T& right) const = 0;

 protected:
  ~IComparer() = default;
};

template <typename T>
class TComparer final : public IComparer<T> {
 public:
  // The type's default order: object references (pointers) by their
  // addresses taken as unsigned numbers, so equal only for the same object;
  // other types by their operator <.
  static const IComparer<T>& Default() noexcept {
    static const TComparer instance;
    return instance;
  }

  int Compare(const T& left, const T& right) const override {
    if constexpr (std::is_pointer_v<T>) {
      const auto l = reinterpret_cast<std::uintptr_t>(left);
      const auto r = reinterpret_cast<std::uintptr_t>(right);
      return l < r ? -1 : (r < l ? 1 : 0);
    } else {
      return left < right ? -1 : (right < left ? 1 : 0);
    }
  }
};

}  // namespace Rtl
