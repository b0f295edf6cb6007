// The owners of Windows handles: closed once, at the end of the owner's life,
// without disturbing the last error; moved, never copied.
#include <gtest/gtest.h>

#include <utility>

#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace {

// Whether the handle still names an open object of this process.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != 0;
}

HANDLE NewEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }

TEST(UniqueHandle, ClosesAtTheEndAndKeepsTheLastError) {
  HANDLE raw = nullptr;
  {
    Rtl::UniqueHandle owner(NewEvent());
    raw = owner.get();
    ASSERT_TRUE(IsOpen(raw));
    ::SetLastError(ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(IsOpen(raw));
}

TEST(UniqueHandle, AMoveHandsOverAndReleaseGivesUp) {
  Rtl::UniqueHandle first(NewEvent());
  const HANDLE raw = first.get();
  Rtl::UniqueHandle second(std::move(first));
  EXPECT_FALSE(first.valid());
  EXPECT_EQ(second.get(), raw);
  const Rtl::UniqueHandle taker(second.release());
  EXPECT_FALSE(second.valid());
  EXPECT_TRUE(IsOpen(taker.get())) << "released, not closed";
}

TEST(UniqueHandle, InvalidHandleValueCountsAsNone) {
  const Rtl::UniqueHandle none(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(none.valid());
  EXPECT_FALSE(Rtl::UniqueHandle().valid());
}

// A predefined root counts as no key, so it is never closed.
TEST(UniqueRegKey, APredefinedRootIsNoKeyToClose) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
    EXPECT_FALSE(Rtl::UniqueRegKey(root).valid());
  HKEY opened = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &opened), ERROR_SUCCESS);
  EXPECT_TRUE(Rtl::UniqueRegKey(opened).valid());
}

}  // namespace
