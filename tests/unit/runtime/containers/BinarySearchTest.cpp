// The binary search: where it ends in an ordered list, found or not, and the
// first of several equal items.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/containers/BinarySearch.h"

namespace {

struct SearchCase {
  std::vector<int> items;
  int wanted;
  bool found;
  int index;
};

TEST(BinarySearch, EndsAtTheFirstItemNotLessThanTheOneLookedFor) {
  const std::vector<int> ordered{1, 3, 3, 3, 5, 8};
  for (const SearchCase& c :
       {SearchCase{ordered, 1, true, 0}, SearchCase{ordered, 3, true, 1}, SearchCase{ordered, 8, true, 5},
        SearchCase{ordered, 0, false, 0}, SearchCase{ordered, 4, false, 4}, SearchCase{ordered, 9, false, 6},
        SearchCase{{}, 1, false, 0}, SearchCase{{7}, 7, true, 0}, SearchCase{{7}, 6, false, 0}}) {
    int index = -1;
    EXPECT_EQ(Rtl::BinarySearch(
                  static_cast<int>(c.items.size()), [&](int i) { return c.items[i] - c.wanted; }, index),
              c.found)
        << c.wanted << " in " << testing::PrintToString(c.items);
    EXPECT_EQ(index, c.index) << c.wanted << " in " << testing::PrintToString(c.items);
  }
}

// A long run of equal items: still the first of them, in few steps.
TEST(BinarySearch, FindsTheFirstOfManyEqualItemsInLogarithmicallyManySteps) {
  std::vector<int> items(1000, 5);
  items.insert(items.begin(), 100, 1);
  int steps = 0;
  int index = -1;
  EXPECT_TRUE(Rtl::BinarySearch(
      static_cast<int>(items.size()),
      [&](int i) {
        ++steps;
        return items[i] - 5;
      },
      index));
  EXPECT_EQ(index, 100);
  EXPECT_LE(steps, 11);
}

}  // namespace
