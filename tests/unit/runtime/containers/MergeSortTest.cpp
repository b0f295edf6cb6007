// The stable merge sort: the order it gives, equal items in their first
// order, and items left as they were or at least whole when the comparison
// raises or is no order at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/containers/MergeSort.h"

namespace {

using Keyed = std::pair<int, int>;  // key, first position

std::vector<Keyed> RandomKeys(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<Keyed> items;
  for (std::size_t i = 0; i < count; ++i)
    items.emplace_back(static_cast<int>(generator() % 10), static_cast<int>(i));
  return items;
}

bool ByKey(const Keyed& a, const Keyed& b) { return a.first < b.first; }

// Sizes around the run length of the insertion sort and its doublings.
TEST(MergeSort, OrdersByKeyKeepingEqualItemsInTheirOrder) {
  for (const std::size_t count : {0u, 1u, 2u, 15u, 16u, 17u, 33u, 64u, 100u, 1000u}) {
    std::vector<Keyed> items = RandomKeys(count, static_cast<unsigned>(count));
    std::vector<Keyed> expected = items;
    std::stable_sort(expected.begin(), expected.end(), ByKey);
    Rtl::MergeSort(items, ByKey);
    EXPECT_EQ(items, expected) << count;
  }
}

TEST(MergeSort, AComparisonThatRaisesLeavesTheItemsAsTheyWere) {
  std::vector<Keyed> items = RandomKeys(100, 7);
  const std::vector<Keyed> before = items;
  int comparisons = 0;
  EXPECT_THROW(Rtl::MergeSort(items,
                              [&](const Keyed& a, const Keyed& b) {
                                if (++comparisons == 300) throw std::runtime_error("compare");
                                return ByKey(a, b);
                              }),
               std::runtime_error);
  EXPECT_EQ(items, before);
}

// An answer that is no order gives some order of the same items, never one
// read from outside them.
TEST(MergeSort, AComparisonThatIsNoOrderStillKeepsEveryItemOnce) {
  std::mt19937 coin(11);
  for (const auto& less : std::vector<std::function<bool(const Keyed&, const Keyed&)>>{
           [](const Keyed&, const Keyed&) { return true; },
           [&](const Keyed&, const Keyed&) { return coin() % 2 == 0; }}) {
    std::vector<Keyed> items = RandomKeys(500, 3);
    std::vector<Keyed> sortedBefore = items;
    Rtl::MergeSort(items, less);
    std::sort(items.begin(), items.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(items, sortedBefore);
  }
}

}  // namespace
