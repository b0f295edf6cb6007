// Patching routines in memory, on routines of the test's own.
#include <gtest/gtest.h>

#include <cstring>

#include "core/OrnSysUtils/Patching.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"
#include "support/TestRaised.h"

namespace {

// noipa keeps the compiler from inlining these or reasoning about their
// results, so every call runs their code. The volatile local gives each a body
// longer than the longest patch.
#define PATCHABLE(Name, Step)              \
  __attribute__((noipa)) int Name(int x) { \
    volatile int result = x;               \
    result = result + (Step);              \
    return result;                         \
  }

PATCHABLE(RedirectTarget, 1)
PATCHABLE(SecondRedirectTarget, 2)
PATCHABLE(UnrecordedTarget, 3)
PATCHABLE(HookTarget, 4)
PATCHABLE(StubTarget, 5)
PATCHABLE(FarTarget, 6)
PATCHABLE(FarHookTarget, 7)

__attribute__((noipa)) int TimesTen(int x) { return x * 10; }
__attribute__((noipa)) int TimesHundred(int x) { return x * 100; }

void* Address(int (*routine)(int)) { return reinterpret_cast<void*>(routine); }

std::array<std::uint8_t, Orn::cMaxPatchBytes> FirstBytes(int (*routine)(int)) {
  std::array<std::uint8_t, Orn::cMaxPatchBytes> bytes;
  std::memcpy(bytes.data(), Address(routine), bytes.size());
  return bytes;
}

TEST(RedirectFunction, JumpsToTheReplacementUntilRestored) {
  const auto original = FirstBytes(&RedirectTarget);
  Orn::TRedirectRecord record;
  Orn::RedirectFunction(Address(&RedirectTarget), Address(&TimesTen), &record);
  EXPECT_EQ(RedirectTarget(3), 30);
  EXPECT_EQ(record.Address, Address(&RedirectTarget));
  ASSERT_EQ(record.Count, 5u);  // both lie in the test program: a relative jump reaches
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 5, record.Saved.begin()));

  Orn::RestoreFunction(record);
  EXPECT_EQ(RedirectTarget(3), 4);
  EXPECT_EQ(FirstBytes(&RedirectTarget), original);
  EXPECT_EQ(record.Address, nullptr);
}

TEST(RedirectFunction, DoesNothingWhenTheRecordIsInUse) {
  const auto original = FirstBytes(&SecondRedirectTarget);
  Orn::TRedirectRecord record;
  Orn::RedirectFunction(Address(&SecondRedirectTarget), Address(&TimesTen), &record);
  Orn::RedirectFunction(Address(&SecondRedirectTarget), Address(&TimesHundred), &record);
  EXPECT_EQ(SecondRedirectTarget(3), 30);

  // The record still holds the routine's own bytes, not the first jump.
  Orn::RestoreFunction(record);
  EXPECT_EQ(SecondRedirectTarget(3), 5);
  EXPECT_EQ(FirstBytes(&SecondRedirectTarget), original);

  // A cleared record can be used again.
  Orn::RedirectFunction(Address(&SecondRedirectTarget), Address(&TimesHundred), &record);
  EXPECT_EQ(SecondRedirectTarget(3), 300);
  Orn::RestoreFunction(record);
  EXPECT_EQ(SecondRedirectTarget(3), 5);
}

TEST(RedirectFunction, WithoutARecordStaysRedirected) {
  Orn::RedirectFunction(Address(&UnrecordedTarget), Address(&TimesTen), nullptr);
  EXPECT_EQ(UnrecordedTarget(3), 30);
  Orn::TRedirectRecord empty;
  Orn::RestoreFunction(empty);  // a clear record restores nothing
  EXPECT_EQ(UnrecordedTarget(3), 30);
}

TEST(RedirectFunction, FailsWithTheOsErrorOnAnAddressThatIsNotMapped) {
  const OrnTest::Raised<Rtl::EOSError> raised(
      [&] { Orn::RedirectFunction(reinterpret_cast<void*>(0x1000), Address(&TimesTen), nullptr); });
  // Windows answers ERROR_INVALID_ADDRESS, Wine 8 ERROR_INVALID_PARAMETER.
  EXPECT_TRUE(raised.ErrorCode() == ERROR_INVALID_ADDRESS || raised.ErrorCode() == ERROR_INVALID_PARAMETER)
      << raised.ErrorCode();
  EXPECT_EQ(raised.Message().rfind(L"System Error.  Code: ", 0), 0u);
}

// Executable memory for hand-made code, released when the test ends.
Rtl::UniqueVirtualMemory ExecutableMemory(void* at = nullptr) {
  return Rtl::UniqueVirtualMemory(::VirtualAlloc(at, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
}

TEST(RedirectFunction, PatchesTheRoutineThatAnImportStubJumpsTo) {
  // jmp [slot], with the slot eight bytes into the stub: RIP-relative on
  // x86_64 (two bytes after the instruction's end), absolute on i686.
  Rtl::UniqueVirtualMemory memory = ExecutableMemory();
  ASSERT_TRUE(memory);
  auto* stub = static_cast<std::uint8_t*>(memory.get());
  stub[0] = 0xFF;
  stub[1] = 0x25;
#if defined(_WIN64)
  const std::int32_t displacement = 2;
#else
  const auto displacement = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(stub + 8));
#endif
  std::memcpy(stub + 2, &displacement, 4);
  int (*const target)(int) = &StubTarget;
  std::memcpy(stub + 8, &target, sizeof target);
  const auto throughStub = reinterpret_cast<int (*)(int)>(memory.get());
  ASSERT_EQ(throughStub(1), 6);

  Orn::TRedirectRecord record;
  Orn::RedirectFunction(stub, Address(&TimesTen), &record);
  EXPECT_EQ(record.Address, Address(&StubTarget));
  EXPECT_EQ(StubTarget(2), 20);
  EXPECT_EQ(throughStub(2), 20);
  EXPECT_EQ(stub[0], 0xFF);  // the stub itself is left alone
  EXPECT_EQ(stub[1], 0x25);

  Orn::RestoreFunction(record);
  EXPECT_EQ(StubTarget(2), 7);
}

#if defined(_WIN64)
// Code more than 2 GB away from the test program: mov eax, value; ret.
Rtl::UniqueVirtualMemory FarCodeReturning(std::uint32_t value, const void* beside) {
  const auto base = reinterpret_cast<std::uintptr_t>(beside) & ~static_cast<std::uintptr_t>(0xFFFF);
  for (std::uintptr_t distance : {0x200000000ull, 0x400000000ull, 0x1000000000ull, 0x4000000000ull}) {
    Rtl::UniqueVirtualMemory memory = ExecutableMemory(reinterpret_cast<void*>(base + distance));
    if (!memory) continue;
    auto* code = static_cast<std::uint8_t*>(memory.get());
    code[0] = 0xB8;
    std::memcpy(code + 1, &value, 4);
    code[5] = 0xC3;
    return memory;
  }
  return {};
}

TEST(RedirectFunction, ReachesAReplacementBeyondTwoGigabytes) {
  Rtl::UniqueVirtualMemory distant = FarCodeReturning(4242, Address(&FarTarget));
  ASSERT_TRUE(distant);
  const auto original = FirstBytes(&FarTarget);
  Orn::TRedirectRecord record;
  Orn::RedirectFunction(Address(&FarTarget), distant.get(), &record);
  EXPECT_EQ(FarTarget(1), 4242);
  // An absolute jump: all of its bytes were saved.
  ASSERT_EQ(record.Count, 14u);
  EXPECT_EQ(record.Saved, original);

  Orn::RestoreFunction(record);
  EXPECT_EQ(FarTarget(1), 7);
  EXPECT_EQ(FirstBytes(&FarTarget), original);
}

TEST(HookFunction, ReachesAReplacementBeyondTwoGigabytes) {
  // The hook is permanent: its replacement must outlive the test.
  static Rtl::UniqueVirtualMemory distant = FarCodeReturning(77, Address(&FarHookTarget));
  ASSERT_TRUE(distant);
  EXPECT_TRUE(Orn::HookFunction(Address(&FarHookTarget), distant.get()));
  EXPECT_EQ(FarHookTarget(1), 77);
}
#endif

TEST(HookFunction, WritesAPermanentJump) {
  EXPECT_TRUE(Orn::HookFunction(Address(&HookTarget), Address(&TimesTen)));
  EXPECT_EQ(HookTarget(3), 30);
}

}  // namespace
