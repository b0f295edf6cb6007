#include "Random.h"

#include "runtime/win32/WinApi.h"

namespace Rtl {

namespace {

std::uint32_t gRandSeed = 0;

}  // namespace

void Randomize() noexcept {
  LARGE_INTEGER counter{};
  if (::QueryPerformanceCounter(&counter))
    gRandSeed = static_cast<std::uint32_t>(counter.QuadPart);
  else
    gRandSeed = ::GetTickCount();
}

std::uint32_t Random(std::uint32_t range) noexcept {
  // The linear congruential step of the class library; the high half of the
  // product spreads the seed over the range.
  gRandSeed = gRandSeed * 0x08088405u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(range) * gRandSeed) >> 32);
}

}  // namespace Rtl
