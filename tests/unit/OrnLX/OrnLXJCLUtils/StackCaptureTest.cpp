// The raw stack of a raise: newest frame first, starting at the routine
// that asked, or at the raise address given, and the local time it was
// taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OrnLX/OrnLXJCLUtils/StackCapture.h"
#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "runtime/Types.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/WinApi.h"

namespace {

using Rtl::String;

__attribute__((noinline, noipa)) Orn::TRawStack CaptureInside(const void* raiseAddress) {
  Orn::TRawStack stack = Orn::CaptureStack(nullptr, raiseAddress);
  asm volatile("");
  return stack;
}

__attribute__((noinline, noipa)) Orn::TRawStack CallerOfCapture(const void* raiseAddress) {
  Orn::TRawStack stack = CaptureInside(raiseAddress);
  asm volatile("");
  return stack;
}

// The routine a frame returns into, by name.
bool FrameIsIn(const void* frame, const char* routine) {
  const String text = Orn::CodeAddressText(frame, Orn::TCodeAddressKind::ReturnAddress);
  return text.find(L"." + Rtl::Utf8ToWide(routine)) != String::npos;
}

ULONGLONG Ticks(const SYSTEMTIME& time) {
  FILETIME file;
  EXPECT_TRUE(::SystemTimeToFileTime(&time, &file));
  return (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

class CaptureStack : public ::testing::Test {
 protected:
  void TearDown() override { Orn::ReleaseSymbols(); }
};

TEST_F(CaptureStack, StartsInTheRoutineThatAskedNewestFirst) {
  const Orn::TRawStack stack = CallerOfCapture(nullptr);
  ASSERT_GE(stack.Frames.size(), 3u);
  EXPECT_TRUE(FrameIsIn(stack.Frames[0], "CaptureInside"))
      << Rtl::WideToUtf8(Orn::CodeAddressText(stack.Frames[0], Orn::TCodeAddressKind::ReturnAddress));
  EXPECT_TRUE(FrameIsIn(stack.Frames[1], "CallerOfCapture"))
      << Rtl::WideToUtf8(Orn::CodeAddressText(stack.Frames[1], Orn::TCodeAddressKind::ReturnAddress));
}

// The frames newer than the raise address are the raising machinery's.
TEST_F(CaptureStack, DropsTheFramesNewerThanTheRaiseAddress) {
  const Orn::TRawStack whole = CallerOfCapture(nullptr);
  ASSERT_GE(whole.Frames.size(), 3u);
  const Orn::TRawStack fromCaller = CallerOfCapture(whole.Frames[1]);
  ASSERT_EQ(fromCaller.Frames.size(), whole.Frames.size() - 1);
  EXPECT_EQ(fromCaller.Frames[0], whole.Frames[1]);
  EXPECT_EQ(fromCaller.Frames.back(), whole.Frames.back());
}

// An address that is no frame of this stack drops nothing. Both captures
// come from one call site, so their stacks are alike.
TEST_F(CaptureStack, KeepsEveryFrameForAnAddressNotOnTheStack) {
  std::vector<Orn::TRawStack> stacks;
  for (const std::uintptr_t raise : {std::uintptr_t{0}, std::uintptr_t{0x10}})
    stacks.push_back(CallerOfCapture(reinterpret_cast<const void*>(raise)));
  ASSERT_GE(stacks[0].Frames.size(), 3u);
  EXPECT_EQ(stacks[1].Frames, stacks[0].Frames);
}

TEST_F(CaptureStack, KeepsTheLocalTimeOfTheCapture) {
  SYSTEMTIME before;
  SYSTEMTIME after;
  ::GetLocalTime(&before);
  const Orn::TRawStack stack = CallerOfCapture(nullptr);
  ::GetLocalTime(&after);
  EXPECT_LE(Ticks(before), Ticks(stack.Captured));
  EXPECT_LE(Ticks(stack.Captured), Ticks(after));
}

}  // namespace
