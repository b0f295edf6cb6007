// The default comparer: the type's own order, and object references by
// address, equal only for the same object.
#include <gtest/gtest.h>

#include <climits>

#include "runtime/Types.h"
#include "runtime/containers/Comparer.h"

namespace {

TEST(DefaultComparer, OrdersByTheTypesOwnOrder) {
  const Rtl::IComparer<int>& ints = Rtl::TComparer<int>::Default();
  EXPECT_LT(ints.Compare(-5, 3), 0);
  EXPECT_GT(ints.Compare(3, -5), 0);
  EXPECT_EQ(ints.Compare(3, 3), 0);
  // The sign only, never a difference that could overflow.
  EXPECT_LT(ints.Compare(INT_MIN, INT_MAX), 0);
  EXPECT_GT(ints.Compare(INT_MAX, INT_MIN), 0);
  const Rtl::IComparer<Rtl::String>& texts = Rtl::TComparer<Rtl::String>::Default();
  EXPECT_LT(texts.Compare(L"B", L"a"), 0) << "by code, case first";
  EXPECT_EQ(texts.Compare(L"a", L"a"), 0);
}

TEST(DefaultComparer, OrdersObjectReferencesByAddress) {
  int items[2] = {9, 9};
  const Rtl::IComparer<int*>& pointers = Rtl::TComparer<int*>::Default();
  EXPECT_LT(pointers.Compare(&items[0], &items[1]), 0);
  EXPECT_GT(pointers.Compare(&items[1], &items[0]), 0);
  EXPECT_EQ(pointers.Compare(&items[0], &items[0]), 0);
  EXPECT_LT(pointers.Compare(nullptr, &items[0]), 0);
}

}  // namespace
