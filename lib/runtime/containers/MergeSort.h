// A stable merge sort that never trusts its comparison for bounds: every loop
// ends by its positions, so an order that is not a strict weak one (an
// overflowing difference, a random answer) gives an odd order, never a read
// outside the items, as the unguarded loops of std::sort and std::stable_sort
// can.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace Rtl {

namespace MergeSortDetail {

// Short runs are sorted by insertion first; merging takes over from there.
inline constexpr std::size_t kRunLength = 16;

template <typename Less>
void InsertionSortRun(std::vector<std::size_t>& order, std::size_t begin, std::size_t end, Less& less) {
  for (std::size_t at = begin + 1; at < end; ++at) {
    const std::size_t moving = order[at];
    std::size_t to = at;
    for (; to > begin && less(moving, order[to - 1]); --to) order[to] = order[to - 1];
    order[to] = moving;
  }
}

// Merges from[begin, middle) and from[middle, end) into to[begin, end); on a
// tie the left run goes first.
template <typename Less>
void MergeRuns(const std::vector<std::size_t>& from, std::vector<std::size_t>& to, std::size_t begin,
               std::size_t middle, std::size_t end, Less& less) {
  std::size_t left = begin;
  std::size_t right = middle;
  std::size_t out = begin;
  while (left < middle && right < end) to[out++] = less(from[right], from[left]) ? from[right++] : from[left++];
  while (left < middle) to[out++] = from[left++];
  while (right < end) to[out++] = from[right++];
}

}  // namespace MergeSortDetail

// Sorts items by less(a, b) (true when a goes before b). The positions are
// sorted first and the items moved once at the end, so a comparison that
// raises leaves the items as they were.
template <typename T, typename Less>
void MergeSort(std::vector<T>& items, Less less) {
  using namespace MergeSortDetail;
  const std::size_t count = items.size();
  if (count < 2) return;
  auto lessAt = [&items, &less](std::size_t a, std::size_t b) { return less(items[a], items[b]); };
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (std::size_t begin = 0; begin < count; begin += kRunLength)
    InsertionSortRun(order, begin, std::min(begin + kRunLength, count), lessAt);
  std::vector<std::size_t> merged(count);
  for (std::size_t width = kRunLength; width < count; width *= 2) {
    for (std::size_t begin = 0; begin < count; begin += 2 * width) {
      const std::size_t middle = std::min(begin + width, count);
      MergeRuns(order, merged, begin, middle, std::min(begin + 2 * width, count), lessAt);
    }
    order.swap(merged);
  }
  std::vector<T> sorted;
  sorted.reserve(count);
  for (const std::size_t from : order) sorted.push_back(std::move(items[from]));
  items.swap(sorted);
}

}  // namespace Rtl
