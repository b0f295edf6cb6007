// TOrnList<T>: the library's generic list, with an optional sorted mode in
// which items stay in ascending order and are found by binary search, and
// set-like operations (add if absent, filter, compare as sets).
//
// The list is its own comparer: sorting and binary search use its virtual
// Compare, so a derived list changes the sorted order by overriding that one
// operation. Items are values; the list frees only their storage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/containers/Comparer.h"
#include "runtime/containers/GenericList.h"

namespace Orn {

// Indexes outside 0 .. Count - 1 raise Rtl::EArgumentOutOfRangeException
// "Argument out of range" (for Insert: outside 0 .. Count).
template <typename T>
class TOrnList : public Rtl::IComparer<T> {
 public:
  using TArray = std::vector<T>;
  using const_iterator = typename Rtl::TList<T>::const_iterator;

  TOrnList() = default;
  explicit TOrnList(int capacity) { FList.SetCapacity(capacity); }
  explicit TOrnList(const TArray& items) {
    FList.SetCapacity(static_cast<int>(items.size()));
    AddArray(items, /*AllowDuplicates=*/true);
  }
  TOrnList(const TOrnList&) = delete;
  TOrnList& operator=(const TOrnList&) = delete;
  virtual ~TOrnList() = default;

  // The order of sorted mode; the element type's default order unless overridden.
  int Compare(const T& left, const T& right) const override { return FDefaultComparer->Compare(left, right); }

  int Count() const noexcept { return FList.Count(); }

  bool Sorted() const noexcept { return FSorted; }
  // Switching on sorts the present items; switching off keeps their order.
  void SetSorted(bool value) {
    if (value == FSorted) return;
    if (value) FList.Sort(*this);
    FSorted = value;
  }

  int Capacity() const noexcept { return FList.Capacity(); }
  void SetCapacity(int capacity) { FList.SetCapacity(capacity); }

  const T& Items(int index) const { return FList.Items(index); }
  const T& operator[](int index) const { return FList.Items(index); }
  // Stores in place, without re-sorting, also in sorted mode.
  void SetItems(int index, T value) { FList.SetItems(index, std::move(value)); }

  // Sorted stays as it was, even when the list no longer keeps Compare's order.
  void CustomSort(const Rtl::IComparer<T>& comparer) { FList.Sort(comparer); }

  // In sorted mode raises EOrnInternalError.
  void Exchange(int index1, int index2) {
    if (FSorted) throw EOrnInternalError(L"Internal Error: Cannot exhange items in a sorted list.");
    FList.Exchange(index1, index2);
  }
  // In sorted mode raises EOrnInternalError.
  void Move(int currentIndex, int newIndex) {
    if (FSorted) throw EOrnInternalError(L"Internal Error: Cannot move items in a sorted list.");
    FList.Move(currentIndex, newIndex);
  }

  // Sorted: inserts before any equal items; unsorted: appends. Answers the position.
  int Add(T item) {
    if (!FSorted) return FList.Add(std::move(item));
    int index;
    Find(item, index);
    FList.Insert(index, std::move(item));
    return index;
  }
  void AddIfNotExists(const T& item) {
    if (!Contains(item)) Add(item);
  }
  void AddList(const TOrnList& list) { AddEach(list.ToArray()); }
  // Without duplicates, an element already present, or met earlier in the
  // array, is not added again.
  void AddArray(const TArray& items, bool allowDuplicates) {
    for (const T& item : items) {
      if (allowDuplicates || IndexOf(item) == -1) Add(item);
    }
  }
  template <typename Range>
  void AddRange(const Range& items) {
    // Copied first: the range may be this list.
    AddEach(TArray(std::begin(items), std::end(items)));
  }
  // In sorted mode raises EOrnGeneralError.
  void Insert(int index, T item) {
    if (FSorted) throw EOrnGeneralError(L"Cannot insert into sorted list.");
    FList.Insert(index, std::move(item));
  }

  void Delete(int index) { FList.Delete(index); }
  // Removes the first item found by IndexOf, if any.
  void Remove(const T& item) {
    const int index = IndexOf(item);
    if (index != -1) FList.Delete(index);
  }
  void Remove(const TArray& items) {
    for (const T& item : items) Remove(item);
  }
  void DeleteValue(const T& item) { Remove(item); }
  // Stores newValue where IndexOf finds oldValue, without re-sorting.
  void ChangeValue(const T& oldValue, T newValue) {
    const int index = IndexOf(oldValue);
    if (index != -1) FList.SetItems(index, std::move(newValue));
  }
  void Clear() noexcept { FList.Clear(); }

  // Keeps only the items that occur in the array, in their present order.
  void FilterBy(const TArray& items) {
    TOrnList<T> kept;
    kept.SetSorted(true);
    kept.Assign(items);
    for (int i = Count() - 1; i >= 0; --i) {
      if (!kept.Contains(FList.Items(i))) FList.Delete(i);
    }
  }
  // The array's elements in its order, then sorted in sorted mode.
  void Assign(const TArray& items) {
    FList.Clear();
    for (const T& item : items) FList.Add(item);
    if (FSorted) FList.Sort(*this);
  }
  void Assign(const TOrnList& list) { Assign(list.ToArray()); }

  // Binary search with Compare: index is the insertion point; true when an
  // equal item was met, and then index is the first of the equal items.
  // Meaningful only in sorted mode.
  bool Find(const T& item, int& index) const { return FList.BinarySearch(item, index, *this); }
  // Sorted: Find; unsorted: the first item equal by the element type's default order. -1 when absent.
  int IndexOf(const T& item) const {
    if (FSorted) {
      int index;
      return Find(item, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
      if (FDefaultComparer->Compare(FList.Items(i), item) == 0) return i;
    }
    return -1;
  }
  bool Contains(const T& item) const { return IndexOf(item) != -1; }
  bool ContainsOneOf(const TArray& items) const {
    for (const T& item : items) {
      if (Contains(item)) return true;
    }
    return false;
  }

  const T& Last() const { return FList.Items(Count() - 1); }
  TArray ToArray() const { return FList.ToVector(); }

  // The items from index on, at most count of them. A negative index or count
  // raises EOrnInternalError (the index is checked first); an index beyond
  // Count raises the argument-out-of-range error.
  TArray GetRange(int index, int count) const {
    if (index < 0) throw EOrnInternalError(L"Internal Error: Index was negative.");
    if (count < 0) throw EOrnInternalError(L"Internal Error: Count was negative.");
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{index} + count - 1, Count() - 1);
    const std::int64_t size = last - index + 1;
    if (size < 0) Rtl::ErrorArgumentOutOfRange();
    TArray range;
    range.reserve(static_cast<std::size_t>(size));
    for (int i = index; i <= last; ++i) range.push_back(FList.Items(i));
    return range;
  }

  const_iterator begin() const noexcept { return FList.begin(); }
  const_iterator end() const noexcept { return FList.end(); }

  // Same count, and Compare finds each item equal to the other's at its position.
  bool Equals(const TOrnList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i) {
      if (Compare(FList.Items(i), other.Items(i)) != 0) return false;
    }
    return true;
  }

  // The two arrays hold the same values, whatever their order and repeats.
  static bool SameArraysWhenSorted(const TArray& a, const TArray& b) {
    TOrnList<T> left;
    left.SetSorted(true);
    left.AddArray(a, /*AllowDuplicates=*/false);
    TOrnList<T> right;
    right.SetSorted(true);
    right.AddArray(b, /*AllowDuplicates=*/false);
    return left.Equals(right);
  }

 private:
  void AddEach(const TArray& items) {
    for (const T& item : items) Add(item);
  }

  bool FSorted = false;
  const Rtl::IComparer<T>* FDefaultComparer = &Rtl::TComparer<T>::Default();
  Rtl::TList<T> FList;
};

}  // namespace Orn
