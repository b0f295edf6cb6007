// The class library's plain generic list: a growable array with range-checked
// access, insert, delete, exchange, move, sort and binary search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "BinarySearch.h"
#include "Comparer.h"
#include "MergeSort.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

[[noreturn]] inline void ErrorArgumentOutOfRange() { throw EArgumentOutOfRangeException(L"Argument out of range"); }

// Every index outside its range raises EArgumentOutOfRangeException
// "Argument out of range".
template <typename T>
class TList {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  TList() = default;

  int Count() const noexcept { return static_cast<int>(FItems.size()); }

  int Capacity() const noexcept { return static_cast<int>(FItems.capacity()); }
  // Below Count is out of range.
  void SetCapacity(int capacity) {
    if (capacity < Count()) ErrorArgumentOutOfRange();
    if (capacity > Capacity()) {
      FItems.reserve(static_cast<std::size_t>(capacity));
    } else if (capacity < Capacity()) {
      std::vector<T> smaller;
      smaller.reserve(static_cast<std::size_t>(capacity));
      smaller.assign(std::make_move_iterator(FItems.begin()), std::make_move_iterator(FItems.end()));
      FItems.swap(smaller);
    }
  }

  const T& Items(int index) const { return FItems[Checked(index)]; }
  void SetItems(int index, T value) { FItems[Checked(index)] = std::move(value); }

  int Add(T value) {
    FItems.push_back(std::move(value));
    return Count() - 1;
  }
  // Index may be Count, which appends.
  void Insert(int index, T value) {
    if (index < 0 || index > Count()) ErrorArgumentOutOfRange();
    FItems.insert(FItems.begin() + index, std::move(value));
  }
  void Delete(int index) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
  void Clear() noexcept { FItems.clear(); }

  void Exchange(int index1, int index2) { std::swap(FItems[Checked(index1)], FItems[Checked(index2)]); }
  // The item at currentIndex ends up at newIndex; those between shift by one.
  void Move(int currentIndex, int newIndex) {
    const std::size_t from = Checked(currentIndex);
    const std::size_t to = Checked(newIndex);
    if (from < to) {
      std::rotate(FItems.begin() + from, FItems.begin() + from + 1, FItems.begin() + to + 1);
    } else if (to < from) {
      std::rotate(FItems.begin() + to, FItems.begin() + from, FItems.begin() + from + 1);
    }
  }

  // Stable. A comparer that is no strict weak order gives an odd order, never
  // a read outside the items; one that raises leaves them as they were.
  void Sort(const IComparer<T>& comparer) {
    MergeSort(FItems, [&comparer](const T& l, const T& r) { return comparer.Compare(l, r) < 0; });
  }

  // Binary search over the whole list (see Rtl::BinarySearch).
  bool BinarySearch(const T& value, int& index, const IComparer<T>& comparer) const {
    return Rtl::BinarySearch(
        Count(), [&](int i) { return comparer.Compare(FItems[static_cast<std::size_t>(i)], value); }, index);
  }

  const std::vector<T>& ToVector() const noexcept { return FItems; }
  const_iterator begin() const noexcept { return FItems.begin(); }
  const_iterator end() const noexcept { return FItems.end(); }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) ErrorArgumentOutOfRange();
    return static_cast<std::size_t>(index);
  }

  std::vector<T> FItems;
};

}  // namespace Rtl
