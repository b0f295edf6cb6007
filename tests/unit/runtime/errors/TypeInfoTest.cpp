// Type descriptors: an enumeration's range and value names, the integer
// type's, and the readable names of C++ types.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <typeinfo>

#include "runtime/errors/TypeInfo.h"

namespace {

// Sits in the unnamed namespace so that the readable name has such a qualifier to show.
struct TLocalRecord {};

TEST(TypeInfo, AnEnumerationIsNumberedFromZeroInTheOrderOfItsNames) {
  const Rtl::TTypeInfo info = Rtl::MakeEnumTypeInfo(L"TColour", {L"clRed", L"clGreen", L"clBlue"});
  EXPECT_EQ(info.Name, L"TColour");
  EXPECT_EQ(info.Kind, Rtl::TTypeKind::tkEnumeration);
  EXPECT_EQ(info.MinValue, 0);
  // The highest value is the number of names less one: three names give 0 to 2.
  EXPECT_EQ(info.MaxValue, 2);
  EXPECT_EQ(info.NameOf(0), L"clRed");
  EXPECT_EQ(info.NameOf(2), L"clBlue");
}

TEST(TypeInfo, AValueOutsideTheRangeHasNoName) {
  const Rtl::TTypeInfo info = Rtl::MakeEnumTypeInfo(L"TColour", {L"clRed", L"clGreen"});
  // Two names make 0 and 1 valid, so -1 and 2 are the nearest values outside; the two extremes
  // check that the range test holds at the limits of int.
  for (const int value : {-1, 2, INT_MIN, INT_MAX}) EXPECT_EQ(info.NameOf(value), L"") << value;
  // No names at all: an empty range.
  const Rtl::TTypeInfo none = Rtl::MakeEnumTypeInfo(L"TNone", {});
  // The maximum lies below the minimum of an enumeration, 0, so even 0 is outside.
  EXPECT_EQ(none.MaxValue, -1);
  EXPECT_EQ(none.NameOf(0), L"");
}

TEST(TypeInfo, TheIntegerTypeSpansTheWholeSigned32BitRangeWithoutNames) {
  const Rtl::TTypeInfo& info = Rtl::IntegerTypeInfo();
  EXPECT_EQ(info.Name, L"Integer");
  EXPECT_EQ(info.Kind, Rtl::TTypeKind::tkInteger);
  EXPECT_EQ(info.MinValue, INT_MIN);
  EXPECT_EQ(info.MaxValue, INT_MAX);
  // Zero is within the range here but still has no name, so being in range is not enough to look
  // one up.
  EXPECT_EQ(info.NameOf(0), L"");
}

TEST(TypeInfo, ReadableTypeNamesAreTheNamesWrittenInCode) {
  EXPECT_EQ(Rtl::ReadableTypeName(typeid(std::length_error)), L"std::length_error");
  EXPECT_EQ(Rtl::ReadableTypeName(typeid(int)), L"int");
  EXPECT_EQ(Rtl::ReadableTypeName(typeid(TLocalRecord)), L"(anonymous namespace)::TLocalRecord");
}

}  // namespace
