// The scoped override: the value given while it lives, the one it found
// afterwards, however the scope ends and however deeply they nest.
#include <gtest/gtest.h>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/system/ScopedOverride.h"
#include "support/TestRaised.h"

namespace {

TEST(ScopedOverride, HoldsTheValueGivenWhileItLivesAndPutsBackTheOneItFound) {
  Rtl::String setting = L"shipped";
  {
    const Rtl::TScopedOverride<Rtl::String> override(setting, L"for the test");
    EXPECT_EQ(setting, L"for the test");
  }
  EXPECT_EQ(setting, L"shipped");
}

TEST(ScopedOverride, NestedOverridesPutBackTheirValuesInReverseOrder) {
  int limit = 15000;
  {
    const Rtl::TScopedOverride<int> outer(limit, 50);
    {
      const Rtl::TScopedOverride<int> inner(limit, 0);
      EXPECT_EQ(limit, 0);
    }
    EXPECT_EQ(limit, 50);
  }
  EXPECT_EQ(limit, 15000);
}

TEST(ScopedOverride, PutsBackTheValueWhenTheScopeIsLeftByAnException) {
  int limit = 15000;
  const OrnTest::Raised<Rtl::EAbort> raised([&] {
    const Rtl::TScopedOverride<int> override(limit, 50);
    throw Rtl::EAbort(L"Operation aborted");
  });
  EXPECT_EQ(raised.Message(), Rtl::String(L"Operation aborted"));
  EXPECT_EQ(limit, 15000);
}

// What the scope changed in the value meanwhile is dropped with it too.
TEST(ScopedOverride, PutsBackTheValueItFoundEvenWhenTheOverrideWasChangedMeanwhile) {
  int limit = 15000;
  {
    const Rtl::TScopedOverride<int> override(limit, 50);
    limit = 7;
  }
  EXPECT_EQ(limit, 15000);
}

int Answer42() { return 42; }
int Answer7() { return 7; }

TEST(ScopedOverride, OverridesAFunctionPointerSeam) {
  int (*seam)() = &Answer42;
  {
    const Rtl::TScopedOverride<int (*)()> override(seam, &Answer7);
    EXPECT_EQ(seam(), 7);
  }
  EXPECT_EQ(seam(), 42);
}

}  // namespace
