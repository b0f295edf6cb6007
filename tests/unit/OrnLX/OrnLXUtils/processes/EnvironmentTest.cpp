// The process runner's environment lists and blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "OrnLX/OrnLXUtils/processes/Environment.h"
#include "core/OrnClasses/StringList.h"
#include "runtime/system/Environment.h"
#include "runtime/win32/Unique.h"
#include "support/TestEnvironment.h"

namespace {

using Orn::String;
using Orn::TOrnStringList;
using OrnTest::ScopedEnvironmentVariable;

TEST(ProcessEnvironment, CurrentEnvironmentHoldsEveryEntryOnce) {
  // The value holds an equals sign and a blank, so an entry that is split or trimmed on its way
  // into the list would show.
  ScopedEnvironmentVariable marker(L"ORN_TEST_CURRENT", L"a=b c");
  TOrnStringList list;
  // This line has to be gone afterwards: the count below matches only if the list is cleared
  // before it is filled.
  list.Add(L"stale line");
  Orn::GetCurrentEnvironment(list);

  std::vector<String> expected;
  Rtl::UniqueEnvironmentStrings block(::GetEnvironmentStringsW());
  // The block is a run of NUL-terminated entries closed by an empty one, so the step is the
  // entry's length plus one for its NUL.
  for (const wchar_t* entry = block.get(); *entry; entry += std::wcslen(entry) + 1) expected.push_back(entry);
  // This stops the test on a mismatch, because the loop below indexes both sequences with the same
  // i.
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Strings(i), expected[i]);
  EXPECT_NE(std::find(expected.begin(), expected.end(), L"ORN_TEST_CURRENT=a=b c"), expected.end());
}

TEST(ProcessEnvironment, BlockEndsEveryLineAndItselfWithNul) {
  TOrnStringList list;
  list.Add(L"A=1");
  list.Add(L"PATH=C:\\x;D:\\y");
  // The length is given because a plain literal would end at its first NUL: 3 + 1 for the first
  // entry, 14 + 1 for the second and 1 for the block make 20.
  EXPECT_EQ(Orn::BuildEnvironmentBlock(list), String(L"A=1\0PATH=C:\\x;D:\\y\0\0", 20));
  EXPECT_EQ(Orn::BuildEnvironmentBlock(TOrnStringList()), String(1, L'\0'));
}

TEST(ProcessEnvironment, RunAsInvokerReplacesOrAddsTheEntryInACopy) {
  TOrnStringList given;
  given.Add(L"A=1");
  given.Add(L"__COMPAT_LAYER=HighDpiAware");
  given.Add(L"B=2");
  auto replaced = Orn::MakeRunAsInvokerEnvironment(&given);
  // The existing entry is matched without regard to case and replaced in its place, between A and
  // B: 4 + 28 + 4 + 1 = 37 characters.
  EXPECT_EQ(Orn::BuildEnvironmentBlock(*replaced), String(L"A=1\0__compat_layer=RunAsInvoker\0B=2\0\0", 37));
  EXPECT_EQ(given.Strings(1), L"__COMPAT_LAYER=HighDpiAware");

  TOrnStringList without;
  without.Add(L"A=1");
  auto added = Orn::MakeRunAsInvokerEnvironment(&without);
  EXPECT_EQ(Orn::BuildEnvironmentBlock(*added), String(L"A=1\0__compat_layer=RunAsInvoker\0\0", 33));
  EXPECT_EQ(without.Count(), 1);
}

TEST(ProcessEnvironment, RunAsInvokerWithoutListStartsFromTheCallersEnvironment) {
  ScopedEnvironmentVariable marker(L"ORN_TEST_INVOKER", L"yes");
  auto list = Orn::MakeRunAsInvokerEnvironment(nullptr);
  const String block = Orn::BuildEnvironmentBlock(*list);
  // The NUL on either side makes this match a whole entry and not the tail or the start of a
  // longer one.
  EXPECT_NE(block.find(String(L"\0ORN_TEST_INVOKER=yes\0", 22)), String::npos);
  EXPECT_NE(block.find(String(L"\0__compat_layer=RunAsInvoker\0", 29)), String::npos);
  // The entry goes into the list alone; the variable stays unset in the calling process.
  EXPECT_EQ(Rtl::EnvironmentVariable(L"__compat_layer"), L"");
}

}  // namespace
