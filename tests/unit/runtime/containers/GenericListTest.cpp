// The class library's plain generic list: checked access, moves, sort, search.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/containers/Comparer.h"
#include "runtime/containers/GenericList.h"
#include "support/TestRaised.h"

namespace {

using IntList = Rtl::TList<int>;

// Builds the list through Add, so the items stand in the order given and their positions can be
// read off the call.
IntList ListOf(std::initializer_list<int> items) {
  IntList list;
  for (int item : items) list.Add(item);
  return list;
}

TEST(GenericList, EveryIndexOutsideTheRangeIsRefused) {
  IntList list = ListOf({1, 2});
  // Runs an action that must raise EArgumentOutOfRangeException and returns the message, so each
  // line below checks the type and the text together.
  const auto outOfRange = [](auto action) {
    return OrnTest::Raised<Rtl::EArgumentOutOfRangeException>(action).Message();
  };
  EXPECT_EQ(outOfRange([&] { list.Items(2); }), L"Argument out of range");
  EXPECT_EQ(outOfRange([&] { list.Items(-1); }), L"Argument out of range");
  EXPECT_EQ(outOfRange([&] { list.Delete(2); }), L"Argument out of range");
  EXPECT_EQ(outOfRange([&] { list.Exchange(0, 2); }), L"Argument out of range");
  // Insert takes one index more than Items and Delete: with two items, 2 appends and 3 is the
  // first one refused.
  EXPECT_EQ(outOfRange([&] { list.Insert(3, 0); }), L"Argument out of range");
  EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 2})) << "unchanged by the refusals";
  list.Insert(2, 3);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 2, 3})) << "inserting at the end is in range";
}

TEST(GenericList, MovesAnItemEitherWay) {
  IntList list = ListOf({0, 1, 2, 3});
  list.Move(0, 3);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 2, 3, 0}));
  // The target index counts after the item is taken out: removing 0 from 1, 2, 3, 0 leaves 1, 2,
  // 3, and index 1 of that gives 1, 0, 2, 3.
  list.Move(3, 1);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 0, 2, 3}));
}

TEST(GenericList, SortsAndFindsWithTheComparer) {
  IntList list = ListOf({3, 1, 2, 5});
  const Rtl::IComparer<int>& order = Rtl::TComparer<int>::Default();
  list.Sort(order);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 2, 3, 5}));
  int index = -1;
  // The search relies on the list being sorted already by the same comparer.
  EXPECT_TRUE(list.BinarySearch(3, index, order));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.BinarySearch(4, index, order));
  EXPECT_EQ(index, 3) << "where it would go";
}

}  // namespace
