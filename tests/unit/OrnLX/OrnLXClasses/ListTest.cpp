/*
 * Pins down how TOrnList behaves in its two modes: unsorted, where items stay where they are put,
 * and sorted, where the list's virtual Compare decides positions and searches. Small subclasses
 * override Compare, and separate comparer objects are handed to CustomSort, so that both ways of
 * giving an order are exercised. Many tests are driven by tables: a case struct carries the input,
 * often an operation stored as a function, and the expected outcome, and the TEST_P body builds a
 * new list, runs the operation and compares ToArray. The order of SetSorted and Assign matters in
 * these bodies, because it decides which of the two calls has to do the sorting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "OrnLX/OrnLXClasses.h"
#include "runtime/text/TextConvert.h"
#include "support/TestRaised.h"

namespace {

using Orn::TOrnList;
using IntList = TOrnList<int>;
using Ints = std::vector<int>;

// An item whose default order looks at both fields, so that items with the
// same key stay distinguishable.
struct Keyed {
  int key;
  char tag;
  friend bool operator<(const Keyed& l, const Keyed& r) { return l.key != r.key ? l.key < r.key : l.tag < r.tag; }
  friend bool operator==(const Keyed&, const Keyed&) = default;
};

// Found by googletest through argument-dependent lookup, so it must stay in the same namespace as
// Keyed; a failure then shows 5a rather than raw bytes.
void PrintTo(const Keyed& k, std::ostream* os) { *os << k.key << k.tag; }

// Sorted mode ordered by key alone.
class KeyedList : public TOrnList<Keyed> {
 public:
  // The tag is left out on purpose of the result: {5, 'a'} and {5, 'c'} are equal to the list, yet
  // operator== still tells them apart, which lets a test see where each equal item landed.
  int Compare(const Keyed& l, const Keyed& r) const override { return l.key - r.key; }
};

// Reverses the order from inside the list by overriding Compare, so it affects sorting, Add and
// IndexOf alike.
class DescendingList : public IntList {
 public:
  int Compare(const int& l, const int& r) const override { return r - l; }
};

// The same reversed order as a stand-alone comparer: it is passed to one CustomSort call and
// leaves the list's own Compare as it was.
class Descending : public Rtl::IComparer<int> {
 public:
  int Compare(const int& l, const int& r) const override { return r - l; }
};

// The list in sorted mode with the given items (lists are objects, not values).
void FillSorted(IntList& list, const Ints& items) {
  // The mode is switched on while the list still holds its old items, so it is Assign that must
  // bring the new ones into order.
  list.SetSorted(true);
  list.Assign(items);
}

// --- Construction ---------------------------------------------------------

TEST(OrnListCreate, EmptyUnsortedOrWithCapacityOrFromAnArray) {
  IntList empty;
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_FALSE(empty.Sorted());

  // An int argument asks for capacity only and adds no items, whereas the Ints argument further
  // down supplies the items themselves.
  IntList reserved(100);
  EXPECT_EQ(reserved.Count(), 0);
  EXPECT_GE(reserved.Capacity(), 100);

  IntList filled(Ints{5, 1, 5});
  EXPECT_EQ(filled.ToArray(), (Ints{5, 1, 5}));
  EXPECT_FALSE(filled.Sorted());
  EXPECT_GE(filled.Capacity(), 3);
}

TEST(OrnListCreate, CapacityBelowCountIsOutOfRange) {
  IntList list(Ints{1, 2, 3});
  EXPECT_THROW(list.SetCapacity(2), Rtl::EArgumentOutOfRangeException);
  // The braces turn the declaration into a statement the macro accepts; the constructor itself has
  // to throw.
  EXPECT_THROW({ IntList negative(-1); }, Rtl::EArgumentOutOfRangeException);
  list.SetCapacity(50);
  EXPECT_GE(list.Capacity(), 50);
  // Capacity equal to Count is the lowest value allowed: 3 passes here where 2 was refused above,
  // and the items survive the shrinking.
  list.SetCapacity(3);
  EXPECT_EQ(list.ToArray(), (Ints{1, 2, 3}));
}

// --- Adding ----------------------------------------------------------------

TEST(OrnListAdd, UnsortedAppendsAndAnswersTheLastIndex) {
  IntList list;
  EXPECT_EQ(list.Add(5), 0);
  EXPECT_EQ(list.Add(3), 1);
  EXPECT_EQ(list.Add(5), 2);
  EXPECT_EQ(list.ToArray(), (Ints{5, 3, 5}));
  EXPECT_EQ(list.IndexOf(5), 0);
}

TEST(OrnListAdd, SortedInsertsBeforeEqualItems) {
  KeyedList list;
  list.SetSorted(true);
  std::vector<int> positions;
  // Traced by key: 5a goes to 0, 3b goes before it at 0, 5c finds the equal 5a at 1 and takes that
  // place, and 1d goes to the front at 0.
  for (const Keyed item : {Keyed{5, 'a'}, Keyed{3, 'b'}, Keyed{5, 'c'}, Keyed{1, 'd'}})
    positions.push_back(list.Add(item));
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 0}));
  // The second 5 stands before the first one, at position 2.
  EXPECT_EQ(list.ToArray(), (std::vector<Keyed>{{1, 'd'}, {3, 'b'}, {5, 'c'}, {5, 'a'}}));
}

// The two flags span all four combinations of mode and duplicate handling; expected is the whole
// list after the call, including the 3 that was there before.
struct AddArrayCase {
  bool sorted;
  bool allowDuplicates;
  Ints expected;
};

class OrnListAddArray : public ::testing::TestWithParam<AddArrayCase> {};

// The array repeats a value within itself (2, 2) and also repeats one the list already holds (3),
// so both sources of duplicates are covered by one input.
TEST_P(OrnListAddArray, AddsTwoTwoThreeToAListHoldingThree) {
  IntList list;
  list.SetSorted(GetParam().sorted);
  list.Add(3);
  list.AddArray({2, 2, 3}, GetParam().allowDuplicates);
  EXPECT_EQ(list.ToArray(), GetParam().expected);
}

// Without duplicates, the first 2 is added, the second is skipped because the first is by then in
// the list, and the 3 is skipped because it was there from the start. With duplicates, all three
// go in: at the end when unsorted, at their ordered places when sorted.
INSTANTIATE_TEST_SUITE_P(Modes, OrnListAddArray,
                         ::testing::Values(AddArrayCase{false, false, {3, 2}}, AddArrayCase{true, false, {2, 3}},
                                           AddArrayCase{false, true, {3, 2, 2, 3}},
                                           AddArrayCase{true, true, {2, 2, 3, 3}}));

TEST(OrnListAdd, IfNotExistsListAndRange) {
  IntList list(Ints{4, 2});
  list.AddIfNotExists(2);
  // 2 was present and left the list alone; 7 is absent and is appended, as the list is unsorted.
  list.AddIfNotExists(7);
  EXPECT_EQ(list.ToArray(), (Ints{4, 2, 7}));

  IntList other(Ints{9, 4});
  list.AddList(other);
  EXPECT_EQ(list.ToArray(), (Ints{4, 2, 7, 9, 4}));

  list.AddRange(Ints{1});
  // Source and target are the same object. The six items present at the start of the call are
  // appended once, giving twelve; a loop that kept reading up to the growing Count would not end.
  list.AddRange(list);  // the list's own items, once
  EXPECT_EQ(list.ToArray(), (Ints{4, 2, 7, 9, 4, 1, 4, 2, 7, 9, 4, 1}));

  IntList sorted;
  FillSorted(sorted, {5});
  // In sorted mode the items of 9, 4 are placed one by one in order around the 5, not appended as
  // a block.
  sorted.AddList(other);
  EXPECT_EQ(sorted.ToArray(), (Ints{4, 5, 9}));
}

// --- Sorted mode and the operations it forbids -----------------------------

TEST(OrnListSorted, SwitchingOnSortsOffKeepsOrderOnTwiceDoesNothing) {
  IntList list(Ints{3, 1, 2});
  list.SetSorted(true);
  EXPECT_EQ(list.ToArray(), (Ints{1, 2, 3}));
  list.SetSorted(false);
  // With the mode off, 0 goes to the end although it is the smallest item, and it stays there
  // until the mode is switched on again.
  list.Add(0);
  EXPECT_EQ(list.ToArray(), (Ints{1, 2, 3, 0}));
  list.SetSorted(true);
  EXPECT_EQ(list.ToArray(), (Ints{0, 1, 2, 3}));
  // Writing an item stores it in place; switching on again does not re-sort.
  list.SetItems(0, 9);
  // The list is already in sorted mode, so this call changes nothing and the 9 stays at the front,
  // out of order.
  list.SetSorted(true);
  EXPECT_EQ(list.ToArray(), (Ints{9, 1, 2, 3}));
}

// Items are assigned while the list is unsorted, so SetSorted is what sorts them through the
// override. Add(5) then searches 7, 4, 2: Compare(7, 5) is -2, so 7 stays in front, and Compare(4,
// 5) is 1, so 5 goes in at index 1.
TEST(OrnListSorted, ADerivedCompareGivesTheOrder) {
  DescendingList list;
  list.Assign(Ints{2, 7, 4});
  list.SetSorted(true);
  EXPECT_EQ(list.ToArray(), (Ints{7, 4, 2}));
  EXPECT_EQ(list.Add(5), 1);
  EXPECT_EQ(list.IndexOf(2), 3);
  EXPECT_EQ(list.ToArray(), (Ints{7, 5, 4, 2}));
}

// CustomSort rearranges the items once and touches no flag. A sorted list may therefore report
// Sorted() while its items follow the comparer, 3, 2, 1, and not its own ascending Compare.
TEST(OrnListSorted, CustomSortLeavesTheModeAlone) {
  IntList unsorted(Ints{1, 3, 2});
  unsorted.CustomSort(Descending());
  EXPECT_EQ(unsorted.ToArray(), (Ints{3, 2, 1}));
  EXPECT_FALSE(unsorted.Sorted());

  IntList sorted;
  FillSorted(sorted, {1, 2, 3});
  sorted.CustomSort(Descending());
  EXPECT_EQ(sorted.ToArray(), (Ints{3, 2, 1}));
  EXPECT_TRUE(sorted.Sorted());
}

// --- Comparers that are no order ------------------------------------------

// The difference taken the way `r - l` wraps on the processor (computed
// without the overflow itself, which the checked build would trap): for
// values far apart its sign is wrong, so it orders nothing consistently.
class WrappedDifference : public Rtl::IComparer<int> {
 public:
  int Compare(const int& l, const int& r) const override {
    // Unsigned subtraction wraps by definition. For l = -1 and r = 2147483647 the true difference
    // is 2147483648, but the cast gives -2147483648, so the sign says l comes first where a
    // descending order would put r first.
    return static_cast<int>(static_cast<std::uint32_t>(r) - static_cast<std::uint32_t>(l));
  }
};

// Any answer, from a fixed seed.
class RandomAnswer : public Rtl::IComparer<int> {
 public:
  // The remainder 0, 1 or 2 becomes -1, 0 or 1. The cast comes before the subtraction because the
  // generator's numbers are unsigned and 0 - 1 would wrap there.
  int Compare(const int&, const int&) const override { return static_cast<int>(FNext() % 3) - 1; }

 private:
  // Mutable because Compare is const yet each call advances the generator. The same pair can thus
  // get different answers within a single sort.
  mutable std::minstd_rand FNext{7};
};

// Each item less than every other one, itself included.
class AlwaysLess : public Rtl::IComparer<int> {
 public:
  // Asked about a pair both ways round, it answers "less" each time, so a scan that relies on some
  // item stopping it would run past the end of the list.
  int Compare(const int&, const int&) const override { return -1; }
};

// Sorted mode in the order of such a comparer.
class BadlyOrderedList : public IntList {
 public:
  // The base list starts empty and items arrive only after construction, so FOrder is set by the
  // time Compare is needed.
  explicit BadlyOrderedList(std::shared_ptr<const Rtl::IComparer<int>> order) : FOrder(std::move(order)) {}
  int Compare(const int& l, const int& r) const override { return FOrder->Compare(l, r); }

 private:
  // Shared with the test parameter, which keeps the comparer alive for as long as the list may
  // call it.
  std::shared_ptr<const Rtl::IComparer<int>> FOrder;
};

// The comparer is held by shared pointer, so copies of a case refer to one object; RandomAnswer
// therefore carries its generator's state on from one test to the next.
struct BadOrderCase {
  const char* name;
  std::shared_ptr<const Rtl::IComparer<int>> order;
};

void PrintTo(const BadOrderCase& c, std::ostream* os) { *os << c.name; }

class OrnListBadComparer : public ::testing::TestWithParam<BadOrderCase> {};

// Spread over the whole range, so that differences overflow, with repeats.
Ints LargeRandomInts() {
  // The fixed seed makes each call return the same items. The generator yields full 32-bit
  // numbers, and the cast to int below spreads them over negative and positive values.
  std::mt19937 random(2024);
  Ints items(100000);
  for (int& item : items) item = static_cast<int>(random());
  // Copies the item at 0 to 1, at 97 to 98 and so on, which guarantees equal neighbours; the bound
  // at + 1 keeps the write inside the vector.
  for (std::size_t at = 0; at + 1 < items.size(); at += 97) items[at + 1] = items[at];
  return items;
}

// Takes its argument by value, so the caller's vector keeps its order. Sorting both sides with the
// ordinary int order compares them as collections with repeats counted, whatever order the
// comparer left behind.
Ints AscendingCopy(Ints items) {
  std::sort(items.begin(), items.end());
  return items;
}

// An odd order is all such a comparer can give: the items stay the same
// items, none read from outside the list, none lost or doubled.
TEST_P(OrnListBadComparer, CustomSortKeepsEveryItem) {
  const Ints items = LargeRandomInts();
  IntList list(items);
  list.CustomSort(*GetParam().order);
  // The count alone would reveal a lost or doubled item; the comparison after it also catches one
  // item overwritten by another.
  ASSERT_EQ(list.Count(), static_cast<int>(items.size()));
  EXPECT_TRUE(AscendingCopy(list.ToArray()) == AscendingCopy(items));
}

// Assign runs before the mode is on, so SetSorted has to sort all the items with the inconsistent
// order, and each Add then searches a list that is in no real order.
TEST_P(OrnListBadComparer, SortedModeKeepsEveryItemAndAddsWithinTheList) {
  const Ints items = LargeRandomInts();
  BadlyOrderedList list(GetParam().order);
  list.Assign(items);
  list.SetSorted(true);
  Ints expected = items;
  // Probes around zero, the largest int and a value already in the list; each is recorded in
  // expected so that the final comparison accounts for it.
  for (int item : {0, -1, 2147483647, items[5]}) {
    const int index = list.Add(item);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, list.Count());
    // The position may be arbitrary with such a comparer, but the index Add returns must be where
    // the item really stands.
    EXPECT_EQ(list.Items(index), item);
    expected.push_back(item);
  }
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  EXPECT_TRUE(AscendingCopy(list.ToArray()) == AscendingCopy(expected));
}

INSTANTIATE_TEST_SUITE_P(Comparers, OrnListBadComparer,
                         ::testing::Values(BadOrderCase{"WrappedDifference", std::make_shared<WrappedDifference>()},
                                           BadOrderCase{"RandomAnswer", std::make_shared<RandomAnswer>()},
                                           BadOrderCase{"AlwaysLess", std::make_shared<AlwaysLess>()}));

// One operation serves both halves of the test: it must raise className with message on a sorted
// list, and turn 1, 2, 3 into unsortedResult on an unsorted one.
struct ForbiddenCase {
  const char* name;
  std::function<void(IntList&)> operation;
  Ints unsortedResult;
  const wchar_t* className;
  const wchar_t* message;
};

void PrintTo(const ForbiddenCase& c, std::ostream* os) { *os << c.name; }

class OrnListForbiddenWhenSorted : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(OrnListForbiddenWhenSorted, RaisesInSortedModeAndWorksOtherwise) {
  IntList sorted;
  FillSorted(sorted, {1, 2, 3});
  // The cases raise different classes, so the common Rtl::Exception is expected here and the exact
  // class is checked by name below.
  const OrnTest::Raised<Rtl::Exception> raised([&] { GetParam().operation(sorted); });
  EXPECT_STREQ(raised.ClassName(), GetParam().className);
  EXPECT_EQ(raised.Message(), GetParam().message);
  // The refusal has to come before any item is touched, so the sorted list is still whole
  // afterwards.
  EXPECT_EQ(sorted.ToArray(), (Ints{1, 2, 3}));

  IntList unsorted(Ints{1, 2, 3});
  GetParam().operation(unsorted);
  EXPECT_EQ(unsorted.ToArray(), GetParam().unsortedResult);
}

// Messages are compared in full, so any change of wording in the list must be repeated here.
// Move(0, 2) takes the 1 out and leaves it at final index 2, giving 2, 3, 1.
INSTANTIATE_TEST_SUITE_P(Operations, OrnListForbiddenWhenSorted,
                         ::testing::Values(ForbiddenCase{"Insert",
                                                         [](IntList& l) { l.Insert(1, 9); },
                                                         {1, 9, 2, 3},
                                                         L"EOrnGeneralError",
                                                         L"Cannot insert into sorted list."},
                                           ForbiddenCase{"Exchange",
                                                         [](IntList& l) { l.Exchange(0, 2); },
                                                         {3, 2, 1},
                                                         L"EOrnInternalError",
                                                         L"Internal Error: Cannot exhange items in a sorted list."},
                                           ForbiddenCase{"Move",
                                                         [](IntList& l) { l.Move(0, 2); },
                                                         {2, 3, 1},
                                                         L"EOrnInternalError",
                                                         L"Internal Error: Cannot move items in a sorted list."}));

// The target index counts positions after the item has been taken out. Move(1, 4) lifts the 3 from
// 0, 3, 1, 2, 4, leaving 0, 1, 2, 4, and puts it back at 4, the very end. Insert accepts an index
// equal to Count, which for Items or Delete would be out of range.
TEST(OrnListMove, MovesEitherWayAndInsertAppendsAtCount) {
  IntList list(Ints{0, 1, 2, 3, 4});
  list.Move(3, 1);
  EXPECT_EQ(list.ToArray(), (Ints{0, 3, 1, 2, 4}));
  list.Move(1, 4);
  EXPECT_EQ(list.ToArray(), (Ints{0, 1, 2, 4, 3}));
  list.Insert(list.Count(), 7);
  EXPECT_EQ(list.Last(), 7);
}

// --- Index errors ----------------------------------------------------------

struct OutOfRangeCase {
  const char* name;
  std::function<void(IntList&)> operation;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.name; }

class OrnListIndexOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

// The list holds three items, so 3 is the first invalid index for reading, writing or deleting,
// and 4 the first for Insert. The items must be unchanged after the exception.
TEST_P(OrnListIndexOutOfRange, RaisesArgumentOutOfRange) {
  IntList list(Ints{1, 2, 3});
  const OrnTest::Raised<Rtl::EArgumentOutOfRangeException> raised([&] { GetParam().operation(list); });
  EXPECT_EQ(raised.Message(), L"Argument out of range");
  EXPECT_EQ(list.ToArray(), (Ints{1, 2, 3}));
}

// GetRange(4, 0) raises even though it asks for no items: the start is checked for itself. A start
// of 3, equal to Count, is accepted in the range cases further down.
INSTANTIATE_TEST_SUITE_P(Operations, OrnListIndexOutOfRange,
                         ::testing::Values(OutOfRangeCase{"ItemsNegative", [](IntList& l) { (void)l.Items(-1); }},
                                           OutOfRangeCase{"ItemsAtCount", [](IntList& l) { (void)l[3]; }},
                                           OutOfRangeCase{"SetItemsAtCount", [](IntList& l) { l.SetItems(3, 0); }},
                                           OutOfRangeCase{"DeleteAtCount", [](IntList& l) { l.Delete(3); }},
                                           OutOfRangeCase{"LastOfEmpty",
                                                          [](IntList& l) {
                                                            // Needs an empty list, so it makes its own and
                                                            // leaves the three-item list it was given alone.
                                                            IntList e;
                                                            (void)e.Last();
                                                            (void)l;
                                                          }},
                                           OutOfRangeCase{"InsertBeyondCount", [](IntList& l) { l.Insert(4, 0); }},
                                           OutOfRangeCase{"InsertNegative", [](IntList& l) { l.Insert(-1, 0); }},
                                           OutOfRangeCase{"ExchangeAtCount", [](IntList& l) { l.Exchange(0, 3); }},
                                           OutOfRangeCase{"MoveFromCount", [](IntList& l) { l.Move(3, 0); }},
                                           OutOfRangeCase{"MoveToNegative", [](IntList& l) { l.Move(0, -1); }},
                                           OutOfRangeCase{"GetRangeBeyondCount",
                                                          [](IntList& l) { (void)l.GetRange(4, 0); }}));

// --- Removing and replacing --------------------------------------------------

struct RemoveCase {
  const char* name;
  bool sorted;
  Ints start;
  std::function<void(IntList&)> operation;
  Ints expected;
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class OrnListRemove : public ::testing::TestWithParam<RemoveCase> {};

// The mode is set before Assign, so a sorted case begins in order: 5, 1, 5 becomes 1, 5, 5 before
// the operation runs.
TEST_P(OrnListRemove, LeavesTheExpectedItems) {
  IntList list;
  list.SetSorted(GetParam().sorted);
  list.Assign(GetParam().start);
  GetParam().operation(list);
  EXPECT_EQ(list.ToArray(), GetParam().expected);
}

// Remove, DeleteValue and ChangeValue act on one match, the first in an unsorted list: removing 5
// from 5, 1, 5 leaves 1, 5 and not 5, 1. A value that is absent changes nothing and raises
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, OrnListRemove,
    ::testing::Values(RemoveCase{"RemoveAbsent", false, {1, 2}, [](IntList& l) { l.Remove(5); }, {1, 2}},
                      RemoveCase{"RemoveOneOfTwo", false, {5, 1, 5}, [](IntList& l) { l.Remove(5); }, {1, 5}},
                      RemoveCase{"RemoveOneOfTwoSorted", true, {5, 1, 5}, [](IntList& l) { l.Remove(5); }, {1, 5}},
                      RemoveCase{"RemoveArray",
                                 false,
                                 {1, 2, 3, 2},
                                 [](IntList& l) {
                                   // Each entry of the array removes at most one item: the first
                                   // 2, the 3, then the other 2; the last 2 finds nothing left and
                                   // is ignored.
                                   l.Remove(Ints{2, 3, 2, 2});
                                 },
                                 {1}},
                      RemoveCase{"DeleteValue", false, {4, 4}, [](IntList& l) { l.DeleteValue(4); }, {4}},
                      RemoveCase{"Delete", false, {7, 8, 9}, [](IntList& l) { l.Delete(1); }, {7, 9}},
                      RemoveCase{"Clear", true, {7, 8}, [](IntList& l) { l.Clear(); }, {}},
                      RemoveCase{
                          "ChangeValue", false, {1, 2, 1}, [](IntList& l) { l.ChangeValue(1, 6); }, {6, 2, 1}},
                      RemoveCase{"ChangeAbsent", false, {1, 2}, [](IntList& l) { l.ChangeValue(3, 6); }, {1, 2}},
                      RemoveCase{"FilterBy",
                                 false,
                                 {1, 2, 4, 4},
                                 [](IntList& l) {
                                   // The argument acts as a set of values to keep: both 4s stay
                                   // though it names 4 once, and its own order has no effect on
                                   // the list.
                                   l.FilterBy({4, 1});
                                 },
                                 {1, 4, 4}},
                      RemoveCase{"FilterByKeepsOrder",
                                 false,
                                 {4, 2, 1, 4},
                                 [](IntList& l) {
                                   l.FilterBy({1, 4});
                                 },
                                 {4, 1, 4}},
                      RemoveCase{"FilterByNothing", false, {4, 2}, [](IntList& l) { l.FilterBy({}); }, {}},
                      RemoveCase{"AssignSorts",
                                 true,
                                 {9},
                                 [](IntList& l) {
                                   // The previous content, 9, is replaced, and the new items are
                                   // sorted because the mode is already on.
                                   l.Assign(Ints{3, 1, 2});
                                 },
                                 {1, 2, 3}},
                      RemoveCase{"AssignItself", false, {3, 1}, [](IntList& l) { l.Assign(l); }, {3, 1}}));

TEST(OrnListChangeValue, SortedListLeftOutOfOrderIsSearchedInThatOrder) {
  IntList list;
  FillSorted(list, {1, 3, 5, 7, 9});
  // ChangeValue finds the 3 and writes 8 in its place without moving it, so the list stays in
  // sorted mode but is no longer ascending.
  list.ChangeValue(3, 8);
  EXPECT_EQ(list.ToArray(), (Ints{1, 8, 5, 7, 9}));
  // The binary search goes right past 5 and 7 and never meets the 8.
  EXPECT_EQ(list.IndexOf(8), -1);
  EXPECT_FALSE(list.Contains(8));
  // 5 is met at position 2, and the search then ends at the first position it
  // takes for "not less", which now holds the 8.
  EXPECT_EQ(list.IndexOf(5), 1);
  // Add searches the same way: 5 and 7 are less than 8 and 9 is not, so the new 8 goes in at 4,
  // and the one at position 1 is not noticed.
  EXPECT_EQ(list.Add(8), 4);
  EXPECT_EQ(list.ToArray(), (Ints{1, 8, 5, 7, 8, 9}));
}

// --- Searching -------------------------------------------------------------

TEST(OrnListFind, AnswersTheInsertionPointAndTheFirstEqualItem) {
  IntList list;
  FillSorted(list, {2, 4, 4, 4, 6});
  struct Case {
    int item;
    bool found;
    int index;
  };
  // A missing item yields the index where it would be inserted: 5 belongs at 4, before the 6, and
  // 7 at 5, which equals Count. Of the three 4s the first, at 1, is reported.
  for (const Case c : {Case{4, true, 1}, Case{1, false, 0}, Case{5, false, 4}, Case{7, false, 5}, Case{2, true, 0},
                       Case{6, true, 4}}) {
    // Starts at a value none of the cases expects, so the check below proves that Find sets the
    // index even when it returns false.
    int index = -2;
    EXPECT_EQ(list.Find(c.item, index), c.found) << c.item;
    EXPECT_EQ(index, c.index) << c.item;
  }
  int index = -2;
  EXPECT_FALSE(IntList().Find(3, index));
  EXPECT_EQ(index, 0);
}

TEST(OrnListIndexOf, UnsortedUsesTheDefaultOrderSortedUsesCompare) {
  KeyedList list;
  list.Assign(std::vector<Keyed>{{5, 'a'}, {3, 'b'}});
  // Unsorted: both fields must match.
  EXPECT_EQ(list.IndexOf({5, 'z'}), -1);
  EXPECT_EQ(list.IndexOf({3, 'b'}), 1);
  list.SetSorted(true);
  // Sorted mode compares keys only, so the tag 'z' no longer matters; sorting has also moved the
  // item with key 5 from index 0 to 1.
  EXPECT_EQ(list.IndexOf({5, 'z'}), 1);
  EXPECT_TRUE(list.Contains({3, 'q'}));
}

TEST(OrnListContains, OneOf) {
  const IntList list(Ints{1, 2, 3});
  EXPECT_TRUE(list.ContainsOneOf({9, 3}));
  EXPECT_FALSE(list.ContainsOneOf({9, 8}));
  // With no candidates there is nothing to match, so the answer is false.
  EXPECT_FALSE(list.ContainsOneOf({}));
}

TEST(OrnListDefaultOrder, ObjectReferencesCompareByAddress) {
  // All three values are equal, so only the addresses can tell the pointers apart; elements of one
  // array have ascending addresses, which fixes the sorted order.
  int objects[3] = {7, 7, 7};
  TOrnList<int*> list;
  list.Assign(std::vector<int*>{&objects[2], &objects[0], &objects[1]});
  EXPECT_EQ(list.IndexOf(&objects[1]), 2);
  list.SetSorted(true);
  EXPECT_EQ(list.ToArray(), (std::vector<int*>{&objects[0], &objects[1], &objects[2]}));
  EXPECT_EQ(list.IndexOf(&objects[1]), 1);
}

// --- Ranges, equality, sets ---------------------------------------------------

struct RangeCase {
  int index;
  int count;
  Ints expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << "(" << c.index << ", " << c.count << ")"; }

class OrnListGetRange : public ::testing::TestWithParam<RangeCase> {};

// A count that reaches past the end is cut, not refused: from index 1, a count of 10 gives the two
// items that remain. A start equal to Count gives an empty result, and the largest int is an
// acceptable count.
TEST_P(OrnListGetRange, CutsAtTheEnd) {
  const IntList list(Ints{10, 20, 30});
  EXPECT_EQ(list.GetRange(GetParam().index, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, OrnListGetRange,
                         ::testing::Values(RangeCase{1, 10, {20, 30}}, RangeCase{3, 0, {}},
                                           RangeCase{0, 3, {10, 20, 30}}, RangeCase{2, 1, {30}}, RangeCase{1, 0, {}},
                                           RangeCase{3, 5, {}}, RangeCase{0, 2147483647, {10, 20, 30}}));

struct RangeErrorCase {
  int index;
  int count;
  const wchar_t* message;
};

void PrintTo(const RangeErrorCase& c, std::ostream* os) { *os << "(" << c.index << ", " << c.count << ")"; }

class OrnListGetRangeNegative : public ::testing::TestWithParam<RangeErrorCase> {};

// The order of the checks shows in the messages: {-1, -1} complains of the index, and {5, -1} of
// the count, although 5 lies beyond the three items, so both sign checks come before the upper
// bound.
TEST_P(OrnListGetRangeNegative, RaisesInternalErrorIndexFirst) {
  const IntList list(Ints{10, 20, 30});
  const OrnTest::Raised<Orn::EOrnInternalError> raised(
      [&] { (void)list.GetRange(GetParam().index, GetParam().count); });
  EXPECT_EQ(raised.Message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Ranges, OrnListGetRangeNegative,
                         ::testing::Values(RangeErrorCase{-1, -1, L"Internal Error: Index was negative."},
                                           RangeErrorCase{-1, 2, L"Internal Error: Index was negative."},
                                           RangeErrorCase{0, -1, L"Internal Error: Count was negative."},
                                           RangeErrorCase{5, -1, L"Internal Error: Count was negative."}));

TEST(OrnListEquals, PositionByPositionWithCompare) {
  EXPECT_TRUE(IntList(Ints{1, 2}).Equals(IntList(Ints{1, 2})));
  EXPECT_FALSE(IntList(Ints{1, 2}).Equals(IntList(Ints{2, 1})));
  IntList sortedLeft;
  FillSorted(sortedLeft, {1, 2});
  IntList sortedRight;
  FillSorted(sortedRight, {2, 1});
  // The right list was given 2, 1 but sorted it on Assign, so the positions now match.
  EXPECT_TRUE(sortedLeft.Equals(sortedRight));
  EXPECT_FALSE(IntList(Ints{1, 2}).Equals(IntList(Ints{1, 2, 2})));
  EXPECT_TRUE(IntList().Equals(IntList()));
  // The list's own Compare decides: keys alone.
  KeyedList keyed;
  keyed.Assign(std::vector<Keyed>{{1, 'a'}});
  TOrnList<Keyed> other;
  other.Assign(std::vector<Keyed>{{1, 'b'}});
  EXPECT_TRUE(keyed.Equals(other));
  // The same two lists compared from the other side: the plain list's default order also looks at
  // the tag, and 'a' differs from 'b', so Equals is not symmetric when the two Compare methods
  // differ.
  EXPECT_FALSE(other.Equals(keyed));
}

struct SetCase {
  Ints a;
  Ints b;
  bool same;
};

class OrnListSameArraysWhenSorted : public ::testing::TestWithParam<SetCase> {};

// Each pair is checked both ways round, so a one-sided test for "all of a is in b" would fail.
TEST_P(OrnListSameArraysWhenSorted, ComparesAsSets) {
  EXPECT_EQ(IntList::SameArraysWhenSorted(GetParam().a, GetParam().b), GetParam().same);
  EXPECT_EQ(IntList::SameArraysWhenSorted(GetParam().b, GetParam().a), GetParam().same);
}

// Repeats do not count, so {1} equals {1, 1, 1}, but a subset is not enough: {1, 2} and {1}
// differ.
INSTANTIATE_TEST_SUITE_P(Sets, OrnListSameArraysWhenSorted,
                         ::testing::Values(SetCase{{1, 2, 2}, {2, 1}, true}, SetCase{{1, 2}, {1, 3}, false},
                                           SetCase{{}, {}, true}, SetCase{{1}, {1, 1, 1}, true},
                                           SetCase{{1, 2}, {1}, false}, SetCase{{}, {0}, false}));

TEST(OrnListEnumerate, InListOrder) {
  const IntList list(Ints{3, 1, 2});
  Ints seen;
  // The list is const, so the range loop needs iteration that works without changing it.
  for (const int item : list) seen.push_back(item);
  EXPECT_EQ(seen, (Ints{3, 1, 2}));
}

}  // namespace
